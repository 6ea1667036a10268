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
