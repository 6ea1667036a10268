/*
 * Holds the decisions along a statement's way that depend only on the mode, the options and
 * positions: what recording an answer does, what follows a run, the question box's text, the next
 * position and a record's fields. None of these functions keeps state; the caller acts on what
 * they return.
 */
#include "session/question_flow.h"

#include "questions/question_bank.h"

namespace bsql {

// The teacher's replay comes first in any mode: it logs and moves on, even after a wrong answer.
// Outside the question modes nothing is done, and a wrong answer only greys the caption.
RecordSteps recordAnswerSteps(Mode programMode, bool teacherLoggedIn, bool correct,
                              const UserOptions& options) {
    RecordSteps steps;
    if (teacherLoggedIn) {
        steps.logExamination = true;
        steps.nextQuestion = true;
        return steps;
    }
    if (!isQuestionMode(programMode)) return steps;
    if (!correct) {
        steps.flash = CaptionFlash::Grey;
        return steps;
    }
    // A quick view always shows its results and clears, whatever the after-correct choice is.
    switch (options.quickView ? AfterCorrect::ShowResultsAndClear : options.afterCorrect) {
        case AfterCorrect::GreenSignal:
            steps.flash = CaptionFlash::Green;
            break;
        case AfterCorrect::Clear:
            steps.nextQuestion = true;
            steps.flash = CaptionFlash::Green;
            break;
        case AfterCorrect::ShowResults:
            steps.showResults = true;
            break;
        case AfterCorrect::ShowResultsAndClear:
            steps.showResults = true;
            steps.nextQuestion = true;
            break;
    }
    return steps;
}

// Own statements are never checked, so the after-correct choice applies to every run there. The
// test does nothing after a run.
AfterRun afterRunAction(Mode programMode, const UserOptions& options) {
    switch (programMode) {
        case Mode::OwnStatements:
            if (options.quickView) return AfterRun::ClearAndShowResults;
            switch (options.afterCorrect) {
                case AfterCorrect::GreenSignal:
                    return AfterRun::GreenSignal;
                case AfterCorrect::Clear:
                    return AfterRun::ClearStatement;
                case AfterCorrect::ShowResults:
                    return AfterRun::ShowResults;
                case AfterCorrect::ShowResultsAndClear:
                    break;
            }
            return AfterRun::ClearAndShowResults;
        case Mode::PractiseQuestions:
        case Mode::TestYourself:
            return options.quickView ? AfterRun::ClearAndShowResults : AfterRun::CheckAndRecord;
        case Mode::Test:
            break;
    }
    return AfterRun::Nothing;
}

QString questionBoxText(int questionPosition, const QString& record) {
    const QStringList fields = recordFields(record);
    return QString::number(questionPosition + 1) + QStringLiteral(". ") +
           (fields.size() > 2 ? fields[2] : QString());
}

// With 14 questions, 12 gives {13, false}, 13 wraps to {0, true}, and -1 (before the first) gives
// {0, false}.
NextPosition nextQuestionPosition(int questionPosition, int questionCount) {
    const int next = questionPosition + 1;
    // A position beyond the set (a shorter set chosen since) wraps as the last one does.
    if (next >= questionCount || next < 0) return {0, true};
    return {next, false};
}

QuestionFieldList questionFieldsOf(const QString& record) {
    QuestionFieldList fields;
    const QStringList parts = recordFields(record);
    // Slots past the record's last part keep their default, and parts beyond kQuestionFieldCount
    // are dropped.
    for (int i = 0; i < kQuestionFieldCount && i < parts.size(); ++i) fields[i] = parts[i];
    return fields;
}

}  // namespace bsql
