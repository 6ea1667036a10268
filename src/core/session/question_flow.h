#pragma once

#include <QString>

#include "common/modes.h"
#include "common/name_lists.h"
#include "database/working_database.h"

namespace bsql {

// The signal shown by the caption of the statement box for one second.
enum class Signal { None, Green, Grey };

// What RecordAnswer does after it has stored the statement, in this order: log the entry (an
// examination), show the results, move to the next question, show the signal with the signal timer.
struct RecordSteps {
    bool logExamination = false;
    bool showResults = false;
    bool nextQuestion = false;
    Signal signal = Signal::None;
};

RecordSteps recordAnswerSteps(Mode programMode, bool teacherLoggedIn, bool correct,
                              const UserOptions& options);

// The action after a statement has run without error.
enum class AfterRun {
    Nothing,              // the test
    GreenSignal,          // green signal and the signal timer
    ClearStatement,       // empty statement box
    ShowResults,          // "&See current results"
    ClearAndShowResults,  // empty statement box, "&See current results", signal timer
    CheckAndRecord,       // check the answer and record the verdict
};
AfterRun afterRunAction(Mode programMode, const UserOptions& options);

// The text of the question box: the position number (from 1), ". " and the question text.
QString questionBoxText(int questionPosition, const QString& record);

// The position after nextQuestion; wrapped is true when it went back to the first question.
struct NextPosition {
    int position = 0;
    bool wrapped = false;
};
NextPosition nextQuestionPosition(int questionPosition, int questionCount);

// The fields of a bank record, as the question display fills questionFields.
QuestionFieldList questionFieldsOf(const QString& record);

}  // namespace bsql
