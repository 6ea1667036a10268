#include "marking/grading.h"

#include <QRegularExpression>

#include "schema/statement_routing.h"
#include "schema/translation.h"
#include "session/exercise_session.h"
#include "session/unattended_session.h"

namespace bsql::marking {

using answerlog::AnswerFile;

namespace {

constexpr int kEngineOutOfMemory = 7;  // the engine's own number for it

// The translation heads each result column with the name the student drew (" AS OfficeName");
// with those headings in the schema's names too, the same statement of two students who drew
// different names reads the same.
QString inSchemaNames(const QString& executed, const NameList& displayNames,
                      const NameList& schemaNames) {
    static const QRegularExpression kAlias(QStringLiteral(R"( AS (\[[^\]]*\]|[^ ,\[]+))"));
    QString out;
    qsizetype copied = 0;
    for (auto it = kAlias.globalMatch(executed); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += executed.mid(copied, match.capturedStart(1) - copied);
        out += replaceDrawnNames(match.captured(1), displayNames, schemaNames);
        copied = match.capturedEnd(1);
    }
    return out + executed.mid(copied);
}

}  // namespace

Grade gradeAnswerFile(const AnswerFile& file, WorkingDatabase& database,
                      const QStringList& schoolQuestions) {
    UnattendedSession unattended(database);
    ExerciseSession& session = unattended.session();
    session.beginMarking(schoolQuestions);
    session.loadAnswerFile(file);
    session.startExamination();

    Grade grade;
    grade.incomplete = file.incomplete;
    if (!answerlog::dateExists(file.code))
        grade.impossibleDate = answerlog::testDateWords(file.code);
    grade.drawnNames = file.names;
    while (!session.state().testFinished) {
        const SessionState& state = session.state();
        PositionMark mark;
        const int position = state.questionPosition;
        if (position >= 0 && position < kListSlots)
            mark.bankIndex = state.questions.questionOrder[position];
        if (mark.bankIndex >= 0 && mark.bankIndex < kListSlots) {
            mark.question = recordFields(state.questions.questionBank[mark.bankIndex]).value(2);
            mark.statement = state.questions.savedSql[mark.bankIndex];
            mark.answered = !mark.statement.trimmed().isEmpty();
        }
        const int scoredBefore = state.pointsScored;
        const int possibleBefore = state.pointsPossible;

        const EnterOutcome outcome = session.stepExamination();
        if (outcome.error && outcome.error->number == kEngineOutOfMemory) grade.outOfMemory = true;

        mark.points = state.pointsPossible - possibleBefore;
        mark.scored = state.pointsScored - scoredBefore;
        mark.ran = outcome.ran;
        mark.executed = inSchemaNames(
            outcome.executedShown
                ? outcome.executed
                : routeStatement(outcome.statement, state.displayNames, state.schemaNames).executed,
            state.displayNames, state.schemaNames);
        // A SELECT the translation leaves nothing of (one without FROM: SELECT 'hello') still
        // says what the student wrote, with the drawn names put back as in any other statement.
        if (mark.executed.trimmed().isEmpty())
            mark.executed =
                replaceDrawnNames(outcome.statement, state.displayNames, state.schemaNames);
        if (mark.executed.trimmed().isEmpty() && mark.answered)
            mark.executed = state.questions.savedSql[mark.bankIndex];
        grade.positions.push_back(std::move(mark));
    }
    grade.log = unattended.log();
    grade.scored = session.state().pointsScored;
    grade.possible = session.state().pointsPossible;
    return grade;
}

}  // namespace bsql::marking
