#pragma once

#include <QString>
#include <array>

#include "common/names.h"
#include "questions/question_bank.h"

namespace bsql {

// A model answer for every bank slot, written in the normalised form that the checker expects,
// with {n} standing for the name in vocabulary slot n (0..15).
const std::array<QString, kBankRecordCount>& modelAnswerTemplates();

// Fills in the names; a name holding a blank is written in square brackets.
QString renderModelAnswer(int slot, const NameList& names);

}  // namespace bsql
