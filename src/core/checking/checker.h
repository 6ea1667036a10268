#pragma once

#include <QString>
#include <optional>

#include "brenvals_core_export.h"
#include "common/modes.h"
#include "common/name_lists.h"

namespace bsql {

enum class Verdict {
    Correct,
    Wrong,      // a numbered fault (or "Wrong answer!")
    Abandoned,  // a piece the check needs is missing from the statement: wrong, and said why
};

struct BRENVALS_CORE_EXPORT CheckResult {
    Verdict verdict = Verdict::Wrong;
    // The text for the message box; nullopt leaves the field as it was. Only a verdict of the
    // test, which shows none, is Wrong without one.
    std::optional<QString> message;
};

// Compares the executed statement (in schema names) with the key in questionFields.
BRENVALS_CORE_EXPORT CheckResult checkAnswer(const QString& executed,
                                             const QuestionFieldList& questionFields,
                                             Mode programMode);

}  // namespace bsql
