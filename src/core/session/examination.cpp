#include "session/examination.h"

#include "questions/question_bank.h"

namespace bsql {

void applyAnswerFile(const answerlog::AnswerFile& file, SessionState& state) {
    using answerlog::kTestQuestions;
    for (int i = 0; i < kVocabularySlots; ++i) state.displayNames[i] = file.names[i];
    state.testCode = file.testCode;
    QuestionSet& set = state.questions;
    for (int p = 0; p < kTestQuestions; ++p) set.questionOrder[p] = file.code.order[p];
    for (QString& statement : set.savedSql) statement.clear();
    for (const auto& [position, statement] : file.blocks)
        set.savedSql[set.questionOrder[position - 1]] = statement;
}

QString recordExamination(SessionState& state, bool correct, const QString& statement) {
    const int position = state.questionPosition;
    if (position < 0 || position >= kListSlots) return {};
    const int bankIndex = state.questions.questionOrder[position];
    if (bankIndex < 0 || bankIndex >= kListSlots) return {};
    const QString& record = state.questions.questionBank[bankIndex];
    const int points = questionPoints(recordFields(record).value(1));
    state.pointsPossible += points;
    if (correct) state.pointsScored += points;
    return answerlog::examinationEntry(position + 1, record, correct, statement);
}

}  // namespace bsql
