#pragma once

#include <QString>
#include <array>

#include "common/names.h"
#include "questions/question_bank.h"

namespace bsql {

// The state that the windows share for the whole run, owned by the program and passed by
// reference.
struct ProgramState {
    int ProgramMode = 0;  // 0 own statements, 1 practise, 2 test yourself, 3 the test
    // [0] spelling option (1 on), [2] action after a correct statement (1..4, +10 in a quick view)
    std::array<int, 3> UserOptions{1, 0, 3};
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
