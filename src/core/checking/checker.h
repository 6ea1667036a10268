#pragma once

#include <QString>
#include <optional>

#include "common/names.h"

namespace bsql {

enum class Verdict {
    Correct,
    Wrong,      // a numbered fault (or "Wrong answer!")
    Abandoned,  // a piece the check needs could not be cut out: wrong, but no message is written
};

struct CheckResult {
    Verdict verdict = Verdict::Wrong;
    // The text for txtErrorMessage; nullopt leaves the field as it was.
    std::optional<QString> message;
};

// Compares the executed statement (Text5, in schema names) with the key in QuestionFields.
CheckResult CheckAnswer(const QString& Text5, const QuestionFieldList& QuestionFields,
                        int ProgramMode);

}  // namespace bsql
