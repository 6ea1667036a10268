#include "mainwindow/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>

#include "answerlog/answer_log.h"
#include "dialogs/login_dialog.h"
#include "dialogs/save_answers_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help_window.h"
#include "program.h"
#include "questions/question_bank.h"
#include "results/answer_log_window.h"
#include "results/results_window.h"

namespace bsql {

namespace {

QAction* addItem(QMenu* menu, const QString& caption, Qt::Key key = Qt::Key_unknown,
                 bool checkable = false, bool checked = false) {
    QAction* item = menu->addAction(caption);
    if (key != Qt::Key_unknown) item->setShortcut(QKeySequence(Qt::CTRL | key));
    item->setCheckable(checkable);
    item->setChecked(checked);
    return item;
}

}  // namespace

namespace {
const QString kMainTitle = QStringLiteral("Brenval's SQL (Central Tax Authority)");
}

MainWindow::MainWindow(Program& program, QWidget* parent) : QMainWindow(parent), program_(program) {
    setWindowTitle(kMainTitle);
    setObjectName(QStringLiteral("mainWindow"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    buildMenus();
    // The exercise window's design area (585 x 472) with room for the menu bar and the frame.
    resize(800, 600);
    // The menus' Ctrl keys win over the text boxes' own, as the menu bar promises them.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

HelpWindow* MainWindow::helpWindow() const {
    return help_;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    fileMenu = bar->addMenu(QStringLiteral("&File"));
    typeStatementsAction =
        addItem(fileMenu, QStringLiteral("&Type SQL statements"), Qt::Key_T, true, true);
    showResultsAction = addItem(fileMenu, QStringLiteral("&See current results"), Qt::Key_R, true);
    updateDatabaseAction = addItem(fileMenu, QStringLiteral("&Update database"), Qt::Key_U, true);
    fileMenu->addSeparator();
    exitAction = addItem(fileMenu, QStringLiteral("E&xit"), Qt::Key_X);

    optionsMenu = bar->addMenu(QStringLiteral("&Options"));
    spellingAction = addItem(optionsMenu, QStringLiteral("Do &not accept spelling mistakes"),
                             Qt::Key_N, true, true);
    questionOrderMenu = optionsMenu->addMenu(QStringLiteral("Question order"));
    randomOrderAction = addItem(questionOrderMenu, QStringLiteral("Random"), Qt::Key_I, true);
    sequenceOrderAction = addItem(questionOrderMenu, QStringLiteral("Sequence"), Qt::Key_J, true);
    afterCorrectMenu = optionsMenu->addMenu(QStringLiteral("When correct SQL"));
    afterCorrectGreenAction =
        addItem(afterCorrectMenu, QStringLiteral("Show green signal, don't clear SQL"),
                Qt::Key_unknown, true);
    afterCorrectClearAction =
        addItem(afterCorrectMenu, QStringLiteral("Clear SQL"), Qt::Key_unknown, true);
    afterCorrectShowAction = addItem(
        afterCorrectMenu, QStringLiteral("Show results, dont clear SQL"), Qt::Key_unknown, true);
    afterCorrectShowClearAction =
        addItem(afterCorrectMenu, QStringLiteral("Show results, clear SQL"), Qt::Key_unknown, true);
    optionsMenu->addSeparator();
    changeModeAction = addItem(optionsMenu, QStringLiteral("Change program &mode"), Qt::Key_M);

    helpMenu = bar->addMenu(QStringLiteral("&Help"));
    helpAction = addItem(helpMenu, QStringLiteral("&Help"), Qt::Key_H);
    homepageAction = addItem(helpMenu, QStringLiteral("Home&page"), Qt::Key_P);
    referenceAction = addItem(helpMenu, QStringLiteral("Re&ference"), Qt::Key_F);
    helpMenu->addSeparator();
    aboutAction = addItem(helpMenu, QStringLiteral("&About"), Qt::Key_A);

    testMenu = bar->addMenu(QStringLiteral("Test"));
    endTestAction = addItem(testMenu, QStringLiteral("End test"));
    resumeTestAction = addItem(testMenu, QStringLiteral("Resume Test"));
    logOutAction = addItem(testMenu, QStringLiteral("Log out"));
    examineAnswersAction = addItem(testMenu, QStringLiteral("Examine answers"));

    const std::pair<QObject*, const char*> names[] = {
        {fileMenu, "fileMenu"},
        {typeStatementsAction, "typeStatementsAction"},
        {showResultsAction, "showResultsAction"},
        {updateDatabaseAction, "updateDatabaseAction"},
        {exitAction, "exitAction"},
        {optionsMenu, "optionsMenu"},
        {spellingAction, "spellingAction"},
        {questionOrderMenu, "questionOrderMenu"},
        {randomOrderAction, "randomOrderAction"},
        {sequenceOrderAction, "sequenceOrderAction"},
        {afterCorrectMenu, "afterCorrectMenu"},
        {afterCorrectGreenAction, "afterCorrectGreenAction"},
        {afterCorrectClearAction, "afterCorrectClearAction"},
        {afterCorrectShowAction, "afterCorrectShowAction"},
        {afterCorrectShowClearAction, "afterCorrectShowClearAction"},
        {changeModeAction, "changeModeAction"},
        {helpMenu, "helpMenu"},
        {helpAction, "helpAction"},
        {homepageAction, "homepageAction"},
        {referenceAction, "referenceAction"},
        {aboutAction, "aboutAction"},
        {testMenu, "testMenu"},
        {endTestAction, "endTestAction"},
        {resumeTestAction, "resumeTestAction"},
        {logOutAction, "logOutAction"},
        {examineAnswersAction, "examineAnswersAction"},
    };
    for (const auto& [object, name] : names) object->setObjectName(QLatin1String(name));

    const std::pair<QAction*, void (MainWindow::*)()> handlers[] = {
        {typeStatementsAction, &MainWindow::typeStatements},
        {showResultsAction, &MainWindow::showResults},
        {updateDatabaseAction, &MainWindow::updateDatabase},
        {exitAction, &MainWindow::exitProgram},
        {spellingAction, &MainWindow::toggleSpelling},
        {randomOrderAction, &MainWindow::orderRandomly},
        {sequenceOrderAction, &MainWindow::orderInSequence},
        {afterCorrectGreenAction, &MainWindow::afterCorrectGreenSignal},
        {afterCorrectClearAction, &MainWindow::afterCorrectClear},
        {afterCorrectShowAction, &MainWindow::afterCorrectShowResults},
        {afterCorrectShowClearAction, &MainWindow::afterCorrectShowResultsAndClear},
        {changeModeAction, &MainWindow::changeMode},
        {helpAction, &MainWindow::showHelp},
        {homepageAction, &MainWindow::openHomepage},
        {referenceAction, &MainWindow::openReference},
        {aboutAction, &MainWindow::showAbout},
        {endTestAction, &MainWindow::endTest},
        {resumeTestAction, &MainWindow::resumeTest},
        {logOutAction, &MainWindow::logOut},
        {examineAnswersAction, &MainWindow::examineAnswers},
    };
    for (const auto& [item, handler] : handlers) {
        connect(item, &QAction::triggered, this, [this, item = item, handler = handler] {
            // Qt has already flipped the mark; the handlers set every mark themselves.
            if (item->isCheckable()) item->setChecked(!item->isChecked());
            // A Ctrl key reaches an item even inside a hidden or disabled menu; the menu's
            // state decides, as it does for a mouse.
            if (!reachable(item)) return;
            (this->*handler)();
        });
    }
}

bool MainWindow::reachable(const QAction* item) {
    if (!item->isEnabled() || !item->isVisible()) return false;
    for (auto* menu = qobject_cast<QMenu*>(item->parent()); menu;
         menu = qobject_cast<QMenu*>(menu->parentWidget())) {
        if (!menu->menuAction()->isEnabled() || !menu->menuAction()->isVisible()) return false;
    }
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && (key->modifiers() & Qt::ControlModifier)) {
            const QKeySequence pressed(key->keyCombination());
            for (QAction* item : menuBar()->findChildren<QAction*>()) {
                if (!item->shortcut().isEmpty() && item->shortcut() == pressed && reachable(item)) {
                    // Not taken by the text box: the key goes on to the menu item.
                    event->ignore();
                    return true;
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showChild(QWidget* child) {
    program_.activeChild = child;
    if (QMdiSubWindow* frame = Program::subWindowOf(child)) {
        frame->showMaximized();
        mdiArea_->setActiveSubWindow(frame);
        // The child in front has no title bar of its own: its caption joins the frame's, as a
        // maximised child's does.
        const QString caption = child->windowTitle();
        setWindowTitle(caption.isEmpty() ? kMainTitle
                                         : QStringLiteral("%1 - [%2]").arg(kMainTitle, caption));
        // Never smaller than the child's design size, which would lay its controls over one
        // another.
        const QSize least = child->minimumSize().grownBy(frame->contentsMargins()) +
                            QSize(2, 2) * mdiArea_->frameWidth();
        mdiArea_->setMinimumSize(mdiArea_->minimumSize().expandedTo(least));
    }
}

void MainWindow::bringExerciseWindowToFront() {
    ExerciseWindow* exercise = program_.exerciseWindow();
    for (QMdiSubWindow* frame : mdiArea_->subWindowList())
        if (frame->widget() != exercise) frame->hide();
    showChild(exercise);
    typeStatementsAction->setChecked(true);
    showResultsAction->setChecked(false);
    updateDatabaseAction->setChecked(false);
}

void MainWindow::typeStatements() {
    if (QMdiSubWindow* frame = Program::subWindowOf(program_.activeChild)) frame->hide();
    ExerciseWindow* exercise = program_.exerciseWindow();
    showChild(exercise);
    typeStatementsAction->setChecked(true);
    showResultsAction->setChecked(false);
    updateDatabaseAction->setChecked(false);
    program_.resultsWindow()->selectOnlyNotice->setVisible(false);
}

void MainWindow::showResults() {
    if (QMdiSubWindow* frame = Program::subWindowOf(program_.activeChild)) frame->hide();
    ResultsWindow* results = program_.resultsWindow();
    showChild(results);
    typeStatementsAction->setChecked(false);
    showResultsAction->setChecked(true);
    updateDatabaseAction->setChecked(false);
    // Only a SELECT gives rows; the notice says so when the statement is something else.
    if (ExerciseWindow* exercise = program_.loadedExerciseWindow()) {
        const QString sql = exercise->statementEdit->toPlainText();
        if (!sql.isEmpty() && !sql.startsWith(QStringLiteral("SELECT")))
            results->selectOnlyNotice->setVisible(true);
    }
}

void MainWindow::updateDatabase() {
    if (program_.updateDatabase) program_.updateDatabase();
}

void MainWindow::exitProgram() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (StatementWatch* running = StatementWatch::running()) {
        // The statement waits while the question is open; No lets it go on.
        const PromptAnswer answer = program_.prompts.ask(
            {QStringLiteral("A statement is running. Do you want to stop it and exit?"),
             QStringLiteral("Exit"), PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No});
        if (answer != PromptAnswer::Yes) {
            event->ignore();
            return;
        }
        running->stop();
        event->accept();
        // Every event loop ends from here on, also the one of a box the stopped statement
        // would still show, and the other windows (which stay while a statement runs) go with
        // the program.
        QCoreApplication::exit(0);
        return;
    }
    const PromptAnswer answer = program_.prompts.ask(
        {QStringLiteral("Are you sure you want to exit?"), QStringLiteral("Exit"),
         PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No});
    if (answer != PromptAnswer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    // The run ends here, even with the help window still open.
    QCoreApplication::quit();
}

void MainWindow::setSpelling(bool on) {
    program_.session.setSpelling(on);
    spellingAction->setChecked(on);
}

void MainWindow::showOptions(const UserOptions& options) {
    spellingAction->setChecked(options.spelling);
    QAction* const items[] = {afterCorrectGreenAction, afterCorrectClearAction,
                              afterCorrectShowAction, afterCorrectShowClearAction};
    for (int i = 0; i < 4; ++i) items[i]->setChecked(i + 1 == int(options.afterCorrect));
}

void MainWindow::applyMenuState(const MenuState& state) {
    typeStatementsAction->setEnabled(state.typeStatements);
    showResultsAction->setEnabled(state.showResults);
    updateDatabaseAction->setEnabled(state.updateDatabase);
    optionsMenu->menuAction()->setEnabled(state.options);
    spellingAction->setEnabled(state.spelling);
    questionOrderMenu->menuAction()->setVisible(state.questionOrderShown);
    questionOrderMenu->menuAction()->setEnabled(state.questionOrder);
    afterCorrectMenu->menuAction()->setEnabled(state.afterCorrect);
    testMenu->menuAction()->setVisible(state.testMenuShown);
    afterCorrectMenu->setTitle(state.afterCorrectTitle);
    afterCorrectClearAction->setText(state.clearCaption);
    afterCorrectShowClearAction->setText(state.showResultsClearCaption);
}

void MainWindow::showQuestionOrder(bool random) {
    randomOrderAction->setChecked(random);
    sequenceOrderAction->setChecked(!random);
}

void MainWindow::toggleSpelling() {
    setSpelling(!spellingAction->isChecked());
}

void MainWindow::showCurrentQuestion() {
    // Before the first question of the very first set there is nothing at the position to show.
    const SessionState& s = program_.session.state();
    if (s.questionPosition < 0 || s.questionPosition >= s.questions.questionCount) return;
    program_.exerciseWindow()->showQuestion();
}

void MainWindow::orderRandomly() {
    showQuestionOrder(true);
    program_.session.orderRandomly();
    showCurrentQuestion();
}

void MainWindow::orderInSequence() {
    showQuestionOrder(false);
    program_.session.orderInSequence();
    showCurrentQuestion();
}

void MainWindow::chooseAction(AfterCorrect action) {
    program_.session.setAfterCorrect(action);
    showOptions(program_.session.state().userOptions);
}

void MainWindow::afterCorrectGreenSignal() {
    chooseAction(AfterCorrect::GreenSignal);
}
void MainWindow::afterCorrectClear() {
    chooseAction(AfterCorrect::Clear);
}
void MainWindow::afterCorrectShowResults() {
    chooseAction(AfterCorrect::ShowResults);
}
void MainWindow::afterCorrectShowResultsAndClear() {
    chooseAction(AfterCorrect::ShowResultsAndClear);
}

void MainWindow::changeMode() {
    program_.showModeDialog(true);
}

void MainWindow::showHelp() {
    if (!help_) help_ = new HelpWindow(this);
    // Without its pages the help window has nothing to show, and says nothing either.
    if (!help_->hasContents()) return;
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void MainWindow::openHomepage() {
    if (program_.openUrl) program_.openUrl(QUrl(program_.settings.homepageUrl));
}

void MainWindow::openReference() {
    if (program_.openUrl) program_.openUrl(QUrl(program_.settings.referenceUrl));
}

void MainWindow::showAbout() {
    auto* about = new AboutBox(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

void MainWindow::endTest() {
    auto* dialog = new SaveAnswersDialog(
        program_.prompts,
        [this](const QString& fileName) { return program_.saveAnswers(fileName); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MainWindow::whenLoggedIn(std::function<void()> then) {
    if (program_.session.state().teacherLoggedIn) {
        then();
        return;
    }
    auto* login = new LoginDialog(
        program_.settings.test, program_.prompts,
        [this](bool in) { program_.session.setTeacherLoggedIn(in); }, this);
    login->setAttribute(Qt::WA_DeleteOnClose);
    connect(login, &QDialog::finished, this, [this, then = std::move(then)] {
        // After the dialog has gone, so the next window does not open beneath it.
        QMetaObject::invokeMethod(
            this,
            [this, then] {
                if (program_.session.state().teacherLoggedIn) then();
            },
            Qt::QueuedConnection);
    });
    login->open();
}

void MainWindow::resumeTest() {
    whenLoggedIn([this] {
        program_.readAnswerFile(
            QDir(program_.files.directory).filePath(answerlog::kResumeFileName));
    });
}

void MainWindow::logOut() {
    program_.session.logOut();
}

void MainWindow::examineAnswers() {
    whenLoggedIn([this] {
        program_.session.examineAnswers();
        chooseAnswerFileAndExamine();
    });
}

void MainWindow::chooseAnswerFileAndExamine() {
    auto* files = new QFileDialog(this, QStringLiteral("Open file"),
                                  program_.settings.test.answersDirectoryPath(),
                                  QStringLiteral("Answer files (*.txt)"));
    files->setObjectName(QStringLiteral("answerFileDialog"));
    files->setOption(QFileDialog::DontUseNativeDialog);
    files->setFileMode(QFileDialog::ExistingFile);
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setAttribute(Qt::WA_DeleteOnClose);
    connect(files, &QDialog::finished, this, [this, files](int result) {
        const QStringList chosen =
            result == QDialog::Accepted ? files->selectedFiles() : QStringList();
        QMetaObject::invokeMethod(
            this,
            [this, chosen] {
                // Without a choice the replay runs over the statements the set already holds.
                if (!chosen.isEmpty() && !program_.readAnswerFile(chosen.first())) return;
                program_.startExamination();
            },
            Qt::QueuedConnection);
    });
    files->open();
}

}  // namespace bsql
