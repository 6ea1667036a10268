/*
 * Tests of the main window, each run on a program from `ProgramFixture` whose exercise set is
 * started by `start` with a mode and a category string. Each test triggers menu actions, or calls
 * their click handlers, and then checks three things together: the menu marks and captions, the
 * fields of `program->state`, and which of the exercise window (`Form1`) and results window
 * (`Form2`) is in front. `ScriptedPrompts` supplies the answers to message boxes and records each
 * box shown, so the Exit confirmations run without a user. The `openUrl` and `updateDatabase`
 * hooks are replaced by lambdas that count or record their calls.
 */
#include "mainwindow/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "exercise/exercise_window.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help_window.h"
#include "program.h"
#include "program_fixture.h"
#include "schema/results_window.h"
#include "startup/mode_dialogs.h"
#include "startup/startup.h"
#include "test_support.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

// A program directory with the master, the data source and a fresh working copy, and a program
// running on it that has not started an exercise set yet.
class MainWindowTest : public testing::ProgramFixture {
protected:
    MainWindowTest() : ProgramFixture(20240611) {}

    // The program is reset first; startup dialogs still open as top-level windows outlive that
    // reset and are deleted here so the next test starts without them.
    void TearDown() override {
        program.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmStartUp1*>(w) || qobject_cast<frmStartUp2*>(w)) delete w;
    }

    // The mode decides what follows in these tests: 0 is free SQL without questions, 1 takes
    // questions from the chosen categories, 2 draws a random set, and 3 is the test that locks the
    // options.
    MDIForm1* start(int mode, const QString& categories = {}) {
        program->StartProgram(mode, categories);
        return program->mainWindow();
    }

    Form1* form1() { return program->loadedExerciseWindow(); }
    Form2* form2() { return program->loadedResultsWindow(); }
    // Visibility is read from the MDI subwindow that wraps the child, because hiding or showing
    // the window in front acts on that frame.
    static bool shown(QWidget* child) { return Program::subWindowOf(child)->isVisible(); }
};

// The submenu title and its four item captions are gathered so a test can compare the whole group,
// whose wording changes with the mode, in one assertion.
QStringList captions(const MDIForm1* main) {
    return {main->menu2c->title(), main->menu2ca->text(), main->menu2cb->text(),
            main->menu2cc->text(), main->menu2cd->text()};
}

TEST_F(MainWindowTest, MenuTreeHasItsCaptionsKeysAndMarks) {
    MDIForm1* main = program->mainWindow();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Brenval's SQL (Central Tax Authority)"));
    // Each row holds one action with its expected caption, shortcut text and check mark; an empty
    // key string becomes an empty `QKeySequence`, which means no shortcut.
    struct Item {
        QAction* action;
        const char* caption;
        const char* keys;
        bool checked;
    };
    const std::vector<Item> items = {
        {main->menu1->menuAction(), "&File", "", false},
        {main->menu1a, "&Type SQL statements", "Ctrl+T", true},
        {main->menu1b, "&See current results", "Ctrl+R", false},
        {main->menu1c, "&Update database", "Ctrl+U", false},
        {main->menu1d, "E&xit", "Ctrl+X", false},
        {main->menu2->menuAction(), "&Options", "", false},
        {main->menu2a, "Do &not accept spelling mistakes", "Ctrl+N", true},
        {main->menu2b->menuAction(), "Question order", "", false},
        {main->menu2ba, "Random", "Ctrl+I", false},
        {main->menu2bb, "Sequence", "Ctrl+J", false},
        {main->menu2c->menuAction(), "When correct SQL", "", false},
        {main->menu2ca, "Show green signal, don't clear SQL", "", false},
        {main->menu2cb, "Clear SQL", "", false},
        {main->menu2cc, "Show results, dont clear SQL", "", false},
        {main->menu2cd, "Show results, clear SQL", "", false},
        {main->menu2d, "Change program &mode", "Ctrl+M", false},
        {main->menu3->menuAction(), "&Help", "", false},
        {main->menu3a, "&Help", "Ctrl+H", false},
        {main->menu3b, "Home&page", "Ctrl+P", false},
        {main->menu3c, "Re&ference", "Ctrl+F", false},
        {main->menu3d, "&About", "Ctrl+A", false},
        {main->menu4->menuAction(), "Test", "", false},
        {main->menu4a, "End test", "", false},
        {main->menu4b, "Resume Test", "", false},
        {main->menu4c, "Log out", "", false},
        {main->menu4d, "Examine answers", "", false},
    };
    for (const Item& item : items) {
        // The caption is attached to any failure in this pass, so a failing row can be told from
        // the other twenty-five.
        SCOPED_TRACE(item.caption);
        EXPECT_EQ(item.action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(item.action->shortcut(), QKeySequence(QString::fromLatin1(item.keys)));
        EXPECT_EQ(item.action->isChecked(), item.checked);
    }
    // Separators stand before Exit, before Change program mode and before About.
    for (QAction* item : {main->menu1d, main->menu2d, main->menu3d}) {
        // This relies on each of these actions having its own `QMenu` as parent. `ASSERT_GT`
        // guards the `at - 1` lookup, so an item that is first or absent fails instead of reading
        // outside the list.
        const QList<QAction*> siblings = qobject_cast<QMenu*>(item->parent())->actions();
        const int at = siblings.indexOf(item);
        ASSERT_GT(at, 0);
        EXPECT_TRUE(siblings[at - 1]->isSeparator()) << item->text().toStdString();
    }
}

TEST_F(MainWindowTest, ModeZeroShowsNoQuestionsAndActsOnCorrectStatements) {
    MDIForm1* main = start(0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(program->state.ProgramMode, 0);
    EXPECT_FALSE(main->menu4->menuAction()->isVisible());
    EXPECT_FALSE(main->menu2b->menuAction()->isVisible());
    EXPECT_FALSE(main->menu2b->menuAction()->isEnabled());
    EXPECT_EQ(captions(main),
              (QStringList{"When correct SQL", "Show green signal, don't clear SQL", "Clear SQL",
                           "Show results, dont clear SQL", "Show results, clear SQL"}));
    EXPECT_FALSE(main->menu2ca->isChecked());
    EXPECT_FALSE(main->menu2cb->isChecked());
    EXPECT_TRUE(main->menu2cc->isChecked());
    EXPECT_FALSE(main->menu2cd->isChecked());
    // `UserOptions[2]` holds the position, counted from 1, of the checked "When correct" item: 3
    // here matches `menu2cc` being the one marked.
    EXPECT_EQ(program->state.UserOptions[2], 3);
    EXPECT_EQ(program->state.UserOptions[0], 1);
    EXPECT_TRUE(main->menu2a->isChecked());
    EXPECT_TRUE(form1()->lstFraga->toPlainText().isEmpty());
    EXPECT_FALSE(form1()->scrQuestions->isVisible());
    EXPECT_EQ(program->ActiveChild, form1());
    EXPECT_TRUE(shown(form1()));
    EXPECT_FALSE(shown(form2()));
    EXPECT_TRUE(main->menu1a->isChecked());
    EXPECT_FALSE(main->menu1b->isChecked());
    // The question order cannot be reached in this mode, not even by its Ctrl key.
    const auto order = program->state.questions.QuestionOrder;
    // The question order submenu is hidden and disabled in this mode, yet the action is triggered
    // directly, as its Ctrl key would do; neither its mark nor the order may change.
    main->menu2ba->trigger();
    EXPECT_FALSE(main->menu2ba->isChecked());
    EXPECT_EQ(program->state.questions.QuestionOrder, order);
}

TEST_F(MainWindowTest, QuestionModesStartAtTheFirstQuestion) {
    struct Case {
        int mode;
        QString categories;
        bool random;
        int count;
    };
    // The category string ";6" yields 4 questions and all seven categories yield 56. Mode 2 yields
    // 14, one from each group.
    const std::vector<Case> cases = {
        {1, ";6", false, 4},
        {1, "0;1;2;3;4;5;6", false, 56},
        {2, "", true, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.categories.toStdString());
        MDIForm1* main = start(c.mode, c.categories);
        const ProgramState& s = program->state;
        EXPECT_EQ(s.ProgramMode, c.mode);
        EXPECT_EQ(s.questions.QuestionCount, c.count);
        EXPECT_EQ(s.QuestionPosition, 0);
        EXPECT_EQ(main->menu2ba->isChecked(), c.random);
        EXPECT_EQ(main->menu2bb->isChecked(), !c.random);
        EXPECT_EQ(captions(main),
                  (QStringList{"When correct answer", "Show green signal, don't clear SQL",
                               "Clear SQL, next question", "Show results, dont clear SQL",
                               "Show results, clear SQL, next question"}));
        EXPECT_TRUE(main->menu2cb->isChecked());
        EXPECT_FALSE(main->menu2cc->isChecked());
        EXPECT_EQ(s.UserOptions[2], 2);
        EXPECT_FALSE(main->menu4->menuAction()->isVisible());
        EXPECT_TRUE(main->menu2b->menuAction()->isVisible());
        EXPECT_TRUE(main->menu2b->menuAction()->isEnabled());
        EXPECT_TRUE(form1()->scrQuestions->isVisible());
        // The scrollbar runs over positions 0 to count - 1, one step per question; with the 4
        // questions of ";6" its maximum is 3.
        EXPECT_EQ(form1()->scrQuestions->maximum(), c.count - 1);
        EXPECT_TRUE(form1()->lstFraga->toPlainText().startsWith(QStringLiteral("1. ")));
        if (c.mode == 1) {
            EXPECT_EQ(s.questions.ChosenCategories, c.categories);
            // In mode 1 the order must be strictly increasing, which also rules out the same
            // question appearing twice.
            for (int i = 1; i < c.count; ++i)
                EXPECT_LT(s.questions.QuestionOrder[i - 1], s.questions.QuestionOrder[i]);
        } else {
            // One variant of each group of four.
            std::vector<int> groups;
            // Integer division by 4 maps each question index to its group of four; for example, 9
            // and 10 both fall in group 2. After sorting, the 14 values must be exactly 0 to 13,
            // so a repeated group or a missing one fails.
            for (int i = 0; i < c.count; ++i) groups.push_back(s.questions.QuestionOrder[i] / 4);
            std::sort(groups.begin(), groups.end());
            for (int g = 0; g < 14; ++g) EXPECT_EQ(groups[g], g);
        }
    }
}

TEST_F(MainWindowTest, TheTestLocksTheOptions) {
    MDIForm1* main = start(3);
    EXPECT_EQ(program->state.questions.QuestionCount, 14);
    EXPECT_EQ(program->state.QuestionPosition, 0);
    EXPECT_TRUE(main->menu2ba->isChecked());
    EXPECT_EQ(program->state.UserOptions[2], 2);
    EXPECT_FALSE(main->menu2->menuAction()->isEnabled());
    EXPECT_FALSE(main->menu1b->isEnabled());
    EXPECT_FALSE(main->menu1c->isEnabled());
    EXPECT_TRUE(main->menu4->menuAction()->isVisible());
    EXPECT_TRUE(form1()->scrQuestions->isVisible());
    // Items of the locked menu do nothing, whatever reaches them.
    main->menu2a->trigger();
    main->menu2d->trigger();
    EXPECT_EQ(program->state.UserOptions[0], 1);
    EXPECT_TRUE(main->menu2a->isChecked());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmStartUp1*>(w) && w->isVisible());
}

TEST_F(MainWindowTest, OrderCommandsKeepThePosition) {
    MDIForm1* main = start(1, QStringLiteral("0;1;2;3;4;5;6"));
    // Five steps forward from position 0 leave position 5, so the sixth question is shown.
    for (int i = 0; i < 5; ++i) form1()->NextQuestion();
    ProgramState& s = program->state;
    ASSERT_EQ(s.QuestionPosition, 5);

    main->menu2ba->trigger();
    EXPECT_TRUE(main->menu2ba->isChecked());
    EXPECT_FALSE(main->menu2bb->isChecked());
    EXPECT_EQ(s.QuestionPosition, 5);
    // Only the first `QuestionCount` entries are in use; with 56 questions a shuffled order that
    // came out sorted would be the rare case that makes this check fail.
    std::vector<int> order(s.questions.QuestionOrder.begin(),
                           s.questions.QuestionOrder.begin() + s.questions.QuestionCount);
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
    const QString shownQuestion = form1()->lstFraga->toPlainText();
    // The shown number is the position plus one, so position 5 reads "6. ", while its fields now
    // come from the bank entry that `order[5]` points to.
    EXPECT_TRUE(shownQuestion.startsWith(QStringLiteral("6. ")));
    EXPECT_EQ(s.QuestionFields[2], recordFields(s.questions.QuestionBank[order[5]]).value(2));

    main->menu2bb->trigger();
    EXPECT_FALSE(main->menu2ba->isChecked());
    EXPECT_TRUE(main->menu2bb->isChecked());
    EXPECT_EQ(s.QuestionPosition, 5);
    // Switching back to Sequence restores the order 0, 1, 2 and so on, and position 5 then shows
    // bank entry 5.
    for (int i = 0; i < s.questions.QuestionCount; ++i) EXPECT_EQ(s.questions.QuestionOrder[i], i);
    EXPECT_TRUE(form1()->lstFraga->toPlainText().startsWith(QStringLiteral("6. ")));
    EXPECT_EQ(s.QuestionFields[2], recordFields(s.questions.QuestionBank[5]).value(2));
}

TEST_F(MainWindowTest, SpellingOptionFollowsItsMark) {
    MDIForm1* main = start(0);
    // Each trigger flips the mark, and `UserOptions[0]` follows it as 1 when checked and 0 when
    // not; the mark starts checked in mode 0.
    const std::vector<std::pair<bool, int>> afterEachClick = {{false, 0}, {true, 1}, {false, 0}};
    for (const auto& [checked, option] : afterEachClick) {
        main->menu2a->trigger();
        EXPECT_EQ(main->menu2a->isChecked(), checked);
        EXPECT_EQ(program->state.UserOptions[0], option);
    }
    // Called with -1, the status call is expected to set the mark and the option back to 1,
    // whatever state the clicks left.
    main->menu2aStatus(-1);
    EXPECT_TRUE(main->menu2a->isChecked());
    EXPECT_EQ(program->state.UserOptions[0], 1);
}

TEST_F(MainWindowTest, CorrectActionsAreExclusive) {
    MDIForm1* main = start(2);
    QAction* items[] = {main->menu2ca, main->menu2cb, main->menu2cc, main->menu2cd};
    // Each twice: choosing the item already chosen keeps it.
    for (int chosen : {0, 0, 3, 1, 2, 2}) {
        SCOPED_TRACE(chosen);
        items[chosen]->trigger();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->isChecked(), i == chosen);
        EXPECT_EQ(program->state.UserOptions[2], chosen + 1);
    }
}

TEST_F(MainWindowTest, SwitchingWindowsKeepsTheMarksOnTheWindowInFront) {
    MDIForm1* main = start(1, QStringLiteral(";6"));
    struct Step {
        QAction* item;
        bool exercise;
    };
    // Each command is given twice in a row, so that bringing forward the window already in front
    // must leave the marks and the maximized frame unchanged.
    const std::vector<Step> steps = {{main->menu1b, false}, {main->menu1b, false},
                                     {main->menu1a, true},  {main->menu1a, true},
                                     {main->menu1b, false}, {main->menu1a, true}};
    for (const Step& step : steps) {
        step.item->trigger();
        EXPECT_EQ(program->ActiveChild,
                  step.exercise ? static_cast<QWidget*>(form1()) : static_cast<QWidget*>(form2()));
        EXPECT_EQ(shown(form1()), step.exercise);
        EXPECT_EQ(shown(form2()), !step.exercise);
        EXPECT_TRUE(Program::subWindowOf(program->ActiveChild)->isMaximized());
        EXPECT_EQ(main->menu1a->isChecked(), step.exercise);
        EXPECT_EQ(main->menu1b->isChecked(), !step.exercise);
        EXPECT_FALSE(main->menu1c->isChecked());
    }
    // A new exercise set brings the exercise window back from the results.
    main->menu1b->trigger();
    program->StartProgram(0, {});
    EXPECT_EQ(program->ActiveChild, form1());
    EXPECT_TRUE(shown(form1()));
    EXPECT_FALSE(shown(form2()));
    EXPECT_TRUE(main->menu1a->isChecked());
    EXPECT_FALSE(main->menu1b->isChecked());
}

TEST_F(MainWindowTest, ResultsNoticeShowsForStatementsThatAreNoSelect) {
    MDIForm1* main = start(0);
    struct Case {
        const char* statement;
        bool noticeBefore;
        bool noticeAfter;
    };
    // Statements that do not begin with an uppercase "SELECT", including one with a leading space,
    // show the notice. An uppercase "SELECT" and an empty statement leave the notice as it was set
    // before.
    const std::vector<Case> cases = {
        {"select * from x", false, true},
        {" SELECT * FROM x", false, true},
        {"UPDATE x SET a=1", false, true},
        {"SELECT * FROM x", false, false},
        {"SELECT * FROM x", true, true},
        {"", false, false},
        {"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        form2()->lblObs->setVisible(c.noticeBefore);
        form1()->txtSQL->setPlainText(QString::fromLatin1(c.statement));
        main->menu1b_Click();
        EXPECT_EQ(form2()->lblObs->isVisible(), c.noticeAfter);
        main->menu1a_Click();
        // `isVisibleTo` is used because the results window is hidden at this point, so `isVisible`
        // would be false whatever the notice's own state.
        EXPECT_FALSE(form2()->lblObs->isVisibleTo(form2()));
    }
}

TEST_F(MainWindowTest, ExitAnsweredNoKeepsTheSetRunning) {
    MDIForm1* main = start(2);
    form1()->NextQuestion();
    main->menu2ca_Click();
    // A copy of the whole state is taken so that answering No can be shown to leave the mode,
    // position, options and order untouched.
    const ProgramState before = program->state;

    // Two No answers are scripted: one for the Exit command and one for closing the window
    // directly, since each asks its own question.
    prompts = ScriptedPrompts({PromptAnswer::No, PromptAnswer::No});
    main->menu1d->trigger();
    main->close();
    ASSERT_EQ(prompts.shown.size(), 2u);
    for (const PromptRequest& box : prompts.shown) {
        EXPECT_EQ(box.text, QStringLiteral("Are you sure you want to exit?"));
        EXPECT_EQ(box.title, QStringLiteral("Exit"));
        EXPECT_EQ(box.icon, PromptIcon::Question);
        EXPECT_EQ(box.buttons, PromptButtons::YesNo);
        EXPECT_EQ(box.defaultAnswer, PromptAnswer::No);
    }
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(shown(form1()));
    EXPECT_EQ(program->state.ProgramMode, before.ProgramMode);
    EXPECT_EQ(program->state.QuestionPosition, before.QuestionPosition);
    EXPECT_EQ(program->state.UserOptions, before.UserOptions);
    EXPECT_EQ(program->state.questions.QuestionOrder, before.questions.QuestionOrder);
    EXPECT_TRUE(main->menu2ca->isChecked());

    // A single Yes ends it: one box is shown and the window closes.
    prompts = ScriptedPrompts({PromptAnswer::Yes});
    main->menu1d->trigger();
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainWindowTest, CtrlKeysOfTheMenusWinInTheStatementBox) {
    MDIForm1* main = start(0);
    // The menu shortcuts only reach the window once it is active, so the test waits for activation
    // before sending keys.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    form1()->txtSQL->setFocus();
    form1()->txtSQL->setPlainText(QStringLiteral("SELECT"));

    prompts = ScriptedPrompts({PromptAnswer::No});
    // Ctrl+X would otherwise cut the text in the box. The Exit question appears instead and is
    // answered No, so the text stays "SELECT".
    QTest::keyClick(form1()->txtSQL, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(form1()->txtSQL->toPlainText(), QStringLiteral("SELECT"));

    QTest::keyClick(form1()->txtSQL, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(program->ActiveChild, form2());
    EXPECT_TRUE(main->menu1b->isChecked());
}

TEST_F(MainWindowTest, AboutBoxNamesTheProgramAndItsVersion) {
    MDIForm1* main = start(0);
    main->menu3d->trigger();
    auto* about = main->findChild<frmAbout*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Brenvals SQL"));
    EXPECT_EQ(about->lblTitle->text(), QStringLiteral("Brenvals SQL"));
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 1.1.14"));
    EXPECT_TRUE(about->lblDescription->text().startsWith(
        QStringLiteral("A program made for the study and practice of SQL.")));
    EXPECT_FALSE(about->picIcon->pixmap().isNull());
    EXPECT_EQ(about->cmdOK->text(), QStringLiteral("OK"));

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // A `QPointer` becomes null once the box is deleted. If the previous key closed and
        // deleted the box, it is opened again from the menu.
        QPointer<frmAbout> box = main->findChild<frmAbout*>();
        if (!box) {
            main->menu3d->trigger();
            box = main->findChild<frmAbout*>();
        }
        ASSERT_TRUE(box);
        QTest::keyClick(box, key);
        EXPECT_FALSE(box && box->isVisible());
        // Deferred deletions are processed here; the pointer turns null only if closing the box
        // had called `deleteLater` on it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

TEST_F(MainWindowTest, HelpShowsTheProgramsOwnPages) {
    MDIForm1* main = start(0);
    main->menu3a->trigger();
    HelpWindow* help = main->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const QString text = help->browser->toPlainText();
    // These needles come from the program's help text on error messages, modes and tables, so an
    // empty or wrong page fails here.
    for (const char* needle : {"1. Wrong kind of SQL statement!", "8. The order is not correct!",
                               "2. Wrong table!", "5.1 At least one field is not correct!",
                               "Practice own SQL statements", "Do the test", "tblTaxArea"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(needle))) << needle;
    }
}

TEST_F(MainWindowTest, WebPagesAndDownloadGoWhereTheyAreTold) {
    program->settings.homepageUrl = QStringLiteral("https://home.test/");
    program->settings.referenceUrl = QStringLiteral("https://tutorial.test/sql");
    std::vector<QUrl> opened;
    program->openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        // The hook reports failure, and the test still expects both pages to have been asked for
        // in order.
        return false;  // a failure goes unreported
    };
    int downloads = 0;
    MDIForm1* main = start(0);
    // Before `updateDatabase` is set, the command does nothing; only the trigger after it counts,
    // so the count is exactly 1.
    main->menu1c->trigger();  // nothing plugged in yet: nothing happens
    program->updateDatabase = [&] { ++downloads; };
    main->menu1c->trigger();
    main->menu3b->trigger();
    main->menu3c->trigger();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(opened,
              (std::vector<QUrl>{QUrl("https://home.test/"), QUrl("https://tutorial.test/sql")}));
    // None of these commands leaves its own mark, and the exercise window stays marked as the one
    // in front.
    EXPECT_FALSE(main->menu1c->isChecked());
    EXPECT_TRUE(main->menu1a->isChecked());
}

}  // namespace
}  // namespace bsql
