/*
 * Tests the main window of the SQL practice program by driving its menu actions, keys and dialogs
 * and checking the menu marks, the session state and which child window is in front. Each test
 * gets a program from `ProgramFixture` and usually calls `start` first, which runs `startProgram`
 * with a mode and a category list. The `ui::` accessors reach into the window for its actions,
 * views and buttons. `program->session.state()` shows what each command changed. `ScriptedPrompts`
 * answers message boxes in a fixed order and records each box it was asked to show. Keyboard tests
 * first activate the window and wait for it, so that key clicks reach the focused widget the way a
 * real user's keys would.
 */
#include "mainwindow/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <memory>

#include "dialogs/category_dialog.h"
#include "dialogs/mode_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_window.h"
#include "program/desktop_program.h"
#include "program_fixture.h"
#include "results/results_window.h"
#include "startup/startup.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::runUntilQuitOr;
using testing::ScriptedPrompts;

// A program directory with the master, the data source and a fresh working copy, and a program
// running on it that has not started an exercise set yet.
class MainWindowTest : public testing::ProgramFixture {
protected:
    MainWindowTest() : ProgramFixture(20240611) {}

    // The program is reset first so that its windows go. Any mode or category dialog still left at
    // the top level is then deleted, because later tests scan `QApplication::topLevelWidgets()`
    // for visible `ModeDialog`s and would otherwise find one opened by an earlier test.
    void TearDown() override {
        program.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ModeDialog*>(w) || qobject_cast<CategoryDialog*>(w)) delete w;
    }

    // The int is cast straight to `Mode`, so 0 is `Mode::OwnStatements` as the tests below check.
    // The same main window is returned each time, so calling `start` again in one test begins a
    // new set in the window already open.
    MainWindow* start(int mode, const QString& categories = {}) {
        program->mainWindow()->startProgram(Mode(mode), categories);
        return program->mainWindow();
    }

    // Goes through the loaded getters and yields nullptr when no main window is loaded yet.
    ExerciseWindow* exercise() {
        return (program->loadedMainWindow() ? program->loadedMainWindow()->loadedExerciseWindow()
                                            : nullptr);
    }
    // Same pattern as `exercise()`, for the results child.
    ResultsWindow* results() {
        return (program->loadedMainWindow() ? program->loadedMainWindow()->loadedResultsWindow()
                                            : nullptr);
    }
    // Asks the MDI subwindow around the child, not the child itself. Switching windows shows and
    // hides the subwindows.
    static bool shown(QWidget* child) { return MainWindow::subWindowOf(child)->isVisible(); }
};

// The captions as they read, without their access key marks.
QStringList captions(const MainWindow* main) {
    // The order is the menu title followed by the four after-correct items, as the tests compare
    // them.
    QStringList shown = {
        ui::afterCorrectMenu(main)->title(), ui::afterCorrectGreenAction(main)->text(),
        ui::afterCorrectClearAction(main)->text(), ui::afterCorrectShowAction(main)->text(),
        ui::afterCorrectShowClearAction(main)->text()};
    // Removes every '&', so "Show &green signal, don't clear SQL" reads "Show green signal, don't
    // clear SQL".
    for (QString& caption : shown) caption.remove(QLatin1Char('&'));
    return shown;
}

// Runs on the window as the fixture builds it, before any `startProgram` call, so it checks the
// initial captions, shortcuts and marks.
TEST_F(MainWindowTest, MenuTreeHasItsCaptionsKeysAndMarks) {
    MainWindow* main = program->mainWindow();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Brenval's SQL (Central Tax Authority)"));
    // An empty `keys` string stands for an item with no shortcut.
    struct Item {
        QAction* action;
        const char* caption;
        const char* keys;
        bool checked;
    };
    // Only "Type SQL statements" and the spelling option start checked; every other item starts
    // unchecked.
    const std::vector<Item> items = {
        {ui::fileMenu(main)->menuAction(), "&File", "", false},
        {ui::typeStatementsAction(main), "&Type SQL statements", "Ctrl+T", true},
        {ui::showResultsAction(main), "&See current results", "Ctrl+R", false},
        {ui::updateDatabaseAction(main), "&Update database", "Ctrl+U", false},
        {ui::exitAction(main), "E&xit", "Ctrl+X", false},
        {ui::optionsMenu(main)->menuAction(), "&Options", "", false},
        {ui::spellingAction(main), "Do &not accept spelling mistakes", "Ctrl+N", true},
        {ui::questionOrderMenu(main)->menuAction(), "Question &order", "", false},
        {ui::randomOrderAction(main), "&Random", "Ctrl+I", false},
        {ui::sequenceOrderAction(main), "&Sequence", "Ctrl+J", false},
        {ui::afterCorrectMenu(main)->menuAction(), "&When correct SQL", "", false},
        {ui::afterCorrectGreenAction(main), "Show &green signal, don't clear SQL", "", false},
        {ui::afterCorrectClearAction(main), "&Clear SQL", "", false},
        {ui::afterCorrectShowAction(main), "Show &results, dont clear SQL", "", false},
        {ui::afterCorrectShowClearAction(main), "Show results, c&lear SQL", "", false},
        {ui::changeModeAction(main), "Change program &mode", "Ctrl+M", false},
        {ui::helpMenu(main)->menuAction(), "&Help", "", false},
        {ui::helpAction(main), "&Help", "Ctrl+H", false},
        {ui::homepageAction(main), "Home&page", "Ctrl+P", false},
        {ui::referenceAction(main), "Re&ference", "Ctrl+F", false},
        {ui::aboutAction(main), "&About", "Ctrl+A", false},
        {ui::testMenu(main)->menuAction(), "&Test", "", false},
        {ui::endTestAction(main), "&End test", "", false},
        {ui::resumeTestAction(main), "&Resume Test", "", false},
        {ui::logOutAction(main), "&Log out", "", false},
        {ui::examineAnswersAction(main), "E&xamine answers", "", false},
        {ui::examineClassAction(main), "Examine &class...", "", false},
    };
    for (const Item& item : items) {
        // Puts the caption into every failure message, so a failing row in the table can be found.
        SCOPED_TRACE(item.caption);
        EXPECT_EQ(item.action->text(), QString::fromUtf8(item.caption));
        // `QKeySequence` built from an empty string is the empty sequence, which is what an action
        // without a shortcut returns.
        EXPECT_EQ(item.action->shortcut(), QKeySequence(QString::fromLatin1(item.keys)));
        EXPECT_EQ(item.action->isChecked(), item.checked);
    }
    // Separators stand before Exit, before Change program mode and before About.
    for (QAction* item :
         {ui::exitAction(main), ui::changeModeAction(main), ui::aboutAction(main)}) {
        // Relies on each of these actions having its menu as its Qt parent; the menu's action list
        // includes its separators.
        const QList<QAction*> siblings = qobject_cast<QMenu*>(item->parent())->actions();
        const int at = siblings.indexOf(item);
        // `indexOf` gives -1 for a missing item and 0 for the first one; neither has an item
        // before it to check.
        ASSERT_GT(at, 0);
        EXPECT_TRUE(siblings[at - 1]->isSeparator()) << item->text().toStdString();
    }
}

// Mode 0 is the free-statement mode: there are no questions, the test menu and question order menu
// are hidden, and a correct statement shows the results by default.
TEST_F(MainWindowTest, ModeZeroShowsNoQuestionsAndActsOnCorrectStatements) {
    MainWindow* main = start(0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(program->session.state().programMode, Mode::OwnStatements);
    EXPECT_FALSE(ui::testMenu(main)->menuAction()->isVisible());
    EXPECT_FALSE(ui::questionOrderMenu(main)->menuAction()->isVisible());
    EXPECT_FALSE(ui::questionOrderMenu(main)->menuAction()->isEnabled());
    // In this mode the menu title and items speak of "SQL" rather than of an answer or the next
    // question.
    EXPECT_EQ(captions(main),
              (QStringList{"When correct SQL", "Show green signal, don't clear SQL", "Clear SQL",
                           "Show results, dont clear SQL", "Show results, clear SQL"}));
    EXPECT_FALSE(ui::afterCorrectGreenAction(main)->isChecked());
    EXPECT_FALSE(ui::afterCorrectClearAction(main)->isChecked());
    EXPECT_TRUE(ui::afterCorrectShowAction(main)->isChecked());
    EXPECT_FALSE(ui::afterCorrectShowClearAction(main)->isChecked());
    EXPECT_EQ(program->session.state().userOptions.afterCorrect, AfterCorrect::ShowResults);
    EXPECT_TRUE(program->session.state().userOptions.spelling);
    EXPECT_TRUE(ui::spellingAction(main)->isChecked());
    // No question text is shown and the question scroll bar stays hidden, since there is nothing
    // to scroll through.
    EXPECT_TRUE(ui::questionView(exercise())->toPlainText().isEmpty());
    EXPECT_FALSE(ui::questionScrollBar(exercise())->isVisible());
    EXPECT_EQ(program->mainWindow()->frontWindow(), exercise());
    EXPECT_TRUE(shown(exercise()));
    EXPECT_FALSE(shown(results()));
    EXPECT_TRUE(ui::typeStatementsAction(main)->isChecked());
    EXPECT_FALSE(ui::showResultsAction(main)->isChecked());
    // The question order cannot be reached in this mode, not even by its Ctrl key.
    const auto order = program->session.state().questions.questionOrder;
    ui::randomOrderAction(main)->trigger();
    EXPECT_FALSE(ui::randomOrderAction(main)->isChecked());
    EXPECT_EQ(program->session.state().questions.questionOrder, order);
}

// Each case starts a new set in the same window. This also checks that a new start replaces the
// count, position, order and option marks left by the previous case.
TEST_F(MainWindowTest, QuestionModesStartAtTheFirstQuestion) {
    struct Case {
        int mode;
        QString categories;
        bool random;
        int count;
    };
    // With this fixture, mode 1 with ";6" gives 4 questions, mode 1 with all seven categories
    // gives 56 in sequence, and mode 2 gives 14 questions in random order.
    const std::vector<Case> cases = {
        {1, ";6", false, 4},
        {1, "0;1;2;3;4;5;6", false, 56},
        {2, "", true, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.categories.toStdString());
        MainWindow* main = start(c.mode, c.categories);
        const SessionState& s = program->session.state();
        EXPECT_EQ(int(s.programMode), c.mode);
        EXPECT_EQ(s.questions.questionCount, c.count);
        // The position is zero-based, while the question view shows it one-based, as in "1. ".
        EXPECT_EQ(s.questionPosition, 0);
        EXPECT_EQ(ui::randomOrderAction(main)->isChecked(), c.random);
        EXPECT_EQ(ui::sequenceOrderAction(main)->isChecked(), !c.random);
        // In the question modes the captions speak of the answer and of moving to the next
        // question.
        EXPECT_EQ(captions(main),
                  (QStringList{"When correct answer", "Show green signal, don't clear SQL",
                               "Clear SQL, next question", "Show results, dont clear SQL",
                               "Show results, clear SQL, next question"}));
        EXPECT_TRUE(ui::afterCorrectClearAction(main)->isChecked());
        EXPECT_FALSE(ui::afterCorrectShowAction(main)->isChecked());
        // The question modes default to clearing the SQL, while mode 0 defaults to showing the
        // results.
        EXPECT_EQ(s.userOptions.afterCorrect, AfterCorrect::Clear);
        EXPECT_FALSE(ui::testMenu(main)->menuAction()->isVisible());
        EXPECT_TRUE(ui::questionOrderMenu(main)->menuAction()->isVisible());
        EXPECT_TRUE(ui::questionOrderMenu(main)->menuAction()->isEnabled());
        EXPECT_TRUE(ui::questionScrollBar(exercise())->isVisible());
        // The scroll bar has one step per question, so 56 questions give a range of 0 to 55.
        EXPECT_EQ(ui::questionScrollBar(exercise())->maximum(), c.count - 1);
        EXPECT_TRUE(ui::questionView(exercise())->toPlainText().startsWith(QStringLiteral("1. ")));
        if (c.mode == 1) {
            EXPECT_EQ(s.questions.chosenCategories, c.categories);
            // The sequence order must be strictly increasing bank indexes, and no index may
            // repeat.
            for (int i = 1; i < c.count; ++i)
                EXPECT_LT(s.questions.questionOrder[i - 1], s.questions.questionOrder[i]);
        } else {
            // One variant of each group of four.
            std::vector<int> groups;
            // Dividing a bank index by 4 gives its group, so indexes 52 to 55 all fall in group
            // 13.
            for (int i = 0; i < c.count; ++i) groups.push_back(s.questions.questionOrder[i] / 4);
            std::sort(groups.begin(), groups.end());
            // With exactly 14 questions, a sorted list equal to 0..13 means each group is used
            // exactly once.
            for (int g = 0; g < 14; ++g) EXPECT_EQ(groups[g], g);
        }
    }
}

// Mode 3 is the test. It uses random order and Clear, disables the Options menu, the results view
// and the database update, and shows the Test menu.
TEST_F(MainWindowTest, TheTestLocksTheOptions) {
    MainWindow* main = start(3);
    EXPECT_EQ(program->session.state().questions.questionCount, 14);
    EXPECT_EQ(program->session.state().questionPosition, 0);
    EXPECT_TRUE(ui::randomOrderAction(main)->isChecked());
    EXPECT_EQ(program->session.state().userOptions.afterCorrect, AfterCorrect::Clear);
    EXPECT_FALSE(ui::optionsMenu(main)->menuAction()->isEnabled());
    EXPECT_FALSE(ui::showResultsAction(main)->isEnabled());
    EXPECT_FALSE(ui::updateDatabaseAction(main)->isEnabled());
    EXPECT_TRUE(ui::testMenu(main)->menuAction()->isVisible());
    EXPECT_TRUE(ui::questionScrollBar(exercise())->isVisible());
    // Items of the locked menu do nothing, whatever reaches them, and their marks stay.
    const auto order = program->session.state().questions.questionOrder;
    // Calling `trigger()` directly does not go through the disabled Options menu. The checks below
    // therefore show that the items themselves leave the spelling option, the after-correct choice
    // and the question order unchanged.
    ui::spellingAction(main)->trigger();
    // Change program mode is triggered too, so the loop at the end checks that no mode dialog
    // opened.
    ui::changeModeAction(main)->trigger();
    ui::afterCorrectGreenAction(main)->trigger();
    ui::sequenceOrderAction(main)->trigger();
    EXPECT_TRUE(program->session.state().userOptions.spelling);
    EXPECT_TRUE(ui::spellingAction(main)->isChecked());
    EXPECT_EQ(program->session.state().userOptions.afterCorrect, AfterCorrect::Clear);
    EXPECT_TRUE(ui::afterCorrectClearAction(main)->isChecked());
    EXPECT_FALSE(ui::afterCorrectGreenAction(main)->isChecked());
    EXPECT_EQ(program->session.state().questions.questionOrder, order);
    EXPECT_TRUE(ui::randomOrderAction(main)->isChecked());
    EXPECT_FALSE(ui::sequenceOrderAction(main)->isChecked());
    // A visible `ModeDialog` here would mean the locked Change program mode item still opened its
    // dialog.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ModeDialog*>(w) && w->isVisible());
}

TEST_F(MainWindowTest, OrderCommandsKeepThePosition) {
    MainWindow* main = start(1, QStringLiteral("0;1;2;3;4;5;6"));
    // Five steps forward leave position 5, which the view shows as question "6. ".
    for (int i = 0; i < 5; ++i) exercise()->nextQuestion();
    const SessionState& s = program->session.state();
    ASSERT_EQ(s.questionPosition, 5);

    // Changing the order must keep the position, so question 6 is now whichever bank entry the new
    // order puts at index 5.
    ui::randomOrderAction(main)->trigger();
    EXPECT_TRUE(ui::randomOrderAction(main)->isChecked());
    EXPECT_FALSE(ui::sequenceOrderAction(main)->isChecked());
    EXPECT_EQ(s.questionPosition, 5);
    // Only the first `questionCount` entries belong to the set, so only they are compared.
    std::vector<int> order(s.questions.questionOrder.begin(),
                           s.questions.questionOrder.begin() + s.questions.questionCount);
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
    const QString shownQuestion = ui::questionView(exercise())->toPlainText();
    EXPECT_TRUE(shownQuestion.startsWith(QStringLiteral("6. ")));
    // Field 2 of the shown question must come from the bank record that the new order puts at
    // position 5. This proves that the shown fields followed the reorder.
    EXPECT_EQ(s.questionFields[2], recordFields(s.questions.questionBank[order[5]]).value(2));

    ui::sequenceOrderAction(main)->trigger();
    EXPECT_FALSE(ui::randomOrderAction(main)->isChecked());
    EXPECT_TRUE(ui::sequenceOrderAction(main)->isChecked());
    EXPECT_EQ(s.questionPosition, 5);
    // Going back to the sequence gives the order 0..count-1 again, while the position stays at 5.
    for (int i = 0; i < s.questions.questionCount; ++i) EXPECT_EQ(s.questions.questionOrder[i], i);
    EXPECT_TRUE(ui::questionView(exercise())->toPlainText().startsWith(QStringLiteral("6. ")));
    EXPECT_EQ(s.questionFields[2], recordFields(s.questions.questionBank[5]).value(2));
}

// Spelling starts checked, so three triggers read false, true, false, and a fourth trigger brings
// it back to true.
TEST_F(MainWindowTest, SpellingOptionFollowsItsMark) {
    MainWindow* main = start(0);
    for (bool checked : {false, true, false}) {
        ui::spellingAction(main)->trigger();
        EXPECT_EQ(ui::spellingAction(main)->isChecked(), checked);
        EXPECT_EQ(program->session.state().userOptions.spelling, checked);
    }
    ui::spellingAction(main)->trigger();
    EXPECT_TRUE(ui::spellingAction(main)->isChecked());
    EXPECT_TRUE(program->session.state().userOptions.spelling);
}

// Mode 2 is used so that the four items carry the question-mode captions while they are switched.
TEST_F(MainWindowTest, CorrectActionsAreExclusive) {
    MainWindow* main = start(2);
    QAction* items[] = {ui::afterCorrectGreenAction(main), ui::afterCorrectClearAction(main),
                        ui::afterCorrectShowAction(main), ui::afterCorrectShowClearAction(main)};
    // Each twice: choosing the item already chosen keeps it.
    for (int chosen : {0, 0, 3, 1, 2, 2}) {
        SCOPED_TRACE(chosen);
        items[chosen]->trigger();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->isChecked(), i == chosen);
        EXPECT_EQ(int(program->session.state().userOptions.afterCorrect), chosen + 1);
    }
}

TEST_F(MainWindowTest, SwitchingWindowsKeepsTheMarksOnTheWindowInFront) {
    MainWindow* main = start(1, QStringLiteral(";6"));
    struct Step {
        QAction* item;
        bool exercise;
    };
    // Each item appears twice in a row, which checks that choosing the window already in front
    // keeps it there and keeps its mark.
    const std::vector<Step> steps = {
        {ui::showResultsAction(main), false},   {ui::showResultsAction(main), false},
        {ui::typeStatementsAction(main), true}, {ui::typeStatementsAction(main), true},
        {ui::showResultsAction(main), false},   {ui::typeStatementsAction(main), true}};
    for (const Step& step : steps) {
        step.item->trigger();
        EXPECT_EQ(program->mainWindow()->frontWindow(), step.exercise
                                                            ? static_cast<QWidget*>(exercise())
                                                            : static_cast<QWidget*>(results()));
        EXPECT_EQ(shown(exercise()), step.exercise);
        EXPECT_EQ(shown(results()), !step.exercise);
        // Whichever window is in front fills the work area, because its subwindow is maximized.
        EXPECT_TRUE(MainWindow::subWindowOf(program->mainWindow()->frontWindow())->isMaximized());
        EXPECT_EQ(ui::typeStatementsAction(main)->isChecked(), step.exercise);
        EXPECT_EQ(ui::showResultsAction(main)->isChecked(), !step.exercise);
        // Update database is a plain command and never keeps a mark.
        EXPECT_FALSE(ui::updateDatabaseAction(main)->isChecked());
    }
    // A new exercise set brings the exercise window back from the results.
    ui::showResultsAction(main)->trigger();
    // A new set started while the results are in front must bring the exercise window back and
    // move the marks with it.
    program->mainWindow()->startProgram(Mode::OwnStatements, {});
    EXPECT_EQ(program->mainWindow()->frontWindow(), exercise());
    EXPECT_TRUE(shown(exercise()));
    EXPECT_FALSE(shown(results()));
    EXPECT_TRUE(ui::typeStatementsAction(main)->isChecked());
    EXPECT_FALSE(ui::showResultsAction(main)->isChecked());
}

// From this table, only text that starts exactly with uppercase "SELECT" is treated as a select.
// Lowercase text, a leading space or another statement shows the notice. A SELECT or an empty box
// leaves the notice as it was before.
TEST_F(MainWindowTest, ResultsNoticeShowsForStatementsThatAreNoSelect) {
    MainWindow* main = start(0);
    struct Case {
        const char* statement;
        bool noticeBefore;
        bool noticeAfter;
    };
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
        // The notice is first set by hand to the "before" state, so the case can show whether
        // `showResults` changes it or leaves it.
        ui::selectOnlyNotice(results())->setVisible(c.noticeBefore);
        ui::statementEdit(exercise())->setPlainText(QString::fromLatin1(c.statement));
        main->showResults();
        EXPECT_EQ(ui::selectOnlyNotice(results())->isVisible(), c.noticeAfter);
        main->typeStatements();
        // `isVisibleTo(results())` is used because the results subwindow is hidden at this point,
        // so `isVisible()` would be false whatever state the notice is in.
        EXPECT_FALSE(ui::selectOnlyNotice(results())->isVisibleTo(results()));
    }
}

TEST_F(MainWindowTest, ExitAnsweredNoKeepsTheSetRunning) {
    // The set is moved off its start and the after-correct choice is changed, so that a wrongly
    // answered exit would show up as a changed position or changed options.
    MainWindow* main = start(2);
    exercise()->nextQuestion();
    main->afterCorrectGreenSignal();
    const SessionState before = program->session.state();

    // Two answers are scripted: the Exit item and a plain `close()` each ask the same question
    // once.
    prompts = ScriptedPrompts({PromptAnswer::No, PromptAnswer::No});
    ui::exitAction(main)->trigger();
    main->close();
    // Exactly two boxes were asked for, one per exit attempt; neither attempt asked twice.
    ASSERT_EQ(prompts.shown.size(), 2u);
    for (const PromptRequest& box : prompts.shown) {
        EXPECT_EQ(box.text, QStringLiteral("Are you sure you want to exit?"));
        EXPECT_EQ(box.title, QStringLiteral("Exit"));
        EXPECT_EQ(box.icon, PromptIcon::Question);
        EXPECT_EQ(box.buttons, PromptButtons::YesNo);
        EXPECT_EQ(box.defaultAnswer, PromptAnswer::No);
    }
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(shown(exercise()));
    EXPECT_EQ(program->session.state().programMode, before.programMode);
    EXPECT_EQ(program->session.state().questionPosition, before.questionPosition);
    EXPECT_EQ(program->session.state().userOptions, before.userOptions);
    EXPECT_EQ(program->session.state().questions.questionOrder, before.questions.questionOrder);
    EXPECT_TRUE(ui::afterCorrectGreenAction(main)->isChecked());

    // A Yes answer closes the window, and only one box is asked for.
    prompts = ScriptedPrompts({PromptAnswer::Yes});
    ui::exitAction(main)->trigger();
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainWindowTest, TheResultsCaptionShowsInTheTitleWhileTheResultsAreInFront) {
    // The title gets the results window's caption in brackets only while the results are in front.
    MainWindow* main = start(1, QStringLiteral(";6"));
    const QString frame = QStringLiteral("Brenval's SQL (Central Tax Authority)");
    EXPECT_EQ(main->windowTitle(), frame);
    for (int round = 0; round < 2; ++round) {
        ui::showResultsAction(main)->trigger();
        EXPECT_EQ(main->windowTitle(),
                  frame + QStringLiteral(" - [Brenval's SQL Results of statement]"));
        ui::typeStatementsAction(main)->trigger();
        EXPECT_EQ(main->windowTitle(), frame);
    }
    // A new set puts the exercise window in front, so the suffix goes even though the results were
    // showing.
    main->showResults();
    program->mainWindow()->startProgram(Mode::OwnStatements, {});
    EXPECT_EQ(main->windowTitle(), frame);
}

// Esc in the results window goes back to the statement, as Back does.
TEST_F(MainWindowTest, EscInTheResultsGoesBack) {
    MainWindow* main = start(0);
    // Key clicks are delivered to the focused widget only once the window is active, so the test
    // waits for that first.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui::showResultsAction(main)->trigger();
    ASSERT_EQ(main->frontWindow(), results());
    ui::grid(results())->setFocus();
    // Escape is sent to the grid itself, which means the results window has to pass the key on to
    // its Back handling.
    QTest::keyClick(ui::grid(results()), Qt::Key_Escape);
    EXPECT_EQ(main->frontWindow(), exercise());
    EXPECT_TRUE(ui::typeStatementsAction(main)->isChecked());
}

// Alt and a letter opens a menu; Esc closes it and the keyboard is back in the statement box,
// not left in the menu bar, so the next key typed lands in the box.
TEST_F(MainWindowTest, EscInAMenuGivesTheKeyboardBack) {
    MainWindow* main = start(0);
    QPlainTextEdit* edit = ui::statementEdit(exercise());
    // Alt+F, Alt+O and Alt+H open the File, Options and Help menus through their access keys.
    for (Qt::Key letter : {Qt::Key_F, Qt::Key_O, Qt::Key_H}) {
        SCOPED_TRACE(QKeySequence(letter).toString().toStdString());
        // The offscreen platform activates a closed menu a moment after it closed; a window
        // manager would give the window back.
        QTest::qWait(50);
        QApplication::setActiveWindow(main);
        ASSERT_EQ(QApplication::activeWindow(), main);
        edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, letter, Qt::AltModifier);
        // The menu opens asynchronously, so the test waits until a popup exists before it sends
        // Escape to it.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        // The menu is done with the key; the keyboard is given back at once.
        QCoreApplication::processEvents();
        EXPECT_FALSE(main->menuBar()->hasFocus());
        EXPECT_EQ(main->focusWidget(), edit);
    }
    QTest::qWait(50);
    QApplication::setActiveWindow(main);
    // The key goes to whatever widget has focus. If the menu bar had kept the keyboard, the "S"
    // would not reach the statement box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("S"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("S"));
}

// "Change program mode" from the results window: the new set is typed in the statement box.
TEST_F(MainWindowTest, ANewModeFromTheResultsWindowIsTypedInTheStatementBox) {
    // Mode 2 starts a question set. Ctrl+M is then pressed while the results grid has focus, and
    // the dialog that opens is used to choose a new mode.
    MainWindow* main = start(2);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ui::showResultsAction(main)->trigger();
    ui::grid(results())->setFocus();
    QTest::keyClick(ui::grid(results()), Qt::Key_M, Qt::ControlModifier);
    ModeDialog* modes = nullptr;
    // Takes a visible `ModeDialog` from the top-level widgets; hidden dialogs left from earlier
    // are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<ModeDialog*>(w); d && d->isVisible()) modes = d;
    ASSERT_NE(modes, nullptr);
    ui::modeOption(modes, 2)->click();
    ui::okButton(modes)->click();
    // Flushes the deferred deletes so the dialog is destroyed before focus is checked. Focus
    // moving on from a dying dialog is part of what is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->frontWindow(), exercise());
    QPlainTextEdit* edit = ui::statementEdit(exercise());
    // Waits up to 2000 ms for focus to reach the statement box. On failure it prints the object
    // name of the widget that has focus, or "nothing".
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }, 2000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "nothing");
}

// Enter on a focused button presses it, as Space does, also outside a dialog.
TEST_F(MainWindowTest, EnterOnTheFocusedBackButtonGoesBack) {
    MainWindow* main = start(0);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    // Return and Enter are separate keys, and each must press the focused Back button.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        ui::showResultsAction(main)->trigger();
        ASSERT_EQ(main->frontWindow(), results());
        ui::backButton(results())->setFocus();
        QTest::keyClick(ui::backButton(results()), key);
        EXPECT_EQ(main->frontWindow(), exercise());
    }
}

TEST_F(MainWindowTest, ClosingWhileAStatementRunsAsksWhetherToStopItAndExit) {
    MainWindow* main = start(0);
    // The time limit is 60 seconds, so the running statement is still running when the timer
    // closes the window after 300 ms.
    program->settings.queryTimeLimitSeconds = 60;
    program->session.setSpelling(false);
    main->show();
    const NameList& names = program->session.state().displayNames;
    // Names that contain a space are wrapped in square brackets so the statement can use them; a
    // name "A B" becomes "[A B]", and a name without a space is used as it is.
    auto bracketed = [&](int nameIndex) {
        const QString n = names[nameIndex];
        return n.contains(QLatin1Char(' ')) ? QLatin1Char('[') + n + QLatin1Char(']') : n;
    };
    // Seventeen persons to the seventh power times eight areas: minutes of work.
    const QString endless = QStringLiteral("SELECT MAX(%1) FROM %2,%2,%2,%2,%2,%2,%2,%3;")
                                .arg(bracketed(15), bracketed(6), bracketed(12));
    // Return in the statement box runs the statement. The timers below fire before `enter()`
    // returns, so the run must keep processing events while it waits.
    auto enter = [&] {
        ui::statementEdit(exercise())->setPlainText(endless);
        QTest::keyClick(ui::statementEdit(exercise()), Qt::Key_Return);
    };
    const PromptRequest question{
        QStringLiteral("A statement is running. Do you want to stop it and exit?"),
        QStringLiteral("Exit"), PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No};
    auto expectQuestion = [&](const PromptRequest& shown) {
        EXPECT_EQ(shown.text, question.text);
        EXPECT_EQ(shown.title, question.title);
        EXPECT_EQ(shown.icon, question.icon);
        EXPECT_EQ(shown.buttons, question.buttons);
        EXPECT_EQ(shown.defaultAnswer, question.defaultAnswer);
    };

    // No: the statement goes on until it is stopped, and the program stays.
    {
        prompts = ScriptedPrompts({PromptAnswer::No});
        bool runningAfterNo = false;
        QTimer closeBox;
        closeBox.setSingleShot(true);
        // Runs while the statement is still working. The close answered No has to leave the
        // statement running, and the test then stops it with its Stop button so that `enter()` can
        // return.
        QObject::connect(&closeBox, &QTimer::timeout, [&] {
            main->close();
            StatementWatch* watch = StatementWatch::running();
            runningAfterNo = watch != nullptr;
            if (watch) QTest::mouseClick(watch->stopButton(), Qt::LeftButton);
        });
        closeBox.start(300);
        enter();
        EXPECT_TRUE(runningAfterNo);
        ASSERT_EQ(prompts.shown.size(), 1u);
        expectQuestion(prompts.shown[0]);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(ui::messageView(exercise())->toPlainText(),
                  QStringLiteral("9 The statement was stopped by the user."));
    }

    // Yes: the statement is stopped and the program ends.
    {
        prompts = ScriptedPrompts({PromptAnswer::Yes});
        QTimer closeBox;
        closeBox.setSingleShot(true);
        QObject::connect(&closeBox, &QTimer::timeout, [&] { main->close(); });
        closeBox.start(300);
        // Runs `enter` with a 30000 ms limit and expects it to return 0. The Yes answer must both
        // stop the statement and end the program before that limit.
        EXPECT_EQ(runUntilQuitOr(30000, enter), 0);
        ASSERT_EQ(prompts.shown.size(), 1u);
        expectQuestion(prompts.shown[0]);
        EXPECT_FALSE(main->isVisible());
        // No statement watch may be left running after the program ends.
        EXPECT_EQ(StatementWatch::running(), nullptr);
        EXPECT_EQ(ui::messageView(exercise())->toPlainText(),
                  QStringLiteral("9 The statement was stopped by the user."));
    }
}

// In a text box the standard editing keys edit (Ctrl+A is not About, Ctrl+X not Exit); the
// menus' other Ctrl keys still win there.
TEST_F(MainWindowTest, TextBoxesKeepTheEditingKeysAndTheMenusTheRest) {
    MainWindow* main = start(0);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QPlainTextEdit* edit = ui::statementEdit(exercise());
    edit->setFocus();
    edit->setPlainText(QStringLiteral("SELECT 1"));

    // Ctrl+A selects all the text in the box instead of opening the About box.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->textCursor().selectedText(), QStringLiteral("SELECT 1"));
    EXPECT_EQ(main->findChild<AboutBox*>(), nullptr);
    // Ctrl+X cuts the selected text instead of asking to exit; the cut text goes to the clipboard
    // for the paste that follows.
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    EXPECT_TRUE(prompts.shown.empty());  // no "Are you sure you want to exit?"
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT 1"));
    // Undo takes back the paste and redo restores it, so the box keeps its own undo history for
    // these keys.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT 1"));

    // Ctrl+R is not an editing key, so the menu still takes it even though the focus is in the
    // box.
    QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(program->mainWindow()->frontWindow(), results());
    EXPECT_TRUE(ui::showResultsAction(main)->isChecked());
}

TEST_F(MainWindowTest, AboutBoxNamesTheProgramAndItsVersion) {
    MainWindow* main = start(0);
    ui::aboutAction(main)->trigger();
    auto* about = main->findChild<AboutBox*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Brenvals SQL"));
    EXPECT_EQ(ui::titleLabel(about)->text(), QStringLiteral("Brenvals SQL"));
    EXPECT_EQ(ui::versionLabel(about)->text(), QStringLiteral("Version 1.1.14"));
    EXPECT_TRUE(ui::descriptionLabel(about)->text().startsWith(
        QStringLiteral("A program made for the study and practice of SQL.")));
    EXPECT_FALSE(ui::iconLabel(about)->pixmap().isNull());
    EXPECT_EQ(ui::okButton(about)->text(), QStringLiteral("OK"));

    // Both Return and Escape must close the box. The box must also be deleted once deferred
    // deletes run, which the `QPointer` shows by going null.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QPointer<AboutBox> box = main->findChild<AboutBox*>();
        // The first round removes the box, so the second round opens a new one first.
        if (!box) {
            ui::aboutAction(main)->trigger();
            box = main->findChild<AboutBox*>();
        }
        ASSERT_TRUE(box);
        QTest::keyClick(box, key);
        EXPECT_FALSE(box && box->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

TEST_F(MainWindowTest, HelpShowsTheProgramsOwnPages) {
    MainWindow* main = start(0);
    ui::helpAction(main)->trigger();
    HelpWindow* help = main->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const QString text = ui::browser(help)->toPlainText();
    // These headings show that the help text is the program's own, with the message numbers, the
    // modes and the table names.
    for (const char* needle : {"1. Wrong kind of SQL statement!", "8. The order is not correct!",
                               "2. Wrong table!", "5.1 At least one field is not correct!",
                               "Practice own SQL statements", "Do the test", "tblTaxArea"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(needle))) << needle;
    }
    // What each mode does with a statement the database rejects, the count of rows and COUNT.
    for (const char* needle :
         {"the message box stays empty", "the error number and text are shown",
          "256 rows so far; scroll for more", "Ctrl+End", "COUNT(*)", "Test > End test",
          "After a crash", "offers to continue the test", "asks before it replaces it"}) {
        // `simplified()` collapses line breaks and repeated spaces, so phrases wrapped across
        // lines in the help text still match.
        EXPECT_TRUE(text.simplified().contains(QString::fromLatin1(needle))) << needle;
    }
    // Escape is sent to the browser inside the help window, not to the window itself.
    QTest::keyClick(ui::browser(help), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible()) << "Esc closes the help";
}

TEST_F(MainWindowTest, WebPagesAndDownloadGoWhereTheyAreTold) {
    program->settings.homepageUrl = QStringLiteral("https://home.test/");
    program->settings.referenceUrl = QStringLiteral("https://tutorial.test/sql");
    std::vector<QUrl> opened;
    int downloads = 0;
    MainWindow* main = start(0);
    bool browserStarts = true;
    // The opener stands in for the system browser. Its return value tells the window whether the
    // page could be opened, and the test switches it with `browserStarts`.
    main->setUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return browserStarts;
    });
    // With no `updateDatabase` callback set, the item does nothing, so the count below is 1 and
    // not 2.
    ui::updateDatabaseAction(main)->trigger();  // nothing plugged in yet: nothing happens
    program->updateDatabase = [&] { ++downloads; };
    ui::updateDatabaseAction(main)->trigger();
    ui::homepageAction(main)->trigger();
    ui::referenceAction(main)->trigger();
    EXPECT_EQ(downloads, 1);
    // The home page and reference items open exactly the addresses set in the settings, in the
    // order they were triggered.
    EXPECT_EQ(opened,
              (std::vector<QUrl>{QUrl("https://home.test/"), QUrl("https://tutorial.test/sql")}));
    EXPECT_FALSE(ui::updateDatabaseAction(main)->isChecked());
    EXPECT_TRUE(ui::typeStatementsAction(main)->isChecked());
    EXPECT_TRUE(prompts.shown.empty());

    // Without a browser the student is told, not left waiting for a page.
    browserStarts = false;
    // When the opener returns false, one box is shown that names the address and says it could not
    // be opened; an Ok answer is scripted for it.
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    ui::referenceAction(main)->trigger();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("https://tutorial.test/sql")));
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("could not be opened")));
}

// Every menu and command can be reached with Alt and a letter, in every mode's captions, and no
// two in one menu share their letter.
TEST_F(MainWindowTest, EveryMenuCommandHasItsOwnAccessKey) {
    // Captions change with the mode, and the Test menu items exist in every mode, so each of these
    // three starts is checked.
    for (int mode : {0, 1, 3}) {
        SCOPED_TRACE(mode);
        MainWindow* main = start(mode);
        // The menu bar's own entries form one group. `findChildren` searches recursively, so the
        // question order and after-correct submenus each form a group of their own as well.
        std::vector<QList<QAction*>> groups = {main->menuBar()->actions()};
        for (QMenu* menu : main->menuBar()->findChildren<QMenu*>())
            groups.push_back(menu->actions());
        for (const QList<QAction*>& group : groups) {
            QSet<QChar> keys;
            for (QAction* item : group) {
                if (item->isSeparator()) continue;
                const QString caption = item->text();
                SCOPED_TRACE(caption.toStdString());
                // The first '&' marks the access key; a caption without one fails the test.
                const qsizetype mark = caption.indexOf(QLatin1Char('&'));
                ASSERT_GE(mark, 0);
                // The mark must be followed by a character, otherwise it marks no key.
                ASSERT_LT(mark + 1, caption.size());
                // Access keys ignore case, so the letters are compared in lower case.
                const QChar key = caption[mark + 1].toLower();
                EXPECT_FALSE(keys.contains(key));
                keys.insert(key);
            }
        }
    }
}

}  // namespace
}  // namespace bsql
