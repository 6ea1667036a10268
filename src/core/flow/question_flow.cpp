/*
 * Stateless rules for the question window: each function takes the mode, the login flag, the
 * option or the position and returns what to do next, the next position, a question's points or
 * the error of a stopped statement. An option below 10 carries a quick-view mark by having 10
 * added, which afterRunAction reads in modes 1 and 2 and withoutQuickViewMark takes off.
 */
#include "flow/question_flow.h"

#include "questions/question_bank.h"

namespace bsql {

namespace {
constexpr int kQuickViewMark = 10;
// SQLite's own number for an interrupted statement, so a stop reads like any other refusal.
constexpr int kErrorInterrupted = 9;
}  // namespace

// The teacher case wins in every mode and shows no signal; after it only modes 1 and 2 act, and a
// wrong answer only shows grey. For a correct answer, option 1 gives green, 2 gives green and the
// next question, 3 gives results only, and any other option (0, 4, a marked 12) gives results and
// the next question.
RecordSteps recordAnswerSteps(int ProgramMode, bool TeacherLoggedIn, bool correct, int option) {
    RecordSteps steps;
    if (TeacherLoggedIn) {
        steps.logExamination = true;
        steps.nextQuestion = true;
        return steps;
    }
    if (ProgramMode != 1 && ProgramMode != 2) return steps;
    if (!correct) {
        steps.signal = Signal::Grey;
        return steps;
    }
    switch (option) {
        case 1:
            steps.signal = Signal::Green;
            break;
        case 2:
            steps.nextQuestion = true;
            steps.signal = Signal::Green;
            break;
        case 3:
            steps.showResults = true;
            break;
        default:
            steps.showResults = true;
            steps.nextQuestion = true;
            break;
    }
    return steps;
}

// Mode 0 maps options 1 to 3 one to one and any other to ClearAndShowResults; modes 1 and 2 look
// only at the mark, so 12 clears and shows results while 2, or even 10, checks and records.
AfterRun afterRunAction(int ProgramMode, int option) {
    switch (ProgramMode) {
        case 0:
            switch (option) {
                case 1:
                    return AfterRun::GreenSignal;
                case 2:
                    return AfterRun::ClearStatement;
                case 3:
                    return AfterRun::ShowResults;
                default:
                    return AfterRun::ClearAndShowResults;
            }
        case 1:
        case 2:
            return option > kQuickViewMark ? AfterRun::ClearAndShowResults
                                           : AfterRun::CheckAndRecord;
        default:
            return AfterRun::Nothing;
    }
}

// Marking twice changes nothing: 2 becomes 12, 12 stays 12, and 10 stays 10 both ways.
int withQuickViewMark(int option) {
    return option < kQuickViewMark ? option + kQuickViewMark : option;
}

int withoutQuickViewMark(int option) {
    return option > kQuickViewMark ? option - kQuickViewMark : option;
}

// Position 0 with a record of fewer than three fields gives just "1. ".
QString questionBoxText(int QuestionPosition, const QString& record) {
    const QStringList fields = recordFields(record);
    return QString::number(QuestionPosition + 1) + QStringLiteral(". ") +
           (fields.size() > 2 ? fields[2] : QString());
}

// With 14 questions, position 12 gives {13, false} and 13 gives {0, true}; a count of 0 always
// gives {0, true}.
NextPosition nextQuestionPosition(int QuestionPosition, int QuestionCount) {
    const int next = QuestionPosition + 1;
    // A position beyond the set (a shorter set chosen since) wraps as the last one does.
    if (next >= QuestionCount || next < 0) return {0, true};
    return {next, false};
}

// A field of " 3 " counts 3 points; an empty or non-numeric field counts 0.
int questionPoints(const QString& pointsField) {
    bool ok = false;
    const int points = pointsField.trimmed().toInt(&ok);
    return ok ? points : 0;
}

DbError stoppedStatementError(StopReason reason, int limitSeconds) {
    if (reason == StopReason::User)
        return {kErrorInterrupted, QStringLiteral("The statement was stopped by the user.")};
    return {kErrorInterrupted,
            QStringLiteral("The statement was stopped after %1 %2 (time limit).")
                .arg(limitSeconds)
                .arg(limitSeconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"))};
}

}  // namespace bsql
