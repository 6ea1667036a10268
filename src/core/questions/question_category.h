#pragma once

#include <QString>
#include <vector>

#include "brenvals_core_export.h"

namespace bsql {

// The categories of questions (0 to 6) hold one kind of statement each: the first five (SELECT,
// ORDER BY, WHERE, functions, joins) a SELECT, category 5 an INSERT or a DELETE, category 6 an
// UPDATE. Practising a category asks only its kind, so a question filed under another one is
// practised where no student looks for it.
BRENVALS_CORE_EXPORT bool categoryHoldsKind(int category, const QString& kind);

// The categories that hold kind (SELECT, INSERT, UPDATE or DELETE, in capitals), in order; none
// for any other word.
BRENVALS_CORE_EXPORT std::vector<int> categoriesOfKind(const QString& kind);

}  // namespace bsql
