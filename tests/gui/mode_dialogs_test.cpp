#include "startup/mode_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "program.h"
#include "program_fixture.h"
#include "startup/startup.h"
#include "test_support.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

template <class Dialog>
std::vector<Dialog*> visibleDialogs() {
    std::vector<Dialog*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) found.push_back(d);
    return found;
}

template <class Dialog>
Dialog* theVisibleDialog() {
    const std::vector<Dialog*> found = visibleDialogs<Dialog>();
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : found.front();
}

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ModeDialogsTest : public testing::ProgramFixture {
protected:
    ModeDialogsTest() : ProgramFixture(7) {}

    void TearDown() override {
        program.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmStartUp1*>(w) || qobject_cast<frmStartUp2*>(w)) delete w;
        flushDeletes();
    }

    // The category dialog, reached from the mode dialog by the practice option.
    frmStartUp2* openCategories(bool fromMenu) {
        frmStartUp1* modes = program->showModeDialog(fromMenu);
        modes->Option1[1]->click();
        modes->Command1->click();
        flushDeletes();
        return theVisibleDialog<frmStartUp2>();
    }
};

TEST_F(ModeDialogsTest, ModeDialogOffersTheFourModes) {
    frmStartUp1* modes = program->showModeDialog(false);
    EXPECT_EQ(modes->windowTitle(), QStringLiteral("Brenval's SQL - Options"));
    EXPECT_FALSE(modes->isModal());
    const QStringList captions = {"Practice own SQL statements",
                                  "Practice using the test questions",
                                  "Test yourself using the test questions", "Do the test"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(modes->Option1[i]->text(), captions[i]);
        EXPECT_EQ(modes->Option1[i]->isChecked(), i == 0);
        EXPECT_TRUE(modes->Option1[i]->isEnabled());
    }
    EXPECT_EQ(modes->Command1->text(), QStringLiteral("OK"));

    const QStringList lines = modes->Text1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0], QStringLiteral("Brenval's SQL is a tool for learning SQL. There "));
    EXPECT_EQ(lines[10], QStringLiteral("test. If you choose this you will se anothor "));
    EXPECT_EQ(lines[22], QString());
    EXPECT_EQ(lines[23], QStringLiteral(" "));
    EXPECT_EQ(lines[25], QStringLiteral("can be opened using Microsoft Access."));
    EXPECT_TRUE(frmStartUp1::helpText().endsWith(QStringLiteral("Access.\r\n")));
    EXPECT_EQ(frmStartUp1::helpText().count(QStringLiteral("\r\n")), 26);
    EXPECT_TRUE(modes->Text1->isReadOnly());

    // The text can be read but the keyboard stays with OK.
    modes->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(modes));
    modes->Text1->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), modes->Command1);
}

TEST_F(ModeDialogsTest, OkWithoutChoosingStartsOwnStatements) {
    frmStartUp1* modes = program->showModeDialog(false);
    modes->Command1->click();
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<frmStartUp1>().empty());
    EXPECT_EQ(program->state.ProgramMode, 0);
    MDIForm1* main = program->mainWindow();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->menu4->menuAction()->isVisible());
    EXPECT_FALSE(main->menu2b->menuAction()->isVisible());
    EXPECT_TRUE(main->menu2cc->isChecked());
    EXPECT_TRUE(program->exerciseWindow()->lstFraga->toPlainText().isEmpty());
}

TEST_F(ModeDialogsTest, EachModeButtonStartsItsMode) {
    for (int mode : {2, 3, 0}) {
        SCOPED_TRACE(mode);
        frmStartUp1* modes = program->showModeDialog(false);
        modes->Option1[mode]->click();
        EXPECT_EQ(modes->chosenMode(), mode);
        modes->Command1->click();
        flushDeletes();
        EXPECT_EQ(program->state.ProgramMode, mode);
        EXPECT_TRUE(visibleDialogs<frmStartUp2>().empty());
    }
}

TEST_F(ModeDialogsTest, CategoryDialogPassesTheTickedCategories) {
    struct Case {
        const char* name;
        std::vector<int> clicks;
        const char* categories;
        int count;
    };
    const std::vector<Case> cases = {
        {"update only", {6}, ";6", 4},
        {"all questions", {7}, "0;1;2;3;4;5;6", 56},
        {"all but where", {7, 2}, "0;1;3;4;5;6", 44},
        {"select and joins", {0, 4}, "0;4", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmStartUp2* categories = openCategories(false);
        ASSERT_NE(categories, nullptr);
        for (int box : c.clicks) categories->Check1[box]->click();
        categories->Command1->click();
        flushDeletes();
        EXPECT_TRUE(visibleDialogs<frmStartUp2>().empty());
        EXPECT_EQ(program->state.ProgramMode, 1);
        EXPECT_EQ(program->state.questions.ChosenCategories, QString::fromLatin1(c.categories));
        EXPECT_EQ(program->state.questions.QuestionCount, c.count);
        EXPECT_EQ(program->state.QuestionPosition, 0);
        EXPECT_TRUE(program->mainWindow()->menu2bb->isChecked());
    }
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ModeDialogsTest, CategoryDialogLooksAsItShould) {
    frmStartUp2* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->windowTitle(), QStringLiteral("Brenval's SQL - Options"));
    EXPECT_EQ(categories->Label1->text(),
              QStringLiteral("Choose what  kinds of questions you want"));
    const QStringList captions = {"1. SELECT", "2. ORDER BY",        "3. WHERE",  "4.FUNCTIONS",
                                  "5. JOINS",  "6. INSERT / DELETE", "7. UPDATE", "All questions"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(categories->Check1[i]->text(), captions[i]);
        EXPECT_FALSE(categories->Check1[i]->isChecked());
    }
    EXPECT_EQ(categories->Command1->text(), QStringLiteral("OK"));
    EXPECT_EQ(categories->Command2->text(), QStringLiteral("BACK"));

    // Unticking "All questions" leaves the other boxes as they are.
    categories->Check1[7]->click();
    categories->Check1[7]->click();
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(categories->Check1[i]->isChecked());
    EXPECT_FALSE(categories->Check1[7]->isChecked());
}

TEST_F(ModeDialogsTest, NoCategoryIsRefused) {
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    frmStartUp2* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    categories->Check1[7]->click();
    for (int i = 0; i < 7; ++i) categories->Check1[i]->click();
    categories->Command1->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("You must choose questions!"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::None);
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::Ok);
    flushDeletes();
    EXPECT_EQ(theVisibleDialog<frmStartUp2>(), categories);
    EXPECT_EQ(program->loadedExerciseWindow(), nullptr);
}

TEST_F(ModeDialogsTest, ChangingTheModeFromTheMenuExcludesTheTest) {
    program->StartProgram(2, {});
    MDIForm1* main = program->mainWindow();
    const int position = program->state.QuestionPosition;

    main->menu2d->trigger();
    frmStartUp1* modes = theVisibleDialog<frmStartUp1>();
    ASSERT_NE(modes, nullptr);
    EXPECT_TRUE(modes->isModal());
    EXPECT_FALSE(modes->Option1[3]->isEnabled());
    EXPECT_TRUE(modes->Option1[0]->isChecked());

    modes->Option1[1]->click();
    modes->Command1->click();
    flushDeletes();
    frmStartUp2* categories = theVisibleDialog<frmStartUp2>();
    ASSERT_NE(categories, nullptr);
    EXPECT_TRUE(categories->isModal());
    categories->Check1[3]->click();
    categories->Command2->click();
    flushDeletes();

    // BACK gives a fresh mode dialog, in which the test can be chosen again.
    EXPECT_TRUE(visibleDialogs<frmStartUp2>().empty());
    frmStartUp1* fresh = theVisibleDialog<frmStartUp1>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Option1[3]->isEnabled());
    EXPECT_TRUE(fresh->Option1[0]->isChecked());
    EXPECT_EQ(fresh->chosenMode(), 0);

    // Closing it leaves the running set as it was.
    fresh->close();
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<frmStartUp1>().empty());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(program->state.ProgramMode, 2);
    EXPECT_EQ(program->state.QuestionPosition, position);
    EXPECT_EQ(program->state.questions.QuestionCount, 14);
}

// Runs the application's event loop until it quits by itself (0) or the time is up (1).
int runUntilQuitOr(int milliseconds, const std::function<void()>& action) {
    QTimer::singleShot(0, qApp, action);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    limit.start(milliseconds);
    return QApplication::exec();
}

TEST_F(ModeDialogsTest, ClosingTheDialogsAtStartEndsTheProgram) {
    frmStartUp1* modes = program->showModeDialog(false);
    EXPECT_EQ(runUntilQuitOr(5000, [&] { modes->close(); }), 0);
    flushDeletes();
    EXPECT_TRUE(visibleDialogs<frmStartUp1>().empty());
    EXPECT_EQ(program->loadedExerciseWindow(), nullptr);

    frmStartUp2* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    EXPECT_FALSE(categories->isModal());
    EXPECT_EQ(runUntilQuitOr(5000, [&] { categories->close(); }), 0);
    EXPECT_EQ(program->loadedExerciseWindow(), nullptr);
}

TEST_F(ModeDialogsTest, ClosingTheDialogsFromTheMenuKeepsTheProgram) {
    program->StartProgram(0, {});
    program->mainWindow()->menu2d->trigger();
    frmStartUp1* modes = theVisibleDialog<frmStartUp1>();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(runUntilQuitOr(300, [&] { modes->close(); }), 1);
    EXPECT_TRUE(visibleDialogs<frmStartUp1>().empty());
    EXPECT_TRUE(program->mainWindow()->isVisible());
}

TEST_F(ModeDialogsTest, EscapeDoesNotCloseTheDialogs) {
    frmStartUp1* modes = program->showModeDialog(false);
    QTest::keyClick(modes, Qt::Key_Escape);
    EXPECT_TRUE(modes->isVisible());
    frmStartUp2* categories = openCategories(false);
    ASSERT_NE(categories, nullptr);
    QTest::keyClick(categories, Qt::Key_Escape);
    EXPECT_TRUE(categories->isVisible());
}

}  // namespace
}  // namespace bsql
