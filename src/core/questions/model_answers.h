#pragma once

#include <QString>
#include <array>
#include <vector>

#include "brenvals_core_export.h"
#include "common/name_lists.h"
#include "questions/question_bank.h"

namespace bsql {

// A model answer for every bank index, written in the normalised form that the checker expects,
// with {n} standing for the name in vocabulary slot n (0..15).
BRENVALS_CORE_EXPORT const std::array<QString, kBankRecordCount>& modelAnswerTemplates();

// The order in which the model answers can run one after another on one copy of the master:
// bank order, except that slot 51 (deleting Jersey and Sark) comes last, since the updates of
// slots 54 and 55 need the two areas that slots 46 and 47 insert.
BRENVALS_CORE_EXPORT std::vector<int> modelAnswerRunOrder();

// Fills {n} in pattern with the name in slot n (0..15); a name holding a blank is written in
// square brackets. Anything else, a brace that names no slot too, stays as it is.
BRENVALS_CORE_EXPORT QString renderAnswerTemplate(const QString& pattern, const NameList& names);

// The model answer of a bank index with the names filled in (renderAnswerTemplate).
BRENVALS_CORE_EXPORT QString renderModelAnswer(int bankIndex, const NameList& names);

}  // namespace bsql
