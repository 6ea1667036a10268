/*
 * Table-driven tests of the pure decisions behind a question session: what recording an answer
 * triggers for each mode, teacher flag, verdict and after-correct option; what follows a run; the
 * question box text; how the position advances and wraps; the points read from a record; and the
 * error shown for a stopped statement. Each table is walked with SCOPED_TRACE so that a failure
 * names its row. The tests share no state, and the only fixture data come from bankRecords.
 */
#include "session/question_flow.h"

#include <gtest/gtest.h>

#include "questions/question_bank.h"
#include "session/statement_runner.h"

using namespace bsql;

namespace {

// One row of the recording table; expected lists the four steps in the order expectSteps compares
// them: log the examination, show results, next question, caption flash.
struct RecordCase {
    const char* name;
    Mode mode;
    bool teacher;
    bool correct;
    int option;  // the action after a correct answer, 1..4
    bool quickView;
    RecordSteps expected;
};

// Sets only the two fields the decisions are tested on and leaves the rest at their defaults; the
// cast takes the number as the enum's underlying value, so option 3 becomes the AfterCorrect whose
// value is 3.
UserOptions options(int afterCorrect, bool quickView) {
    UserOptions o;
    o.afterCorrect = static_cast<AfterCorrect>(afterCorrect);
    o.quickView = quickView;
    return o;
}

// Case names in the tables call kOwn mode 0 and kPractise mode 1.
constexpr Mode kOwn = Mode::OwnStatements, kPractise = Mode::PractiseQuestions,
               kYourself = Mode::TestYourself, kTest = Mode::Test;

// Compares field by field, so a failing case reports which step differed.
void expectSteps(const RecordSteps& got, const RecordSteps& want) {
    EXPECT_EQ(got.logExamination, want.logExamination);
    EXPECT_EQ(got.showResults, want.showResults);
    EXPECT_EQ(got.nextQuestion, want.nextQuestion);
    EXPECT_EQ(got.flash, want.flash);
}

}  // namespace

// Reading the table: outside an examination a wrong answer only greys the caption. A correct one
// follows the option: 1 flashes green, 2 moves on and then flashes green, 3 shows results, 4 shows
// results and moves on. A quick view overrides the option with results plus next. Own statements
// and the test record nothing more. With a teacher logged in, every answer is logged and moves on,
// whatever the verdict and even in the test mode.
TEST(QuestionFlow, RecordAnswerActsOnTheVerdictByModeAndOption) {
    const std::vector<RecordCase> cases = {
        {"wrong answer: grey whatever the option",
         kYourself,
         false,
         false,
         4,
         false,
         {false, false, false, CaptionFlash::Grey}},
        {"wrong in mode 1",
         kPractise,
         false,
         false,
         1,
         false,
         {false, false, false, CaptionFlash::Grey}},
        {"1: green signal only",
         kYourself,
         false,
         true,
         1,
         false,
         {false, false, false, CaptionFlash::Green}},
        {"2: next question, then green",
         kPractise,
         false,
         true,
         2,
         false,
         {false, false, true, CaptionFlash::Green}},
        {"3: results only",
         kYourself,
         false,
         true,
         3,
         false,
         {false, true, false, CaptionFlash::None}},
        {"4: results, then next",
         kYourself,
         false,
         true,
         4,
         false,
         {false, true, true, CaptionFlash::None}},
        {"a quick view shows the results and moves on, whatever the option",
         kYourself,
         false,
         true,
         2,
         true,
         {false, true, true, CaptionFlash::None}},
        {"mode 0 records nothing more",
         kOwn,
         false,
         true,
         1,
         false,
         {false, false, false, CaptionFlash::None}},
        {"the test records nothing more",
         kTest,
         false,
         false,
         2,
         false,
         {false, false, false, CaptionFlash::None}},
        {"examination, correct: log and move on",
         kYourself,
         true,
         true,
         1,
         false,
         {true, false, true, CaptionFlash::None}},
        {"examination, wrong: log and move on",
         kYourself,
         true,
         false,
         3,
         false,
         {true, false, true, CaptionFlash::None}},
        {"examination in another mode still logs",
         kTest,
         true,
         false,
         2,
         false,
         {true, false, true, CaptionFlash::None}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectSteps(recordAnswerSteps(c.mode, c.teacher, c.correct, options(c.option, c.quickView)),
                    c.expected);
    }
}

// Own statements map options 1..4 one to one onto an action, and the question modes always check
// and record. A quick view turns both into clear-and-show-results, and the test does nothing
// whatever the option.
TEST(QuestionFlow, AfterRunActionByModeAndOption) {
    struct Case {
        Mode mode;
        int option;
        bool quickView;
        AfterRun expected;
    };
    const std::vector<Case> cases = {
        {kOwn, 1, false, AfterRun::GreenSignal},
        {kOwn, 2, false, AfterRun::ClearStatement},
        {kOwn, 3, false, AfterRun::ShowResults},
        {kOwn, 4, false, AfterRun::ClearAndShowResults},
        {kOwn, 3, true, AfterRun::ClearAndShowResults},  // a quick view in mode 0
        {kPractise, 1, false, AfterRun::CheckAndRecord},
        {kYourself, 4, false, AfterRun::CheckAndRecord},
        {kPractise, 1, true, AfterRun::ClearAndShowResults},
        {kYourself, 4, true, AfterRun::ClearAndShowResults},
        {kTest, 2, false, AfterRun::Nothing},
        {kTest, 2, true, AfterRun::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " option " << c.option
                                        << (c.quickView ? " quick view" : ""));
        EXPECT_EQ(afterRunAction(c.mode, options(c.option, c.quickView)), c.expected);
    }
}

// Positions count from zero but are shown from one, and the text is the third "::"-separated
// field. Bank record 4 at position 2 gives "3. ...". A record with too few fields, or an empty
// one, keeps the number and leaves the text empty; position 9 gives "10. ".
TEST(QuestionFlow, QuestionBoxShowsThePositionFromOneAndTheQuestionText) {
    const QString record = bankRecords()[4];
    EXPECT_EQ(questionBoxText(2, record), QStringLiteral("3. Fetch only the names of companies!"));
    EXPECT_EQ(questionBoxText(0, QStringLiteral("0::1::Why?::S")), QStringLiteral("1. Why?"));
    EXPECT_EQ(questionBoxText(9, QStringLiteral("0::1")), QStringLiteral("10. "));
    EXPECT_EQ(questionBoxText(0, QString()), QStringLiteral("1. "));
}

// -1 marks a set just started and goes to 0 without wrapping. The last position, 13 of 14, wraps
// to 0. A set of one wraps on every step, and a position past the end (20 of 14) wraps rather than
// running beyond the set.
TEST(QuestionFlow, NextPositionWrapsAfterTheLastQuestion) {
    struct Case {
        int position;
        int count;
        NextPosition expected;
    };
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

// The points are field 1 of the record; text that is no number, or empty text, gives 0.
TEST(QuestionFlow, PointsComeFromTheSecondFieldOfTheRecord) {
    EXPECT_EQ(questionPoints(recordFields(bankRecords()[0]).value(1)), 1);
    EXPECT_EQ(questionPoints(QStringLiteral("3")), 3);
    EXPECT_EQ(questionPoints(QStringLiteral("x")), 0);
    EXPECT_EQ(questionPoints(QString()), 0);
}

// A stop is shown as error number 9. "second" is singular for 1, and a stop by the user names no
// time.
TEST(QuestionFlow, StoppedStatementReadsLikeADatabaseError) {
    EXPECT_EQ(stoppedStatementError(StopReason::TimeLimit, 10).display(),
              QStringLiteral("9 The statement was stopped after 10 seconds (time limit)."));
    EXPECT_EQ(stoppedStatementError(StopReason::TimeLimit, 1).display(),
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
    EXPECT_EQ(stoppedStatementError(StopReason::User, 10).display(),
              QStringLiteral("9 The statement was stopped by the user."));
}
