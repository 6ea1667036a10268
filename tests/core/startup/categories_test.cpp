#include "startup/categories.h"

#include <gtest/gtest.h>

#include "questions/question_bank.h"
#include "scripted_random.h"

namespace bsql {
namespace {

struct Case {
    const char* name;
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
        ScriptedRandom random({0.0});
        selectQuestions(set, Mode::PractiseQuestions, random);
        EXPECT_EQ(set.questionCount, c.questions);
    }
}

}  // namespace
}  // namespace bsql
