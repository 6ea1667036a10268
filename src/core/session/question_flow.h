#pragma once

#include <QString>

#include "brenvals_core_export.h"
#include "common/modes.h"
#include "common/name_lists.h"
#include "database/working_database.h"

namespace bsql {

// The colour the caption of the statement box flashes for one second after a verdict.
enum class CaptionFlash { None, Green, Grey };

// What RecordAnswer does after it has stored the statement, in this order: log the entry (an
// examination), show the results, move to the next question, show the signal with the signal timer.
struct BRENVALS_CORE_EXPORT RecordSteps {
    bool logExamination = false;
    bool showResults = false;
    bool nextQuestion = false;
    CaptionFlash flash = CaptionFlash::None;
};

BRENVALS_CORE_EXPORT RecordSteps recordAnswerSteps(Mode programMode, bool teacherLoggedIn,
                                                   bool correct, const UserOptions& options);

// The action after a statement has run without error.
enum class AfterRun {
    Nothing,              // the test
    GreenSignal,          // green signal and the signal timer
    ClearStatement,       // empty statement box
    ShowResults,          // "&See current results"
    ClearAndShowResults,  // empty statement box, "&See current results", signal timer
    CheckAndRecord,       // check the answer and record the verdict
};
BRENVALS_CORE_EXPORT AfterRun afterRunAction(Mode programMode, const UserOptions& options);

// The text of the question box: the position number (from 1), ". " and the question text.
BRENVALS_CORE_EXPORT QString questionBoxText(int questionPosition, const QString& record);

// The position after nextQuestion; wrapped is true when it went back to the first question.
struct BRENVALS_CORE_EXPORT NextPosition {
    int position = 0;
    bool wrapped = false;
};
BRENVALS_CORE_EXPORT NextPosition nextQuestionPosition(int questionPosition, int questionCount);

// The fields of a bank record, as the question display fills questionFields.
BRENVALS_CORE_EXPORT QuestionFieldList questionFieldsOf(const QString& record);

}  // namespace bsql
