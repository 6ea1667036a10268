#include "answerlog/grading.h"

#include "session/exercise_session.h"

namespace bsql::answerlog {

namespace {

constexpr int kEngineOutOfMemory = 7;  // the engine's own number for it

}  // namespace

Grade gradeAnswerFile(const AnswerFile& file, WorkingDatabase& database) {
    // Marking draws nothing and asks nothing; the log is kept in memory.
    SeededRandom unused(0);
    AnswerLogText log;
    UnattendedPrompts prompts;
    DatabaseRunner runner(database);
    ExerciseSession session(unused, log, prompts);
    session.setRunner(&runner);
    session.beginMarking();
    session.loadAnswerFile(file);
    session.startExamination();

    Grade grade;
    grade.incomplete = file.incomplete;
    while (!session.state().testFinished) {
        const EnterOutcome outcome = session.stepExamination();
        if (outcome.error && outcome.error->number == kEngineOutOfMemory) grade.outOfMemory = true;
    }
    grade.log = log.text();
    grade.scored = session.state().pointsScored;
    grade.possible = session.state().pointsPossible;
    return grade;
}

}  // namespace bsql::answerlog
