/*
 * GUI tests for the mode dialog and for the category dialog it leads to when the practice option
 * is chosen. Each test opens the mode dialog with showModeDialog (at start) or the change-mode
 * action (from the menu), clicks options and buttons, and flushes deferred deletions so that
 * replaced dialogs are destroyed before it counts the visible ones. It then checks the session
 * state the choice produced: the program mode, the chosen categories, the question count and the
 * position. Opening at start gives non-modal dialogs that end the program when closed. Opening
 * from the menu gives modal dialogs that disable the test option and leave the running set
 * untouched when closed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "dialogs/category_dialog.h"
#include "dialogs/mode_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "program.h"
#include "program_fixture.h"
#include "startup/startup.h"
#include "test_support.h"

namespace bsql {
namespace {

using testing::runUntilQuitOr;
using testing::ScriptedPrompts;

// Scans every top-level widget and keeps those of the requested type that are visible, so a dialog
// that is hidden but not yet deleted is not counted.
template <class Dialog>
std::vector<Dialog*> visibleDialogs() {
    std::vector<Dialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) found.push_back(d);
    return found;
}

// Records a non-fatal failure unless exactly one such dialog is visible, yet still returns the
// first one found, or nullptr when there is none; callers ASSERT on null before using the pointer.
template <class Dialog>
Dialog* theVisibleDialog() {
    const std::vector<Dialog*> found = visibleDialogs<Dialog>();
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : found.front();
}

// Delivers the pending deleteLater events at once without running the event loop, so a dialog
// replaced by a click is destroyed before the next check.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ModeDialogsTest : public testing::ProgramFixture {
protected:
    ModeDialogsTest() : ProgramFixture(7) {}

    // Resets the program first, then deletes any mode or category dialog still alive. Without
    // this, the next test's theVisibleDialog could see two dialogs and fail its count.
    void TearDown() override {
        program.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ModeDialog*>(w) || qobject_cast<CategoryDialog*>(w)) delete w;
        flushDeletes();
    }

    // The category dialog, reached from the mode dialog by the practice option.
    CategoryDialog* openCategories(bool fromMenu) {
        ModeDialog* modes = program->showModeDialog(fromMenu);
        // Index 1 is the practice-with-questions option (see the Down-arrow check below); only
        // that choice leads on to the category dialog.
        modes->modeOptions[1]->click();
        modes->okButton->click();
        // Flushing here destroys the mode dialog, so only the new category dialog remains visible.
        flushDeletes();
        return theVisibleDialog<CategoryDialog>();
    }
};

TEST_F(ModeDialogsTest, ModeDialogOffersTheFourModes) {
    ModeDialog* modes = program->showModeDialog(false);
    EXPECT_EQ(modes->windowTitle(), QStringLiteral("Brenval's SQL - Options"));
    EXPECT_FALSE(modes->isModal());
    const QStringList captions = {"Practice own SQL statements",
                                  "Practice using the test questions",
                                  "Test yourself using the test questions", "Do the test"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(modes->modeOptions[i]->text(), captions[i]);
        // At start only the first option (own statements) is checked, and none is disabled.
        EXPECT_EQ(modes->modeOptions[i]->isChecked(), i == 0);
        EXPECT_TRUE(modes->modeOptions[i]->isEnabled());
    }
    EXPECT_EQ(modes->okButton->text(), QStringLiteral("OK"));

    // The view shows 26 lines although helpText ends with a 26th CRLF, so the final break adds no
    // empty line at the end.
    const QStringList lines = modes->helpView->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0], QStringLiteral("Brenval's SQL is a tool for learning SQL. There "));
    EXPECT_EQ(lines[10], QStringLiteral("test. If you choose this you will se anothor "));
    EXPECT_EQ(lines[22], QString());
    EXPECT_EQ(lines[23], QStringLiteral(" "));
    EXPECT_EQ(lines[25], QStringLiteral("can be opened using Microsoft Access."));
    EXPECT_TRUE(ModeDialog::helpText().endsWith(QStringLiteral("Access.\r\n")));
    EXPECT_EQ(ModeDialog::helpText().count(QStringLiteral("\r\n")), 26);
    EXPECT_TRUE(modes->helpView->isReadOnly());
}

TEST_F(ModeDialogsTest, TabRunsThroughTheOptionsTheHelpTextAndOkWithAVisibleFocus) {
    for (bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "from the menu" : "at start");
        // The menu case needs a running set first, so the dialog is opened over it.
        if (fromMenu) program->startProgram(Mode::OwnStatements, {});
        ModeDialog* modes = program->showModeDialog(fromMenu);
        modes->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(modes));
        // The OK button has the initial focus.
        ASSERT_EQ(QApplication::focusWidget(), modes->okButton);

        // The checked option stands for the group; the arrows move among the options.
        QTest::keyClick(modes->okButton, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), modes->modeOptions[0]);
        // The arrow key moves the focus and also checks the option, which changes chosenMode.
        QTest::keyClick(modes->modeOptions[0], Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), modes->modeOptions[1]);
        EXPECT_EQ(modes->chosenMode(), Mode::PractiseQuestions);
        QTest::keyClick(modes->modeOptions[1], Qt::Key_Up);
        EXPECT_EQ(modes->chosenMode(), Mode::OwnStatements);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), modes->helpView);
        QTest::keyClick(modes->helpView, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), modes->okButton);
        QTest::keyClick(modes->okButton, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), modes->helpView);

        // The help text scrolls from the keyboard but takes no typing.
        const QString help = modes->helpView->toPlainText();
        // An 80-pixel-high view forces a scroll range, which the ASSERT confirms, so PageDown has
        // something to move.
        modes->helpView->resize(modes->helpView->width(), 80);
        QScrollBar* bar = modes->helpView->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(0);
        QTest::keyClick(modes->helpView, Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0);
        // Typed keys are ignored by the read-only view and leave no selection behind.
        QTest::keyClicks(modes->helpView, QStringLiteral("typed"));
        EXPECT_EQ(modes->helpView->toPlainText(), help);
        EXPECT_FALSE(modes->helpView->textCursor().hasSelection());

        // The focus shows: the button and the text look different with the focus than without.
        for (QWidget* widget :
             {static_cast<QWidget*>(modes->okButton), static_cast<QWidget*>(modes->helpView)}) {
            // Grabs a 4-pixel margin around the widget so a focus frame drawn just outside it is
            // captured. The image with focus on the widget is compared to one with focus moved to
            // the first option.
            const QRect around = widget->geometry().adjusted(-4, -4, 4, 4);
            widget->setFocus();
            const QImage focused = modes->grab(around).toImage();
            modes->modeOptions[0]->setFocus();
            const QImage unfocused = modes->grab(around).toImage();
            EXPECT_NE(focused, unfocused) << widget->objectName().toStdString();
        }
        modes->helpView->setFocus();

        // Enter with the focus on the text is OK.
        QTest::keyClick(modes->helpView, Qt::Key_Return);
        flushDeletes();
        EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    }
}

TEST_F(ModeDialogsTest, OkWithoutChoosingStartsOwnStatements) {
    ModeDialog* modes = program->showModeDialog(false);
    modes->okButton->click();
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    EXPECT_EQ(program->session.state().programMode, Mode::OwnStatements);
    MainWindow* main = program->mainWindow();
    EXPECT_TRUE(main->isVisible());
    // In own-statements mode the test and question-order menus are hidden.
    EXPECT_FALSE(main->testMenu->menuAction()->isVisible());
    EXPECT_FALSE(main->questionOrderMenu->menuAction()->isVisible());
    EXPECT_TRUE(main->afterCorrectShowAction->isChecked());
    EXPECT_TRUE(program->exerciseWindow()->questionView->toPlainText().isEmpty());
}

TEST_F(ModeDialogsTest, EachModeButtonStartsItsMode) {
    // Each pass reopens the dialog. The option index equals the Mode's integer value, which the
    // int casts compare. Index 1 is left out because it opens the category dialog instead.
    for (int mode : {2, 3, 0}) {
        SCOPED_TRACE(mode);
        ModeDialog* modes = program->showModeDialog(false);
        modes->modeOptions[mode]->click();
        EXPECT_EQ(int(modes->chosenMode()), mode);
        modes->okButton->click();
        flushDeletes();
        EXPECT_EQ(int(program->session.state().programMode), mode);
        EXPECT_TRUE(visibleDialogs<CategoryDialog>().empty());
    }
}

TEST_F(ModeDialogsTest, CategoryDialogPassesTheTickedCategories) {
    struct Case {
        const char* name;
        std::vector<int> clicks;
        const char* categories;
        int count;
    };
    // Box 7 is "All questions". In "all but where" it ticks all seven boxes and box 2 then unticks
    // WHERE, so 56 questions become 44. The single-category case is expected with a leading
    // semicolon.
    const std::vector<Case> cases = {
        {"update only", {6}, ";6", 4},
        {"all questions", {7}, "0;1;2;3;4;5;6", 56},
        {"all but where", {7, 2}, "0;1;3;4;5;6", 44},
        {"select and joins", {0, 4}, "0;4", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CategoryDialog* categories = openCategories(false);
        ASSERT_NE(categories, nullptr);
        for (int box : c.clicks) categories->categoryBoxes[box]->click();
        categories->okButton->click();
        flushDeletes();
        EXPECT_TRUE(visibleDialogs<CategoryDialog>().empty());
        EXPECT_EQ(program->session.state().programMode, Mode::PractiseQuestions);
        EXPECT_EQ(program->session.state().questions.chosenCategories,
                  QString::fromLatin1(c.categories));
        EXPECT_EQ(program->session.state().questions.questionCount, c.count);
        // Every accepted choice restarts at position 0 with sequential order checked.
        EXPECT_EQ(program->session.state().questionPosition, 0);
        EXPECT_TRUE(program->mainWindow()->sequenceOrderAction->isChecked());
    }
    // No error box appears for any non-empty choice.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ModeDialogsTest, CategoryDialogLooksAsItShould) {
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->windowTitle(), QStringLiteral("Brenval's SQL - Options"));
    EXPECT_EQ(categories->headingLabel->text(),
              QStringLiteral("Choose what  kinds of questions you want"));
    const QStringList captions = {"1. SELECT", "2. ORDER BY",        "3. WHERE",  "4.FUNCTIONS",
                                  "5. JOINS",  "6. INSERT / DELETE", "7. UPDATE", "All questions"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(categories->categoryBoxes[i]->text(), captions[i]);
        EXPECT_FALSE(categories->categoryBoxes[i]->isChecked());
    }
    EXPECT_EQ(categories->okButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(categories->backButton->text(), QStringLiteral("BACK"));

    // Unticking "All questions" leaves the other boxes as they are.
    categories->categoryBoxes[7]->click();
    categories->categoryBoxes[7]->click();
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(categories->categoryBoxes[i]->isChecked());
    EXPECT_FALSE(categories->categoryBoxes[7]->isChecked());
}

TEST_F(ModeDialogsTest, NoCategoryIsRefused) {
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    categories->categoryBoxes[7]->click();
    // After "All questions" ticked all seven, clicking each one unticks it, so no category is
    // chosen.
    for (int i = 0; i < 7; ++i) categories->categoryBoxes[i]->click();
    categories->okButton->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("You must choose questions!"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::None);
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::Ok);
    flushDeletes();
    // The refused dialog stays open as the same object, and no exercise window is loaded.
    EXPECT_EQ(theVisibleDialog<CategoryDialog>(), categories);
    EXPECT_EQ(program->loadedExerciseWindow(), nullptr);
}

TEST_F(ModeDialogsTest, ChangingTheModeFromTheMenuExcludesTheTest) {
    // The set runs in TestYourself, which the menu dialog must leave alone if it is closed.
    program->startProgram(Mode::TestYourself, {});
    MainWindow* main = program->mainWindow();
    const int position = program->session.state().questionPosition;

    main->changeModeAction->trigger();
    ModeDialog* modes = theVisibleDialog<ModeDialog>();
    ASSERT_NE(modes, nullptr);
    EXPECT_TRUE(modes->isModal());
    // From the menu the test option is disabled. The first option is checked, not the running
    // mode.
    EXPECT_FALSE(modes->modeOptions[3]->isEnabled());
    EXPECT_TRUE(modes->modeOptions[0]->isChecked());

    modes->modeOptions[1]->click();
    modes->okButton->click();
    flushDeletes();
    CategoryDialog* categories = theVisibleDialog<CategoryDialog>();
    ASSERT_NE(categories, nullptr);
    EXPECT_TRUE(categories->isModal());
    // The ticked box is discarded by BACK; the fresh mode dialog starts from own statements.
    categories->categoryBoxes[3]->click();
    categories->backButton->click();
    flushDeletes();

    // BACK gives a fresh mode dialog, still over the running set: the test stays excluded.
    EXPECT_TRUE(visibleDialogs<CategoryDialog>().empty());
    ModeDialog* fresh = theVisibleDialog<ModeDialog>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->modeOptions[3]->isEnabled());
    EXPECT_TRUE(fresh->isModal());
    EXPECT_TRUE(fresh->modeOptions[0]->isChecked());
    EXPECT_EQ(fresh->chosenMode(), Mode::OwnStatements);

    // And so on, however often BACK is pressed.
    fresh->modeOptions[1]->click();
    fresh->okButton->click();
    flushDeletes();
    categories = theVisibleDialog<CategoryDialog>();
    ASSERT_NE(categories, nullptr);
    categories->backButton->click();
    flushDeletes();
    fresh = theVisibleDialog<ModeDialog>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->modeOptions[3]->isEnabled());

    // Closing it leaves the running set as it was.
    fresh->close();
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    EXPECT_TRUE(main->isVisible());
    // Closing without OK keeps the mode, the position and the 14 questions as they were.
    EXPECT_EQ(program->session.state().programMode, Mode::TestYourself);
    EXPECT_EQ(program->session.state().questionPosition, position);
    EXPECT_EQ(program->session.state().questions.questionCount, 14);
}

// At start BACK restores a non-modal dialog whose test option is enabled, and choosing it starts
// Mode::Test.
TEST_F(ModeDialogsTest, BackAtStartOffersTheTestAgain) {
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    categories->backButton->click();
    flushDeletes();
    ModeDialog* fresh = theVisibleDialog<ModeDialog>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->modeOptions[3]->isEnabled());
    EXPECT_FALSE(fresh->isModal());
    fresh->modeOptions[3]->click();
    fresh->okButton->click();
    flushDeletes();
    EXPECT_EQ(program->session.state().programMode, Mode::Test);
}

TEST_F(ModeDialogsTest, ClosingTheDialogsAtStartEndsTheProgram) {
    ModeDialog* modes = program->showModeDialog(false);
    // Closing at start is expected to make runUntilQuitOr return 0 within 5 seconds, with no
    // exercise window left.
    EXPECT_EQ(runUntilQuitOr(5000, [&] { modes->close(); }), 0);
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    EXPECT_EQ(program->loadedExerciseWindow(), nullptr);

    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    // The category dialog reached at start is non-modal, and closing it likewise ends the program.
    EXPECT_FALSE(categories->isModal());
    EXPECT_EQ(runUntilQuitOr(5000, [&] { categories->close(); }), 0);
    EXPECT_EQ(program->loadedExerciseWindow(), nullptr);
}

TEST_F(ModeDialogsTest, ClosingTheDialogsFromTheMenuKeepsTheProgram) {
    program->startProgram(Mode::OwnStatements, {});
    program->mainWindow()->changeModeAction->trigger();
    ModeDialog* modes = theVisibleDialog<ModeDialog>();
    ASSERT_NE(modes, nullptr);
    // Here runUntilQuitOr is expected to return 1 after 300 ms, while the main window stays
    // visible.
    EXPECT_EQ(runUntilQuitOr(300, [&] { modes->close(); }), 1);
    EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    EXPECT_TRUE(program->mainWindow()->isVisible());
}

TEST_F(ModeDialogsTest, EscapeDoesNotCloseTheDialogs) {
    ModeDialog* modes = program->showModeDialog(false);
    // Escape is sent to each dialog in turn; both must stay visible afterwards.
    QTest::keyClick(modes, Qt::Key_Escape);
    EXPECT_TRUE(modes->isVisible());
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    QTest::keyClick(categories, Qt::Key_Escape);
    EXPECT_TRUE(categories->isVisible());
}

}  // namespace
}  // namespace bsql
