/*
 * Checks that categoryString turns seven category ticks into the string the practice selection
 * reads. Each case compares the string, then feeds it through loadQuestionBank and
 * selectQuestions, so the string and the selection are tested together. The second test adds one
 * school question and the trailing S marker.
 */
#include "startup/categories.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "questions/question_bank.h"
#include "scripted_random.h"

namespace bsql {
namespace {

struct Case {
    const char* name;
    // Index i is category i. A ticked category 0 is written "0" and every later ticked one ";i",
    // so ticking only 1 and 4 gives ";1;4".
    std::array<bool, 7> chosen;
    const char* expected;
    int questions;  // what the practice mode then selects
};

TEST(CategoryString, BuildsTheStringThatSelectsTheQuestions) {
    const std::vector<Case> cases = {
        {"nothing", {}, "", 0},
        {"update alone", {false, false, false, false, false, false, true}, ";6", 4},
        {"select alone", {true, false, false, false, false, false, false}, "0", 8},
        {"everything", {true, true, true, true, true, true, true}, "0;1;2;3;4;5;6", 56},
        {"all but where", {true, true, false, true, true, true, true}, "0;1;3;4;5;6", 44},
        {"order by and joins", {false, true, false, false, true, false, false}, ";1;4", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString s = categoryString(c.chosen);
        EXPECT_EQ(s, QString::fromLatin1(c.expected));

        // The string is only useful if the selection understands it.
        QuestionSet set;
        loadQuestionBank(set);
        set.chosenCategories = s;
        // A scripted random source keeps the selection from depending on chance, so the count can
        // be compared exactly.
        ScriptedRandom random({0.0});
        selectQuestions(set, Mode::PractiseQuestions, random);
        EXPECT_EQ(set.questionCount, c.questions);
    }
}

TEST(CategoryString, TheSchoolsLineAddsItsMarkerLast) {
    // One school question, of category 6 (UPDATE).
    const QStringList school = {QString::fromUtf8(
        "6::2::London raises its tax to 31!::UPDATE::tblTaxArea::Tax=31::-::1a\xc2\xbd"
        "tblTaxArea.Name='London'::-")};
    // Each count is the bank's count plus the single school question, counted once: update alone
    // goes from 4 to 5 and everything from 56 to 57, although category 6 and the S marker both
    // select it.
    const std::vector<Case> cases = {
        {"the school's alone", {}, ";S", 1},
        {"select", {true, false, false, false, false, false, false}, "0;S", 9},
        {"update, which holds it anyway",
         {false, false, false, false, false, false, true},
         ";6;S",
         5},
        {"everything", {true, true, true, true, true, true, true}, "0;1;2;3;4;5;6;S", 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString s = categoryString(c.chosen, true);
        EXPECT_EQ(s, QString::fromLatin1(c.expected));
        QuestionSet set;
        loadQuestionBank(set);
        loadSchoolQuestions(set, school);
        set.chosenCategories = s;
        ScriptedRandom random({0.0});
        selectQuestions(set, Mode::PractiseQuestions, random);
        EXPECT_EQ(set.questionCount, c.questions);
    }
}

}  // namespace
}  // namespace bsql
