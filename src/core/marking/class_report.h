#pragma once

#include <QDateTime>
#include <QString>

#include "brenvals_core_export.h"
#include "marking/class_results.h"

namespace bsql::marking {

// Text for an HTML page: the markup characters as entities, and every character outside
// printable ASCII as a character reference, so the page reads the same whatever its encoding is
// taken to be. Control characters, which a page may not hold, become the replacement character.
BRENVALS_CORE_EXPORT QString htmlEscaped(const QString& text);

// A name taken from a file system (a student's file, a path) or from a file's text, as every
// section of the page shows it: isolated, so that a name written right to left cannot turn the
// text around it, and its control characters and direction marks shown as text does
// (Ann\u202Egnp.exe would otherwise read as Annexe.png), as the windows and the CSVs show them.
BRENVALS_CORE_EXPORT QString nameHtml(const QString& name);

// The section of the page on answers that look shared (ClassResults::sharedWork): the pairs,
// the strongest first, with their evidence.
BRENVALS_CORE_EXPORT QString sharedWorkHtml(const ClassResults& results);

// The class's results as one HTML page that needs nothing else: its style and its charts (SVG)
// are inside it, nothing is fetched and no script runs. It holds the date, the number of files,
// the table of students, the files that could not be read, the share of the class right per
// position and per bank question, the spread of the totals, the most frequent wrong answers
// and the answers that look shared. It prints on A4 as it shows. Every text taken from a file
// is escaped.
BRENVALS_CORE_EXPORT QString classReportHtml(const ClassResults& results, const QDateTime& made);

}  // namespace bsql::marking
