#include "answerlog/grading.h"

#include "flow/question_flow.h"
#include "flow/statement_road.h"
#include "schema/vocabulary.h"

namespace bsql::answerlog {

namespace {
constexpr int kEngineOutOfMemory = 7;  // the engine's own number for it
}  // namespace

Grade gradeAnswerFile(const AnswerFile& file, WorkingDatabase& database) {
    ProgramState state;
    state.ProgramMode = Mode::TestYourself;
    state.TeacherLoggedIn = true;
    LoadQuestionBank(state.questions);
    state.questions.QuestionCount = kTestQuestions;
    applyAnswerFile(file, state);
    ApplyVocabulary(state.DisplayNames, state.SchemaNames);

    Grade grade;
    grade.log = examinationHeader(state.DisplayNames, state.TestCode);
    for (int position = 0; position < state.questions.QuestionCount; ++position) {
        state.QuestionPosition = position;
        const int slot = state.questions.QuestionOrder[position];
        const StatementRoad road = runStatementRoad(
            state.questions.SavedSQL[slot], questionFieldsOf(state.questions.QuestionBank[slot]),
            state.ProgramMode, true, state.DisplayNames, state.SchemaNames, database);
        state.questions.SavedSQL[slot] = road.recorded;
        if (road.error && road.error->number == kEngineOutOfMemory) grade.outOfMemory = true;
        grade.log +=
            recordExamination(state, road.check.verdict == Verdict::Correct, road.recorded);
    }
    grade.log += sumLine(state.PointsScored, state.PointsPossible);
    grade.scored = state.PointsScored;
    grade.possible = state.PointsPossible;
    return grade;
}

}  // namespace bsql::answerlog
