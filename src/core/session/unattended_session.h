#pragma once

#include "brenvals_core_export.h"
#include "common/prompts.h"
#include "common/random.h"
#include "session/answer_log_writer.h"
#include "session/exercise_session.h"
#include "session/statement_runner.h"

namespace bsql {

// A session that runs every statement on one working database with no one at the screen:
// nothing is drawn, nothing is asked, and the log is kept in memory. Marking an answer file and
// checking one statement from the command line both go through it.
class BRENVALS_CORE_EXPORT UnattendedSession {
public:
    explicit UnattendedSession(WorkingDatabase& database)
        : runner_(database), session_(random_, log_, prompts_) {
        session_.setRunner(&runner_);
    }
    UnattendedSession(const UnattendedSession&) = delete;
    UnattendedSession& operator=(const UnattendedSession&) = delete;

    ExerciseSession& session() { return session_; }
    QString log() const { return log_.text(); }

private:
    SeededRandom random_{0};
    AnswerLogText log_;
    UnattendedPrompts prompts_;
    DatabaseRunner runner_;
    ExerciseSession session_;
};

}  // namespace bsql
