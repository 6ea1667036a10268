/*
 * Checks, table by table, the plain decision functions behind the question flow, each fed plain
 * values and compared with the expected result. Recording an answer is judged by mode, teacher
 * flag, verdict and option. The action after a run is judged by mode and option. The tests also
 * cover the quick-view mark round trip, the question box text, wrapping to the next position,
 * points taken from a record's second field, and the wording of a stopped statement. Each loop
 * sets SCOPED_TRACE so a failure names its case. Only two checks read bank records; the rest need
 * no setup.
 */
#include "flow/question_flow.h"

#include <gtest/gtest.h>

#include "questions/question_bank.h"

using namespace bsql;

namespace {

// One row of the table: mode, teacher, correct and option go to recordAnswerSteps in that order,
// and expected is the whole RecordSteps wanted back.
struct RecordCase {
    const char* name;
    int mode;
    bool teacher;
    bool correct;
    int option;
    RecordSteps expected;
};

// Compares each field with its own EXPECT, so a failing row reports every step that differs, not
// just the first.
void expectSteps(const RecordSteps& got, const RecordSteps& want) {
    EXPECT_EQ(got.logExamination, want.logExamination);
    EXPECT_EQ(got.showResults, want.showResults);
    EXPECT_EQ(got.nextQuestion, want.nextQuestion);
    EXPECT_EQ(got.signal, want.signal);
}

}  // namespace

TEST(QuestionFlow, RecordAnswerActsOnTheVerdictByModeAndOption) {
    // With teacher set, the answer is always logged and the flow moves on, right or wrong, in mode
    // 2 or 3. Without teacher, a wrong answer greys in modes 1 and 2, and mode 0 and mode 3 add
    // nothing. Option 12 acts as option 4.
    const std::vector<RecordCase> cases = {
        {"wrong answer: grey whatever the option",
         2,
         false,
         false,
         4,
         {false, false, false, Signal::Grey}},
        {"wrong in mode 1", 1, false, false, 1, {false, false, false, Signal::Grey}},
        {"1: green signal only", 2, false, true, 1, {false, false, false, Signal::Green}},
        {"2: next question, then green", 1, false, true, 2, {false, false, true, Signal::Green}},
        {"3: results only", 2, false, true, 3, {false, true, false, Signal::None}},
        {"4: results, then next", 2, false, true, 4, {false, true, true, Signal::None}},
        {"a quick-view mark counts as 'any other'",
         2,
         false,
         true,
         12,
         {false, true, true, Signal::None}},
        {"mode 0 records nothing more", 0, false, true, 1, {false, false, false, Signal::None}},
        {"the test records nothing more", 3, false, false, 2, {false, false, false, Signal::None}},
        {"examination, correct: log and move on",
         2,
         true,
         true,
         1,
         {true, false, true, Signal::None}},
        {"examination, wrong: log and move on",
         2,
         true,
         false,
         3,
         {true, false, true, Signal::None}},
        {"examination in another mode still logs",
         3,
         true,
         false,
         2,
         {true, false, true, Signal::None}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectSteps(recordAnswerSteps(c.mode, c.teacher, c.correct, c.option), c.expected);
    }
}

TEST(QuestionFlow, AfterRunActionByModeAndOption) {
    struct Case {
        int mode;
        int option;
        AfterRun expected;
    };
    // In mode 0, options 1 to 4 each have their own action, and 13 also clears and shows. In modes
    // 1 and 2, options up to 10 check and record, and those above 10 clear and show. Mode 3 does
    // nothing.
    const std::vector<Case> cases = {
        {0, 1, AfterRun::GreenSignal},
        {0, 2, AfterRun::ClearStatement},
        {0, 3, AfterRun::ShowResults},
        {0, 4, AfterRun::ClearAndShowResults},
        {0, 13, AfterRun::ClearAndShowResults},  // a quick view in mode 0
        {1, 1, AfterRun::CheckAndRecord},
        {2, 4, AfterRun::CheckAndRecord},
        {2, 10, AfterRun::CheckAndRecord},  // only above 10 is a quick view
        {1, 11, AfterRun::ClearAndShowResults},
        {2, 14, AfterRun::ClearAndShowResults},
        {3, 2, AfterRun::Nothing},
        {3, 12, AfterRun::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " option " << c.option);
        EXPECT_EQ(afterRunAction(c.mode, c.option), c.expected);
    }
}

TEST(QuestionFlow, QuickViewMarkIsAddedOnceAndTakenOffOnce) {
    struct Case {
        int option;
        int marked;
        int unmarked;
    };
    // Adding the mark turns 1 to 9 into 11 to 19 and leaves 12 and 10 as they are. Taking it off
    // turns 12 into 2 but keeps 10, so only values above 10 carry the mark.
    const std::vector<Case> cases = {{1, 11, 1}, {4, 14, 4}, {9, 19, 9}, {12, 12, 2}, {10, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(withQuickViewMark(c.option), c.marked);
        EXPECT_EQ(withoutQuickViewMark(c.marked), c.unmarked);
    }
    // Taking the mark off a value that has none leaves it unchanged.
    EXPECT_EQ(withoutQuickViewMark(3), 3);
}

TEST(QuestionFlow, QuestionBoxShowsThePositionFromOneAndTheQuestionText) {
    const QString record = bankRecords()[4];
    // The position counts from 0 but is shown from 1, and the text is the third "::" field. A
    // short or empty record still gives the number, with empty text.
    EXPECT_EQ(questionBoxText(2, record), QStringLiteral("3. Fetch only the names of companies!"));
    EXPECT_EQ(questionBoxText(0, QStringLiteral("0::1::Why?::S")), QStringLiteral("1. Why?"));
    EXPECT_EQ(questionBoxText(9, QStringLiteral("0::1")), QStringLiteral("10. "));
    EXPECT_EQ(questionBoxText(0, QString()), QStringLiteral("1. "));
}

TEST(QuestionFlow, NextPositionWrapsAfterTheLastQuestion) {
    struct Case {
        int position;
        int count;
        NextPosition expected;
    };
    // At -1, the set starts at 0 without wrapping. The last position, or any position past a
    // shrunken count, gives 0 with wrapped set. A set of one always wraps.
    const std::vector<Case> cases = {
        {-1, 14, {0, false}},  // the start of a set
        {0, 14, {1, false}},  {12, 14, {13, false}}, {13, 14, {0, true}},
        {0, 1, {0, true}},    {20, 14, {0, true}},  // beyond a set that has become shorter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.count);
        NextPosition n = nextQuestionPosition(c.position, c.count);
        EXPECT_EQ(n.position, c.expected.position);
        EXPECT_EQ(n.wrapped, c.expected.wrapped);
    }
}

TEST(QuestionFlow, PointsComeFromTheSecondFieldOfTheRecord) {
    // The first bank record's second field gives 1 point, and text that is not a number, or empty
    // text, gives 0.
    EXPECT_EQ(questionPoints(recordFields(bankRecords()[0]).value(1)), 1);
    EXPECT_EQ(questionPoints(QStringLiteral("3")), 3);
    EXPECT_EQ(questionPoints(QStringLiteral("x")), 0);
    EXPECT_EQ(questionPoints(QString()), 0);
}

TEST(QuestionFlow, StoppedStatementReadsLikeADatabaseError) {
    // The message starts with 9 and says "second" for a limit of 1. A stop by the user gives no
    // time.
    EXPECT_EQ(stoppedStatementError(StopReason::TimeLimit, 10).display(),
              QStringLiteral("9 The statement was stopped after 10 seconds (time limit)."));
    EXPECT_EQ(stoppedStatementError(StopReason::TimeLimit, 1).display(),
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
    EXPECT_EQ(stoppedStatementError(StopReason::User, 10).display(),
              QStringLiteral("9 The statement was stopped by the user."));
}
