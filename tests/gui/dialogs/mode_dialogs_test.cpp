/*
 * Drives the mode dialog and the category dialog of a started program through clicks and keys, and
 * checks which mode, categories and question order reach the session state. Each test gets a
 * program from ProgramFixture. The tests contrast a mode dialog shown at start with one opened
 * over a running set, which differ in modality, in having Cancel, in whether "Do the test" is
 * enabled and in whether closing ends the program. Both dialogs are top-level widgets, so the
 * helpers find them through QApplication's list. flushDeletes runs after each OK, BACK or close so
 * that a dialog already done with is not found again.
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
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "dialogs/category_dialog.h"
#include "dialogs/mode_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "program/desktop_program.h"
#include "program_fixture.h"
#include "startup/startup.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::runUntilQuitOr;
using testing::ScriptedPrompts;

// Collects each visible top-level widget of type Dialog; qobject_cast skips widgets of other types
// and the visibility check leaves out dialogs that are closed but not yet deleted.
template <class Dialog>
std::vector<Dialog*> visibleDialogs() {
    std::vector<Dialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) found.push_back(d);
    return found;
}

// Expects exactly one visible Dialog and records a failure otherwise, yet still returns the first
// found, or null when there is none, so callers follow it with ASSERT_NE.
template <class Dialog>
Dialog* theVisibleDialog() {
    const std::vector<Dialog*> found = visibleDialogs<Dialog>();
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : found.front();
}

// Delivers pending DeferredDelete events at once, so dialogs handed to deleteLater go away without
// running an event loop.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ModeDialogsTest : public testing::ProgramFixture {
protected:
    ModeDialogsTest() : ProgramFixture(7) {}

    // Resets the program first, then deletes any mode or category dialog still among the top-level
    // widgets and flushes deferred deletions, so no dialog reaches the next test.
    void TearDown() override {
        program.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ModeDialog*>(w) || qobject_cast<CategoryDialog*>(w)) delete w;
        flushDeletes();
    }

    // The category dialog, reached from the mode dialog by the practice option.
    CategoryDialog* openCategories(bool fromMenu) {
        ModeDialog* modes = showModeDialog(fromMenu);
        // Option 1, "Practice using the test questions", leads on to the category dialog, while
        // options 0, 2 and 3 start their mode at once; the flush removes the mode dialog so that
        // exactly one category dialog is expected.
        ui::modeOption(modes, 1)->click();
        ui::okButton(modes)->click();
        flushDeletes();
        return theVisibleDialog<CategoryDialog>();
    }
};

TEST_F(ModeDialogsTest, ModeDialogOffersTheFourModes) {
    ModeDialog* modes = showModeDialog(false);
    EXPECT_EQ(modes->windowTitle(), QStringLiteral("Brenval's SQL - Options"));
    EXPECT_FALSE(modes->isModal());
    const QStringList captions = {"Practice own SQL statements",
                                  "Practice using the test questions",
                                  "Test yourself using the test questions", "Do the test"};
    // Option i stands for Mode value i, and only option 0 starts checked.
    for (int i = 0; i < 4; ++i) {
        // remove('&') strips the access key marker that each caption carries.
        EXPECT_EQ(ui::modeOption(modes, i)->text().remove(QLatin1Char('&')), captions[i]);
        EXPECT_EQ(ui::modeOption(modes, i)->isChecked(), i == 0);
        EXPECT_TRUE(ui::modeOption(modes, i)->isEnabled());
    }
    EXPECT_EQ(ui::okButton(modes)->text(), QStringLiteral("OK"));

    const QStringList lines = ui::helpView(modes)->toPlainText().split(QLatin1Char('\n'));
    // The view holds 27 lines; helpText has 27 CRLF breaks, the last one after "shell.", and the
    // view shows no empty line after it.
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines[0], QStringLiteral("Brenval's SQL is a tool for learning SQL. There "));
    EXPECT_EQ(lines[10], QStringLiteral("test. If you choose this you will se anothor "));
    EXPECT_EQ(lines[22], QString());
    EXPECT_EQ(lines[23], QStringLiteral(" "));
    // The database named is the working copy the statements run on, an SQLite file.
    EXPECT_EQ(lines[24], QStringLiteral("The database used is called taxreg001.mdb and "));
    EXPECT_EQ(lines[25], QStringLiteral("can be opened using any SQLite tool, for "));
    EXPECT_EQ(lines[26], QStringLiteral("example the sqlite3 shell."));
    // The help must name the file kWorkingFileName holds, so the text keeps to that name.
    EXPECT_TRUE(lines[24].contains(kWorkingFileName));
    EXPECT_TRUE(ModeDialog::helpText().endsWith(QStringLiteral("shell.\r\n")));
    EXPECT_EQ(ModeDialog::helpText().count(QStringLiteral("\r\n")), 27);
    EXPECT_TRUE(ui::helpView(modes)->isReadOnly());
}

TEST_F(ModeDialogsTest, TabRunsThroughTheOptionsTheHelpTextAndOkWithAVisibleFocus) {
    // Runs once at start and once over a running set, which startProgram(OwnStatements) creates
    // before the dialog opens; only the second pass meets Cancel in the tab chain.
    for (bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "from the menu" : "at start");
        if (fromMenu) program->mainWindow()->startProgram(Mode::OwnStatements, {});
        ModeDialog* modes = showModeDialog(fromMenu);
        // Focus and key clicks reach only an active window, so the test waits for activation; the
        // focus starts on OK.
        modes->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(modes));
        ASSERT_EQ(QApplication::focusWidget(), ui::okButton(modes));

        // The checked option stands for the group; the arrows move among the options. Over a
        // running set Cancel follows OK.
        QTest::keyClick(ui::okButton(modes), Qt::Key_Tab);
        if (fromMenu) {
            EXPECT_EQ(QApplication::focusWidget(), ui::cancelButton(modes));
            QTest::keyClick(ui::cancelButton(modes), Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), ui::modeOption(modes, 0));
        // Down moves both the focus and the check to option 1, so chosenMode follows the arrows
        // without a click; Up returns to OwnStatements.
        QTest::keyClick(ui::modeOption(modes, 0), Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), ui::modeOption(modes, 1));
        EXPECT_EQ(modes->chosenMode(), Mode::PractiseQuestions);
        QTest::keyClick(ui::modeOption(modes, 1), Qt::Key_Up);
        EXPECT_EQ(modes->chosenMode(), Mode::OwnStatements);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ui::helpView(modes));
        QTest::keyClick(ui::helpView(modes), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ui::okButton(modes));
        // Backtab from OK goes back to the help view, running the chain the other way.
        QTest::keyClick(ui::okButton(modes), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), ui::helpView(modes));

        // The help text scrolls from the keyboard but takes no typing.
        const QString help = ui::helpView(modes)->toPlainText();
        // Shrinking the help view to 80 pixels high gives the scroll bar a range, so PageDown can
        // be seen to move it.
        ui::helpView(modes)->resize(ui::helpView(modes)->width(), 80);
        QScrollBar* bar = ui::helpView(modes)->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(0);
        QTest::keyClick(ui::helpView(modes), Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0);
        // Typed letters must neither change the text nor select any of it.
        QTest::keyClicks(ui::helpView(modes), QStringLiteral("typed"));
        EXPECT_EQ(ui::helpView(modes)->toPlainText(), help);
        EXPECT_FALSE(ui::helpView(modes)->textCursor().hasSelection());

        // The focus shows: the button and the text look different with the focus than without.
        for (QWidget* widget : {static_cast<QWidget*>(ui::okButton(modes)),
                                static_cast<QWidget*>(ui::helpView(modes))}) {
            // The grab covers the widget plus 4 pixels on each side to take in a focus frame drawn
            // just outside it; moving the focus to option 0 gives the image without focus.
            const QRect around = widget->geometry().adjusted(-4, -4, 4, 4);
            widget->setFocus();
            const QImage focused = modes->grab(around).toImage();
            ui::modeOption(modes, 0)->setFocus();
            const QImage unfocused = modes->grab(around).toImage();
            EXPECT_NE(focused, unfocused) << widget->objectName().toStdString();
        }
        ui::helpView(modes)->setFocus();

        // Enter with the focus on the text is OK.
        QTest::keyClick(ui::helpView(modes), Qt::Key_Return);
        flushDeletes();
        EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    }
}

TEST_F(ModeDialogsTest, OkWithoutChoosingStartsOwnStatements) {
    ModeDialog* modes = showModeDialog(false);
    // No option is touched, so OK takes the default option 0: OwnStatements, with the test and
    // question order menus hidden and an empty question view.
    ui::okButton(modes)->click();
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    EXPECT_EQ(program->session.state().programMode, Mode::OwnStatements);
    MainWindow* main = program->mainWindow();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(ui::testMenu(main)->menuAction()->isVisible());
    EXPECT_FALSE(ui::questionOrderMenu(main)->menuAction()->isVisible());
    EXPECT_TRUE(ui::afterCorrectShowAction(main)->isChecked());
    EXPECT_TRUE(ui::questionView(program->mainWindow()->exerciseWindow())->toPlainText().isEmpty());
}

TEST_F(ModeDialogsTest, EachModeButtonStartsItsMode) {
    // Each pass opens a new dialog; option 1 is left out because it leads to the category dialog,
    // and casting chosenMode to int checks that option index and Mode value agree.
    for (int mode : {2, 3, 0}) {
        SCOPED_TRACE(mode);
        ModeDialog* modes = showModeDialog(false);
        ui::modeOption(modes, mode)->click();
        EXPECT_EQ(int(modes->chosenMode()), mode);
        ui::okButton(modes)->click();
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
    // The expected strings join the ticked indices with ";" and start with ";" whenever category 0
    // is not among them, so {0,4} gives "0;4" but {6} gives ";6". Box 7 ticks all seven and a
    // later click on 2 unticks WHERE, so 56 questions fall to 44, leaving 12 for WHERE.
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
        for (int box : c.clicks) ui::categoryBox(categories, box)->click();
        ui::okButton(categories)->click();
        flushDeletes();
        EXPECT_TRUE(visibleDialogs<CategoryDialog>().empty());
        EXPECT_EQ(program->session.state().programMode, Mode::PractiseQuestions);
        EXPECT_EQ(program->session.state().questions.chosenCategories,
                  QString::fromLatin1(c.categories));
        EXPECT_EQ(program->session.state().questions.questionCount, c.count);
        // Each case starts at the first question in sequence order, and no case may show a prompt.
        EXPECT_EQ(program->session.state().questionPosition, 0);
        EXPECT_TRUE(ui::sequenceOrderAction(program->mainWindow())->isChecked());
    }
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ModeDialogsTest, CategoryDialogLooksAsItShould) {
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->windowTitle(), QStringLiteral("Brenval's SQL - Options"));
    EXPECT_EQ(ui::headingLabel(categories)->text(),
              QStringLiteral("Choose what  kinds of questions you want"));
    const QStringList captions = {"1. SELECT", "2. ORDER BY",        "3. WHERE",  "4.FUNCTIONS",
                                  "5. JOINS",  "6. INSERT / DELETE", "7. UPDATE", "All questions"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ui::categoryBox(categories, i)->text().remove(QLatin1Char('&')), captions[i]);
        EXPECT_FALSE(ui::categoryBox(categories, i)->isChecked());
    }
    EXPECT_EQ(ui::okButton(categories)->text(), QStringLiteral("OK"));
    EXPECT_EQ(ui::backButton(categories)->text().remove(QLatin1Char('&')), QStringLiteral("BACK"));

    // Unticking "All questions" leaves the other boxes as they are.
    ui::categoryBox(categories, 7)->click();
    ui::categoryBox(categories, 7)->click();
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(ui::categoryBox(categories, i)->isChecked());
    EXPECT_FALSE(ui::categoryBox(categories, 7)->isChecked());
}

// The line "The school's questions" is there only when the machine names a school's questions;
// it takes them alone or beside the ticked categories, which hold the school's questions of
// their codes too.
TEST_F(ModeDialogsTest, CategoryDialogOffersTheSchoolsQuestions) {
    // Before the state holds any school's questions the line is hidden.
    CategoryDialog* without = openCategories(false);
    ASSERT_NE(without, nullptr);
    EXPECT_TRUE(ui::schoolQuestionsBox(without)->isHidden());
    // "All questions" leaves the hidden line as it is.
    ui::categoryBox(without, 7)->click();
    ui::okButton(without)->click();
    flushDeletes();
    EXPECT_EQ(program->session.state().questions.chosenCategories, QStringLiteral("0;1;2;3;4;5;6"));

    // Two of the school's questions, of the categories 2 (WHERE) and 0 (SELECT).
    program->session.stateForTests().schoolQuestions = {
        QString::fromUtf8("2::2::Fetch the person with id 3!::SELECT::\xc2\xa7tblPerson.PId\xc2\xbd"
                          "\xc2\xa7tblPerson.FName::FROM::tblPerson::1a\xc2\xbdtblPerson.PId=3::-"),
        QString::fromUtf8("0::1::Fetch the tax rates!::SELECT::\xc2\xa7tblTaxArea.Tax::FROM::"
                          "tblTaxArea::-::-"),
    };
    // The school's questions follow the 56 built-in ones, at 56 and 57. Alone they give ";S" and
    // 2; beside UPDATE (52 to 55) they make 6, from 52 to 57; WHERE takes its 12 plus the school's
    // category-2 question at 56, 13 in all; "All questions" adds "S" and reaches 58, from 0 to 57.
    struct Case {
        const char* name;
        bool fromMenu;
        std::vector<int> clicks;  // 8 is the school's line
        const char* categories;
        std::vector<int> firstAndLast;
        int count;
    };
    const std::vector<Case> cases = {
        {"the school's alone", false, {8}, ";S", {56, 57}, 2},
        {"the school's alone, from the menu", true, {8}, ";S", {56, 57}, 2},
        {"beside update", false, {6, 8}, ";6;S", {52, 57}, 6},
        {"where holds one of them", false, {2}, ";2", {16, 56}, 13},
        {"all questions tick the line too", true, {7}, "0;1;2;3;4;5;6;S", {0, 57}, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CategoryDialog* categories = openCategories(c.fromMenu);
        ASSERT_NE(categories, nullptr);
        QCheckBox* school = ui::schoolQuestionsBox(categories);
        // isVisibleTo asks whether the box would show with the dialog, whatever the dialog's own
        // state on screen.
        EXPECT_TRUE(school->isVisibleTo(categories));
        EXPECT_EQ(school->text().remove(QLatin1Char('&')),
                  QStringLiteral("The school's questions"));
        EXPECT_FALSE(school->isChecked());
        for (int box : c.clicks) (box == 8 ? school : ui::categoryBox(categories, box))->click();
        ui::okButton(categories)->click();
        flushDeletes();
        const SessionState& state = program->session.state();
        EXPECT_EQ(state.questions.chosenCategories, QString::fromLatin1(c.categories));
        ASSERT_EQ(state.questions.questionCount, c.count);
        // questionOrder holds indices into the built-in questions followed by the school's; its
        // first and last entries show where the chosen ones begin and end.
        EXPECT_EQ(state.questions.questionOrder[0], c.firstAndLast[0]);
        EXPECT_EQ(state.questions.questionOrder[c.count - 1], c.firstAndLast[1]);
    }

    // BACK gives a mode dialog that offers the line again.
    CategoryDialog* first = openCategories(false);
    ASSERT_NE(first, nullptr);
    ui::backButton(first)->click();
    flushDeletes();
    ModeDialog* again = theVisibleDialog<ModeDialog>();
    ASSERT_NE(again, nullptr);
    ui::modeOption(again, 1)->click();
    ui::okButton(again)->click();
    flushDeletes();
    CategoryDialog* second = theVisibleDialog<CategoryDialog>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(ui::schoolQuestionsBox(second)->isVisibleTo(second));

    // Its access key is its own and ticks it.
    second->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second));
    const QKeySequence key = QKeySequence::mnemonic(ui::schoolQuestionsBox(second)->text());
    ASSERT_FALSE(key.isEmpty());
    QSet<int> others;
    for (int i = 0; i < 8; ++i)
        others.insert(QKeySequence::mnemonic(ui::categoryBox(second, i)->text())[0].toCombined());
    others.insert(QKeySequence::mnemonic(ui::backButton(second)->text())[0].toCombined());
    EXPECT_FALSE(others.contains(key[0].toCombined()));
    QTest::keySequence(QApplication::focusWidget(), key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui::schoolQuestionsBox(second)->isChecked(); }));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ModeDialogsTest, NoCategoryIsRefused) {
    // The single scripted Ok answers the one error prompt that an empty choice raises.
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    // Ticking "All questions" ticks boxes 0 to 6, and clicking each of them again unticks it, so
    // OK finds nothing chosen.
    ui::categoryBox(categories, 7)->click();
    for (int i = 0; i < 7; ++i) ui::categoryBox(categories, i)->click();
    ui::okButton(categories)->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("You must choose questions!"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::None);
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::Ok);
    flushDeletes();
    EXPECT_EQ(theVisibleDialog<CategoryDialog>(), categories);
    // The exercise window is read through loadedMainWindow only when a main window exists; either
    // way none may be loaded.
    EXPECT_EQ((program->loadedMainWindow() ? program->loadedMainWindow()->loadedExerciseWindow()
                                           : nullptr),
              nullptr);
}

TEST_F(ModeDialogsTest, ChangingTheModeFromTheMenuExcludesTheTest) {
    // Starting TestYourself puts the dialogs over a running set: opened from the menu they are
    // modal, option 3 "Do the test" is disabled, and option 0 is checked whatever mode runs.
    program->mainWindow()->startProgram(Mode::TestYourself, {});
    MainWindow* main = program->mainWindow();
    const int position = program->session.state().questionPosition;

    ui::changeModeAction(main)->trigger();
    ModeDialog* modes = theVisibleDialog<ModeDialog>();
    ASSERT_NE(modes, nullptr);
    EXPECT_TRUE(modes->isModal());
    EXPECT_FALSE(ui::modeOption(modes, 3)->isEnabled());
    EXPECT_TRUE(ui::modeOption(modes, 0)->isChecked());

    ui::modeOption(modes, 1)->click();
    ui::okButton(modes)->click();
    flushDeletes();
    CategoryDialog* categories = theVisibleDialog<CategoryDialog>();
    ASSERT_NE(categories, nullptr);
    EXPECT_TRUE(categories->isModal());
    // The box ticked before BACK is not applied: mode and position are still unchanged at the end.
    ui::categoryBox(categories, 3)->click();
    ui::backButton(categories)->click();
    flushDeletes();

    // BACK gives a fresh mode dialog, still over the running set: the test stays excluded.
    EXPECT_TRUE(visibleDialogs<CategoryDialog>().empty());
    ModeDialog* fresh = theVisibleDialog<ModeDialog>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(ui::modeOption(fresh, 3)->isEnabled());
    EXPECT_TRUE(fresh->isModal());
    EXPECT_TRUE(ui::modeOption(fresh, 0)->isChecked());
    EXPECT_EQ(fresh->chosenMode(), Mode::OwnStatements);

    // And so on, however often BACK is pressed.
    ui::modeOption(fresh, 1)->click();
    ui::okButton(fresh)->click();
    flushDeletes();
    categories = theVisibleDialog<CategoryDialog>();
    ASSERT_NE(categories, nullptr);
    ui::backButton(categories)->click();
    flushDeletes();
    fresh = theVisibleDialog<ModeDialog>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(ui::modeOption(fresh, 3)->isEnabled());

    // Closing it leaves the running set as it was.
    fresh->close();
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(program->session.state().programMode, Mode::TestYourself);
    EXPECT_EQ(program->session.state().questionPosition, position);
    EXPECT_EQ(program->session.state().questions.questionCount, 14);
}

TEST_F(ModeDialogsTest, BackAtStartOffersTheTestAgain) {
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    ui::backButton(categories)->click();
    flushDeletes();
    ModeDialog* fresh = theVisibleDialog<ModeDialog>();
    ASSERT_NE(fresh, nullptr);
    // At start BACK gives a non-modal dialog with option 3 enabled, and choosing it starts
    // Mode::Test.
    EXPECT_TRUE(ui::modeOption(fresh, 3)->isEnabled());
    EXPECT_FALSE(fresh->isModal());
    ui::modeOption(fresh, 3)->click();
    ui::okButton(fresh)->click();
    flushDeletes();
    EXPECT_EQ(program->session.state().programMode, Mode::Test);
}

TEST_F(ModeDialogsTest, ClosingTheDialogsAtStartEndsTheProgram) {
    ModeDialog* modes = showModeDialog(false);
    // Closing at start is expected to make runUntilQuitOr return 0, against the 1 expected when
    // the dialog is closed over a running set; no exercise window may have been loaded.
    EXPECT_EQ(runUntilQuitOr(5000, [&] { modes->close(); }), 0);
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    EXPECT_EQ((program->loadedMainWindow() ? program->loadedMainWindow()->loadedExerciseWindow()
                                           : nullptr),
              nullptr);

    // The category dialog at start is non-modal, and closing it has the same result as closing the
    // mode dialog.
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    EXPECT_FALSE(categories->isModal());
    EXPECT_EQ(runUntilQuitOr(5000, [&] { categories->close(); }), 0);
    EXPECT_EQ((program->loadedMainWindow() ? program->loadedMainWindow()->loadedExerciseWindow()
                                           : nullptr),
              nullptr);
}

TEST_F(ModeDialogsTest, ClosingTheDialogsFromTheMenuKeepsTheProgram) {
    program->mainWindow()->startProgram(Mode::OwnStatements, {});
    ui::changeModeAction(program->mainWindow())->trigger();
    ModeDialog* modes = theVisibleDialog<ModeDialog>();
    ASSERT_NE(modes, nullptr);
    // Here the expected result is 1, and the main window stays visible after the close.
    EXPECT_EQ(runUntilQuitOr(300, [&] { modes->close(); }), 1);
    EXPECT_TRUE(visibleDialogs<ModeDialog>().empty());
    EXPECT_TRUE(program->mainWindow()->isVisible());
}

// Over a running set the mode dialog has Cancel, and Esc is Cancel: the set goes on as it was
// and the keyboard is back in the statement box. At start there is no Cancel.
TEST_F(ModeDialogsTest, CancelAndEscLeaveTheModeDialogOverARunningSet) {
    // The dialog shown at start has no child named cancelButton; it stays open for the whole test,
    // so the dialog from the menu is picked out by its parent below.
    EXPECT_EQ(showModeDialog(false)->findChild<QPushButton*>(QStringLiteral("cancelButton")),
              nullptr);
    MainWindow* main = program->mainWindow();
    main->startProgram(Mode::TestYourself, {});
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const int position = program->session.state().questionPosition;
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        ui::changeModeAction(main)->trigger();
        ModeDialog* modes = nullptr;
        // Two mode dialogs are visible, the start one and the one from the menu; only the latter
        // has the main window as parent.
        for (ModeDialog* d : visibleDialogs<ModeDialog>())
            if (d->parentWidget() == main) modes = d;
        ASSERT_NE(modes, nullptr);
        modes->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(modes));
        if (escape)
            QTest::keyClick(modes, Qt::Key_Escape);
        else
            ui::cancelButton(modes)->click();
        flushDeletes();
        // After Cancel or Esc only the start dialog, whose parent is not the main window, may
        // remain.
        for (ModeDialog* d : visibleDialogs<ModeDialog>()) EXPECT_NE(d->parentWidget(), main);
        EXPECT_EQ(program->session.state().programMode, Mode::TestYourself);
        EXPECT_EQ(program->session.state().questionPosition, position);
        QPlainTextEdit* edit = ui::statementEdit(main->loadedExerciseWindow());
        // The focus comes back to the statement box a moment later, so it is waited for up to 2000
        // ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }, 2000));
    }
}

// The mode options and the kinds of questions each have an access key of their own.
TEST_F(ModeDialogsTest, TheOptionsAndTheKindsOfQuestionsHaveAccessKeys) {
    ModeDialog* modes = showModeDialog(false);
    modes->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(modes));
    QSet<int> keys;
    // The options are pressed from 3 down to 0, so the last press leaves OwnStatements chosen; the
    // set must end with four different keys.
    for (int i = 3; i >= 0; --i) {
        const QKeySequence key = QKeySequence::mnemonic(ui::modeOption(modes, i)->text());
        ASSERT_FALSE(key.isEmpty()) << i;
        keys.insert(key[0].toCombined());
        QTest::keySequence(QApplication::focusWidget(), key);
        // The key clicks the option as a press of the mouse would, a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui::modeOption(modes, i)->isChecked(); })) << i;
    }
    EXPECT_EQ(keys.size(), 4);
    EXPECT_EQ(modes->chosenMode(), Mode::OwnStatements);

    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    categories->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(categories));
    keys.clear();
    // Each key ticks its own box among the seven categories; "All questions" and BACK are added
    // unpressed, and nine distinct keys mean none is shared.
    for (int i = 0; i < 7; ++i) {
        const QKeySequence key = QKeySequence::mnemonic(ui::categoryBox(categories, i)->text());
        ASSERT_FALSE(key.isEmpty()) << i;
        keys.insert(key[0].toCombined());
        QTest::keySequence(QApplication::focusWidget(), key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui::categoryBox(categories, i)->isChecked(); }))
            << i;
    }
    keys.insert(QKeySequence::mnemonic(ui::categoryBox(categories, 7)->text())[0].toCombined());
    keys.insert(QKeySequence::mnemonic(ui::backButton(categories)->text())[0].toCombined());
    EXPECT_EQ(keys.size(), 9);
}

TEST_F(ModeDialogsTest, EscapeDoesNotCloseTheDialogs) {
    ModeDialog* modes = showModeDialog(false);
    // At start Esc leaves both dialogs open, unlike over a running set, where Esc cancels the mode
    // dialog.
    QTest::keyClick(modes, Qt::Key_Escape);
    EXPECT_TRUE(modes->isVisible());
    CategoryDialog* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    QTest::keyClick(categories, Qt::Key_Escape);
    EXPECT_TRUE(categories->isVisible());
}

}  // namespace
}  // namespace bsql
