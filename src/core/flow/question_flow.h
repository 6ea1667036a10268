#pragma once

#include <QString>

#include "database/working_database.h"

namespace bsql {

// The signal shown by the caption of the statement box for one second.
enum class Signal { None, Green, Grey };

// What RecordAnswer does after it has stored the statement, in this order: log the entry (an
// examination), show the results, move to the next question, show the signal with Timer1.
struct RecordSteps {
    bool logExamination = false;
    bool showResults = false;
    bool nextQuestion = false;
    Signal signal = Signal::None;
};

// option is UserOptions[2], the action chosen for a correct statement.
RecordSteps recordAnswerSteps(int ProgramMode, bool TeacherLoggedIn, bool correct, int option);

// The action after a statement has run without error.
enum class AfterRun {
    Nothing,              // the test
    GreenSignal,          // green signal and Timer1
    ClearStatement,       // empty txtSQL
    ShowResults,          // "&See current results"
    ClearAndShowResults,  // empty txtSQL, "&See current results" and Timer1
    CheckAndRecord,       // check the answer and record the verdict
};
AfterRun afterRunAction(int ProgramMode, int option);

// A quick view marks the option by adding 10 to it; Timer1 takes the mark off again.
int withQuickViewMark(int option);
int withoutQuickViewMark(int option);

// The text of the question box: the position number (from 1), ". " and the question text.
QString questionBoxText(int QuestionPosition, const QString& record);

// The position after NextQuestion; wrapped is true when it went back to the first question.
struct NextPosition {
    int position = 0;
    bool wrapped = false;
};
NextPosition nextQuestionPosition(int QuestionPosition, int QuestionCount);

// The points a question is worth during an examination: field 1 of its record.
int questionPoints(const QString& pointsField);

// Why a running statement was stopped.
enum class StopReason { None, User, TimeLimit };

// The error that a stopped statement reports in place of the engine's own, in the form of any
// other database error.
DbError stoppedStatementError(StopReason reason, int limitSeconds);

}  // namespace bsql
