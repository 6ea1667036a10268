#pragma once

#include <QString>
#include <vector>

#include "brenvals_core_export.h"
#include "common/name_lists.h"
#include "session/statement_runner.h"

namespace bsql {

// The line the message box adds when a statement judged wrong returns the key's rows.
BRENVALS_CORE_EXPORT QString sameRowsNote();

// Whether a statement's rows are the key's: the same number of columns and the same values
// column by column, headings aside. Without an order the rows are compared as a multiset. With
// one (orderColumns: the key's result columns its ORDER BY sorts on) the rows must come in the
// key's order, but rows the ORDER BY leaves tied may come in any order among themselves; an
// order on something other than result columns (orderColumns empty) fixes the whole sequence.
BRENVALS_CORE_EXPORT bool sameRows(const ResultRows& statement, const ResultRows& key, bool ordered,
                                   const std::vector<int>& orderColumns);

// The key's template ({n} for vocabulary slot n) of the question in bankIndex whose record is
// record: the bank's model answer for the 56, the record's own model answer for a school's
// question. Empty when there is none.
BRENVALS_CORE_EXPORT QString keyTemplate(int bankIndex, const QString& record);

// Whether a key's template sorts its rows, and on which of its result columns (as keyIsOrdered
// and keyOrderColumns for a bank index).
BRENVALS_CORE_EXPORT bool templateIsOrdered(const QString& pattern);
BRENVALS_CORE_EXPORT std::vector<int> templateOrderColumns(const QString& pattern,
                                                           const NameList& displayNames,
                                                           const QStringList& keyHeadings);

// Whether the key of slot sorts its rows, and on which of its result columns (found by their
// headings, the drawn names). Empty when it sorts on something that is not a heading.
BRENVALS_CORE_EXPORT bool keyIsOrdered(int bankIndex);
BRENVALS_CORE_EXPORT std::vector<int> keyOrderColumns(int bankIndex, const NameList& displayNames,
                                                      const QStringList& keyHeadings);

}  // namespace bsql
