#pragma once

#include "brenvals_core_export.h"

namespace bsql {

// The program modes; the numbers are those of the saved files and the command line.
enum class Mode {
    OwnStatements = 0,      // practise one's own statements: they are only run
    PractiseQuestions = 1,  // questions of chosen categories, run and checked
    TestYourself = 2,       // one variant of each question group, run and checked
    Test = 3,               // the test: answers are logged, not run
};

// What follows a correct statement, as chosen under "When correct SQL" / "When correct answer".
enum class AfterCorrect {
    GreenSignal = 1,
    Clear = 2,  // in the question modes also moves to the next question
    ShowResults = 3,
    ShowResultsAndClear = 4,
};

struct BRENVALS_CORE_EXPORT UserOptions {
    bool spelling = true;  // "Do &not accept spelling mistakes"
    AfterCorrect afterCorrect = AfterCorrect::ShowResults;
    // A table quick view is running or its results are still marked: it always shows the
    // results and clears, whatever afterCorrect says.
    bool quickView = false;

    bool operator==(const UserOptions&) const = default;
};

inline bool isQuestionMode(Mode mode) {
    return mode == Mode::PractiseQuestions || mode == Mode::TestYourself;
}

}  // namespace bsql
