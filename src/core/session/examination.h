#pragma once

#include <QString>

#include "answerlog/answer_log.h"
#include "brenvals_core_export.h"
#include "session/session_state.h"

// What an examination does to the session's state: the answer file put in place, and each
// answer marked with its question's points.
namespace bsql {

// Puts a parsed file into the state: the names, the code, the order of its positions (their
// count too) and the statements. The statements of the set's positions are cleared first, so a
// position the file has no block for is empty rather than left over from an earlier file.
BRENVALS_CORE_EXPORT void applyAnswerFile(const answerlog::AnswerFile& file, SessionState& state);

// An examination's marking of the answer at the current position: adds the question's points
// to pointsPossible, and to pointsScored when correct, and returns the entry to log.
BRENVALS_CORE_EXPORT QString recordExamination(SessionState& state, bool correct,
                                               const QString& statement);

}  // namespace bsql
