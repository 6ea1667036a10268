#include "session/menu_state.h"

#include <gtest/gtest.h>

namespace bsql {
namespace {

// What each mode leaves on in the menus: the test takes away the results, the download and
// every option; own statements have no questions to order; only the test shows its menu.
TEST(MenuState, FollowsTheModeTheSetWasStartedIn) {
    struct Case {
        Mode mode;
        bool results, download, options, orderShown, testMenu, scrollBar;
        const char* afterCorrect;
        const char* clear;
    };
    const std::vector<Case> cases = {
        {Mode::OwnStatements, true, true, true, false, false, false, "&When correct SQL",
         "&Clear SQL"},
        {Mode::PractiseQuestions, true, true, true, true, false, true, "&When correct answer",
         "&Clear SQL, next question"},
        {Mode::TestYourself, true, true, true, true, false, true, "&When correct answer",
         "&Clear SQL, next question"},
        {Mode::Test, false, false, false, true, true, true, "&When correct SQL", "&Clear SQL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const MenuState state = menuState(c.mode);
        EXPECT_TRUE(state.typeStatements);
        EXPECT_EQ(state.showResults, c.results);
        EXPECT_EQ(state.updateDatabase, c.download);
        EXPECT_EQ(state.options, c.options);
        EXPECT_EQ(state.questionOrderShown, c.orderShown);
        EXPECT_EQ(state.questionOrder, c.orderShown);
        EXPECT_EQ(state.testMenuShown, c.testMenu);
        EXPECT_EQ(state.questionScrollBarShown, c.scrollBar);
        EXPECT_EQ(state.afterCorrectTitle, QString::fromLatin1(c.afterCorrect));
        EXPECT_EQ(state.clearCaption, QString::fromLatin1(c.clear));
        EXPECT_EQ(
            state.showResultsClearCaption.startsWith(QStringLiteral("Show results, c&lear SQL")),
            true);
    }
}

}  // namespace
}  // namespace bsql
