#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "brenvals_core_export.h"
#include "common/modes.h"
#include "common/name_lists.h"
#include "questions/question_bank.h"

namespace bsql {

// The state that the windows share for the whole run, owned by the program and passed by
// reference.
struct BRENVALS_CORE_EXPORT SessionState {
    Mode programMode = Mode::OwnStatements;
    UserOptions userOptions;
    QuestionSet questions;
    // The school's own questions (records of a sound question file) and how many of them a test
    // draws; both come from the machine's settings at start.
    QStringList schoolQuestions;
    int schoolQuestionsInTest = 0;
    int questionPosition = -1;
    QuestionFieldList questionFields;
    NameList displayNames;
    NameList schemaNames;
    QString testCode;
    bool teacherLoggedIn = false;
    bool testFinished = false;
    int pointsScored = 0;
    int pointsPossible = 0;
    // Testing oneself: whether the last answer checked for each bank index was right.
    std::array<bool, kListSlots> answeredRight{};
    // The test has told the student once that the last question was passed.
    bool lastQuestionNoted = false;
};

}  // namespace bsql
