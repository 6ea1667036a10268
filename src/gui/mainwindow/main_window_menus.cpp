// The main window's menus: their items, access keys and shortcuts, and what each runs.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <utility>

#include "answerlog/answer_log.h"
#include "dialogs/mode_dialog.h"
#include "dialogs/save_answers_dialog.h"
#include "exercise/example_window.h"
#include "exercise/exercise_window.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/teacher_commands.h"
#include "questions/question_bank.h"
#include "results/answer_log_window.h"
#include "results/results_window.h"
#include "schema/statement_routing.h"

namespace bsql {

namespace {

// Adds one item to menu and returns it; Qt::Key_unknown means the item gets no shortcut, and any
// other key becomes Ctrl plus that key, so Qt::Key_T gives Ctrl+T. The checkable and checked
// states are always set, so a plain command comes out unchecked and uncheckable.
QAction* addItem(QMenu* menu, const QString& caption, Qt::Key key = Qt::Key_unknown,
                 bool checkable = false, bool checked = false) {
    QAction* item = menu->addAction(caption);
    if (key != Qt::Key_unknown) item->setShortcut(QKeySequence(Qt::CTRL | key));
    item->setCheckable(checkable);
    item->setChecked(checked);
    return item;
}

}  // namespace

// Each item must exist before it is put in a group, given a name or connected, so the steps run in
// this order: build the menus, group the exclusive options, name every object, track focus, and
// only then wire the handlers.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    fileMenu_ = bar->addMenu(tr("&File"));
    // Typing statements starts checked, the only window item marked when the program starts.
    typeStatementsAction_ = addItem(fileMenu_, tr("&Type SQL statements"), Qt::Key_T, true, true);
    showResultsAction_ = addItem(fileMenu_, tr("&See current results"), Qt::Key_R, true);
    updateDatabaseAction_ = addItem(fileMenu_, tr("&Update database"), Qt::Key_U, true);
    fileMenu_->addSeparator();
    exitAction_ = addItem(fileMenu_, tr("E&xit"), Qt::Key_X);

    optionsMenu_ = bar->addMenu(tr("&Options"));
    spellingAction_ =
        addItem(optionsMenu_, tr("Do &not accept spelling mistakes"), Qt::Key_N, true, true);
    questionOrderMenu_ = optionsMenu_->addMenu(tr("Question &order"));
    // Neither order option is checked here, so the question order group shows no mark until
    // something sets one.
    randomOrderAction_ = addItem(questionOrderMenu_, tr("&Random"), Qt::Key_I, true);
    sequenceOrderAction_ = addItem(questionOrderMenu_, tr("&Sequence"), Qt::Key_J, true);
    // The captions that change with the mode start as a set of own statements has them.
    const MenuState captions;
    // A default MenuState supplies the captions that depend on the mode, here for a set of own
    // statements. The items keep their captions until other code changes them.
    afterCorrectMenu_ = optionsMenu_->addMenu(captions.afterCorrectTitle);
    afterCorrectGreenAction_ = addItem(afterCorrectMenu_, tr("Show &green signal, don't clear SQL"),
                                       Qt::Key_unknown, true);
    afterCorrectClearAction_ =
        addItem(afterCorrectMenu_, captions.clearCaption, Qt::Key_unknown, true);
    afterCorrectShowAction_ =
        addItem(afterCorrectMenu_, tr("Show &results, dont clear SQL"), Qt::Key_unknown, true);
    afterCorrectShowClearAction_ =
        addItem(afterCorrectMenu_, captions.showResultsClearCaption, Qt::Key_unknown, true);
    // One option of each group is marked; Qt moves the mark.
    auto group = [this](std::initializer_list<QAction*> items) {
        // A QActionGroup is exclusive by default, so checking one option unchecks the others;
        // parenting the group to the window ties its lifetime to the window.
        auto* options = new QActionGroup(this);
        for (QAction* item : items) options->addAction(item);
        return options;
    };
    // Exit stays outside the group, because it is a command rather than a choice of window.
    windowGroup_ = group({typeStatementsAction_, showResultsAction_, updateDatabaseAction_});
    questionOrderGroup_ = group({randomOrderAction_, sequenceOrderAction_});
    afterCorrectGroup_ = group({afterCorrectGreenAction_, afterCorrectClearAction_,
                                afterCorrectShowAction_, afterCorrectShowClearAction_});
    optionsMenu_->addSeparator();
    changeModeAction_ = addItem(optionsMenu_, tr("Change program &mode"), Qt::Key_M);

    // Moving through the questions without the mouse, as the question scroll bar does.
    questionMenu_ = bar->addMenu(tr("&Question"));
    // With the Ctrl prefix from addItem these are Ctrl+PageDown and Ctrl+PageUp.
    nextQuestionAction_ = addItem(questionMenu_, tr("&Next question"), Qt::Key_PageDown);
    previousQuestionAction_ = addItem(questionMenu_, tr("&Previous question"), Qt::Key_PageUp);
    // The Question menu starts hidden, but its shortcuts still reach their items; the reachable
    // check in the handlers below stops them.
    questionMenu_->menuAction()->setVisible(false);

    helpMenu_ = bar->addMenu(tr("&Help"));
    helpAction_ = addItem(helpMenu_, tr("&Help"), Qt::Key_H);
    homepageAction_ = addItem(helpMenu_, tr("Home&page"), Qt::Key_P);
    referenceAction_ = addItem(helpMenu_, tr("Re&ference"), Qt::Key_F);
    helpMenu_->addSeparator();
    aboutAction_ = addItem(helpMenu_, tr("&About"), Qt::Key_A);

    testMenu_ = bar->addMenu(tr("&Test"));
    // The Test items get no key, so they are reached only through the menu or their access
    // letters.
    endTestAction_ = addItem(testMenu_, tr("&End test"));
    resumeTestAction_ = addItem(testMenu_, tr("&Resume Test"));
    logOutAction_ = addItem(testMenu_, tr("&Log out"));
    examineAnswersAction_ = addItem(testMenu_, tr("E&xamine answers"));
    examineClassAction_ = addItem(testMenu_, tr("Examine &class..."));
    schoolQuestionsAction_ = addItem(testMenu_, tr("School &questions..."));

    // Every menu and item gets a fixed object name, by which it can be looked up with findChild. A
    // new menu or item needs its own row here to be found that way.
    const std::pair<QObject*, const char*> names[] = {
        {fileMenu_, "fileMenu"},
        {typeStatementsAction_, "typeStatementsAction"},
        {showResultsAction_, "showResultsAction"},
        {updateDatabaseAction_, "updateDatabaseAction"},
        {exitAction_, "exitAction"},
        {optionsMenu_, "optionsMenu"},
        {spellingAction_, "spellingAction"},
        {questionOrderMenu_, "questionOrderMenu"},
        {randomOrderAction_, "randomOrderAction"},
        {sequenceOrderAction_, "sequenceOrderAction"},
        {afterCorrectMenu_, "afterCorrectMenu"},
        {afterCorrectGreenAction_, "afterCorrectGreenAction"},
        {afterCorrectClearAction_, "afterCorrectClearAction"},
        {afterCorrectShowAction_, "afterCorrectShowAction"},
        {afterCorrectShowClearAction_, "afterCorrectShowClearAction"},
        {changeModeAction_, "changeModeAction"},
        {questionMenu_, "questionMenu"},
        {nextQuestionAction_, "nextQuestionAction"},
        {previousQuestionAction_, "previousQuestionAction"},
        {helpMenu_, "helpMenu"},
        {helpAction_, "helpAction"},
        {homepageAction_, "homepageAction"},
        {referenceAction_, "referenceAction"},
        {aboutAction_, "aboutAction"},
        {testMenu_, "testMenu"},
        {endTestAction_, "endTestAction"},
        {resumeTestAction_, "resumeTestAction"},
        {logOutAction_, "logOutAction"},
        {examineAnswersAction_, "examineAnswersAction"},
        {examineClassAction_, "examineClassAction"},
        {schoolQuestionsAction_, "schoolQuestionsAction"},
    };
    // The names are ASCII literals, so QLatin1String converts them without any encoding step.
    for (const auto& [object, name] : names) object->setObjectName(QLatin1String(name));

    // The keyboard's place as a menu opens, to give it back when the menu is left with Esc.
    for (QMenu* menu : {fileMenu_, optionsMenu_, questionMenu_, helpMenu_, testMenu_}) {
        // The focus is recorded only when it sits in this window and is not the menu bar or
        // another menu. Opening a menu from the menu bar or from a submenu therefore keeps the
        // widget that was focused before, and focusBeforeMenus_ holds on to it.
        connect(menu, &QMenu::aboutToShow, this, [this] {
            QWidget* now = QApplication::focusWidget();
            if (now && now != menuBar() && !qobject_cast<QMenu*>(now) && now->window() == this)
                focusBeforeMenus_ = now;
        });
    }

    // Pairs each item with the member function it runs; an item left out of this table does
    // nothing when it is triggered.
    const std::pair<QAction*, void (MainWindow::*)()> handlers[] = {
        {typeStatementsAction_, &MainWindow::typeStatements},
        {showResultsAction_, &MainWindow::showResults},
        {updateDatabaseAction_, &MainWindow::updateDatabase},
        {exitAction_, &MainWindow::exitProgram},
        {spellingAction_, &MainWindow::toggleSpelling},
        {randomOrderAction_, &MainWindow::orderRandomly},
        {sequenceOrderAction_, &MainWindow::orderInSequence},
        {afterCorrectGreenAction_, &MainWindow::afterCorrectGreenSignal},
        {afterCorrectClearAction_, &MainWindow::afterCorrectClear},
        {afterCorrectShowAction_, &MainWindow::afterCorrectShowResults},
        {afterCorrectShowClearAction_, &MainWindow::afterCorrectShowResultsAndClear},
        {changeModeAction_, &MainWindow::changeMode},
        {nextQuestionAction_, &MainWindow::goToNextQuestion},
        {previousQuestionAction_, &MainWindow::goToPreviousQuestion},
        {helpAction_, &MainWindow::showHelp},
        {homepageAction_, &MainWindow::openHomepage},
        {referenceAction_, &MainWindow::openReference},
        {aboutAction_, &MainWindow::showAbout},
        {endTestAction_, &MainWindow::endTest},
        {resumeTestAction_, &MainWindow::resumeTest},
        {logOutAction_, &MainWindow::logOut},
        {examineAnswersAction_, &MainWindow::examineAnswers},
        {examineClassAction_, &MainWindow::examineClass},
        {schoolQuestionsAction_, &MainWindow::editSchoolQuestions},
    };
    for (const auto& [item, handler] : handlers) {
        // Structured bindings cannot be captured by a C++17 lambda, so item and handler are copied
        // into named captures. The pointer to member is then called on this.
        connect(item, &QAction::triggered, this, [this, item = item, handler = handler] {
            // A Ctrl key reaches an item even inside a hidden or disabled menu; the menu's
            // state decides, as it does for a mouse.
            if (!reachable(item)) return;
            (this->*handler)();
        });
    }
}

}  // namespace bsql
