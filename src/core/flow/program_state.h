#pragma once

#include <QString>
#include <array>

#include "common/modes.h"
#include "common/names.h"
#include "questions/question_bank.h"

namespace bsql {

// The state that the windows share for the whole run, owned by the program and passed by
// reference.
struct ProgramState {
    Mode ProgramMode = Mode::OwnStatements;
    bsql::UserOptions UserOptions;
    QuestionSet questions;
    int QuestionPosition = -1;
    QuestionFieldList QuestionFields;
    NameList DisplayNames;
    NameList SchemaNames;
    QString TestCode;
    bool TeacherLoggedIn = false;
    bool TestFinished = false;
    int PointsScored = 0;
    int PointsPossible = 0;
};

}  // namespace bsql
