#include "mainwindow/main_window.h"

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
#include "mainwindow/teacher_commands.h"
#include "questions/question_bank.h"
#include "results/answer_log_window.h"
#include "results/results_window.h"
#include "schema/statement_routing.h"

namespace bsql {

namespace {
QString mainTitle() {
    return QCoreApplication::translate("bsql::MainWindow", "Brenval's SQL (Central Tax Authority)");
}
}  // namespace

MainWindow::MainWindow(Parts parts, QWidget* parent)
    : QMainWindow(parent),
      session_(parts.session),
      settings_(parts.settings),
      files_(parts.files),
      prompts_(parts.prompts),
      answerLogPath_(std::move(parts.answerLogPath)),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setWindowTitle(mainTitle());
    setObjectName(QStringLiteral("mainWindow"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    teacherCommands_ = new TeacherCommands(*this, session_, settings_, files_, prompts_);
    buildMenus();
    // The exercise window's design area (585 x 472) with room for the menu bar and the frame.
    resize(800, 600);
    // The menus' Ctrl keys win over the text boxes' own, as the menu bar promises them.
    qApp->installEventFilter(this);
    // The menus take the keyboard (Alt, Alt and a letter, F10): remember from where.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inMenus = [this](const QWidget* w) {
            return w && (w == menuBar() || qobject_cast<const QMenu*>(w));
        };
        if (inMenus(now) && old && !inMenus(old) && old->window() == this) focusBeforeMenus_ = old;
    });
}

MainWindow::~MainWindow() = default;

ExerciseWindow* MainWindow::loadedExerciseWindow() const {
    return exerciseWindow_;
}
ResultsWindow* MainWindow::loadedResultsWindow() const {
    return resultsWindow_;
}
AnswerLogWindow* MainWindow::loadedAnswerLogWindow() const {
    return answerLogWindow_;
}
ExampleWindow* MainWindow::loadedExampleWindow() const {
    return exampleWindow_;
}
HelpWindow* MainWindow::helpWindow() const {
    return help_;
}

QMdiSubWindow* MainWindow::subWindowOf(QWidget* child) {
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

// A child window lives in a frameless frame of the main window, hidden until it is switched to.
void MainWindow::adopt(QWidget* child) {
    QMdiSubWindow* frame = mdiArea_->addSubWindow(child, Qt::FramelessWindowHint);
    // The frame is named after its window, so a screen reader never meets a nameless pane.
    frame->setAccessibleName(child->accessibleName().isEmpty() ? child->windowTitle()
                                                               : child->accessibleName());
    frame->hide();
}

ExerciseWindow* MainWindow::exerciseWindow() {
    if (!exerciseWindow_) {
        exerciseWindow_ =
            new ExerciseWindow(session_, settings_, prompts_, files_.dataSource, *resultsWindow());
        adopt(exerciseWindow_);
        connect(exerciseWindow_, &ExerciseWindow::resultsWanted, this, &MainWindow::showResults);
        connect(exerciseWindow_, &ExerciseWindow::examinationFinished, this,
                &MainWindow::finishExamination);
        exerciseWindow_->setMasterPath(files_.master);
        connect(exerciseWindow_, &ExerciseWindow::exampleWanted, this, &MainWindow::showExample);
        // Loading the exercise window loads the results window behind it.
        front_ = exerciseWindow_;
        showResults();
        typeStatements();
    }
    return exerciseWindow_;
}

ResultsWindow* MainWindow::resultsWindow() {
    if (!resultsWindow_) {
        resultsWindow_ = new ResultsWindow(settings_, prompts_);
        adopt(resultsWindow_);
        connect(resultsWindow_, &ResultsWindow::backPressed, this, &MainWindow::typeStatements);
    }
    return resultsWindow_;
}

void MainWindow::showExample(const ExampleSearch& search) {
    if (!exampleWindow_) exampleWindow_ = new ExampleWindow(this);
    exampleWindow_->showSearch(search, session_.state().displayNames, session_.state().schemaNames);
    exampleWindow_->show();
    exampleWindow_->raise();
    exampleWindow_->activateWindow();
}

AnswerLogWindow* MainWindow::answerLogWindow() {
    if (!answerLogWindow_) {
        answerLogWindow_ = new AnswerLogWindow(this);
        // The examination is over once its log is closed: the teacher is logged out.
        connect(answerLogWindow_, &AnswerLogWindow::closed, this, [this] {
            if (!std::exchange(examinationLogShown_, false)) return;
            teacherCommands_->logOut();
        });
    }
    return answerLogWindow_;
}

bool MainWindow::startProgram(Mode mode, const QString& categories) {
    exerciseWindow();
    const StartOutcome started = session_.start(mode, categories);
    // The student has been told why (the test runs in another copy, say).
    if (!started.started) return false;
    showStartedSet(mode, started);
    return true;
}

void MainWindow::showStartedSet(Mode mode, const StartOutcome& started) {
    if (!started.started) return;
    ExerciseWindow* exercise = exerciseWindow();
    exercise->setDiagramCaptions(started.captions);
    const MenuState menus = menuState(mode);
    applyMenuState(menus);
    front_ = exercise;
    show();
    // The dialog that started the set has just gone; the keyboard belongs to the main window.
    raise();
    activateWindow();
    bringExerciseWindowToFront();
    resultsWindow()->setConnection(files_.dataSource);
    exercise->beginSet(session_.state().questions.questionCount, menus.questionScrollBarShown,
                       mode != Mode::OwnStatements);
    if (mode != Mode::OwnStatements) showQuestionOrder(mode != Mode::PractiseQuestions);
    showOptions();
    // The keyboard was wherever the set before left it (a grid, the message box): the new set
    // is typed in the statement box.
    focusFrontWindow();
}

ModeDialog* MainWindow::showModeDialog() {
    auto* dialog = new ModeDialog(
        prompts_,
        [this](Mode mode, const QString& categories) {
            if (!startProgram(mode, categories)) showModeDialog();
        },
        this);
    // The test can be chosen only when the program starts.
    dialog->allowTest(false);
    dialog->offerSchoolQuestions(!session_.state().schoolQuestions.isEmpty());
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

HandIn MainWindow::handIn(const QString& path) {
    // The documents folder may not have been made yet; a set answers directory that is missing
    // is a missing disk, and the save fails.
    if (settings_.test.answersDirectory.isEmpty())
        QDir().mkpath(settings_.test.answersDirectoryPath());
    return session_.handIn(path, nullptr);
}

void MainWindow::finishExamination() {
    AnswerLogWindow* window = answerLogWindow();
    examinationLogShown_ = true;
    window->load(answerLogPath_);
    window->show();
    window->raise();
    window->activateWindow();
}

bool MainWindow::reachable(const QAction* item) {
    if (!item->isEnabled() || !item->isVisible()) return false;
    for (auto* menu = qobject_cast<QMenu*>(item->parent()); menu;
         menu = qobject_cast<QMenu*>(menu->parentWidget())) {
        if (!menu->menuAction()->isEnabled() || !menu->menuAction()->isVisible()) return false;
    }
    return true;
}

bool MainWindow::isEditingKey(const QWidget* widget, QKeyEvent* key) {
    // A text box keeps the standard editing keys; the menu commands on the same keys are
    // still in the menus and reach everywhere else.
    if (!qobject_cast<const QPlainTextEdit*>(widget) && !qobject_cast<const QLineEdit*>(widget))
        return false;
    for (QKeySequence::StandardKey editing :
         {QKeySequence::SelectAll, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
          QKeySequence::Undo, QKeySequence::Redo}) {
        if (key->matches(editing)) return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Esc in a menu of the menu bar closes it and leaves the bar waiting for a key, with
        // nothing on screen to say so (or the keyboard nowhere), and the next key typed would
        // be lost: the keyboard goes back to where it was, once the menu has done with the key.
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && menuBar()->actions().contains(menu->menuAction()))
            QTimer::singleShot(0, this, [this] {
                if (QApplication::activePopupWidget()) return;
                QWidget* now = QApplication::focusWidget();
                if (!now || now == menuBar() || qobject_cast<QMenu*>(now)) returnFocusFromMenus();
            });
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && (key->modifiers() & Qt::ControlModifier) &&
            !isEditingKey(widget, key)) {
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
    front_ = child;
    if (QMdiSubWindow* frame = subWindowOf(child)) {
        frame->showMaximized();
        mdiArea_->setActiveSubWindow(frame);
        // The child in front has no title bar of its own: its caption joins the frame's, as a
        // maximised child's does.
        const QString caption = child->windowTitle();
        setWindowTitle(caption.isEmpty() ? mainTitle()
                                         : QStringLiteral("%1 - [%2]").arg(mainTitle(), caption));
        // Never smaller than the child's design size, which would lay its controls over one
        // another.
        // (A larger font raises the child's least size through its layout.)
        const QSize least = child->minimumSize()
                                .expandedTo(child->minimumSizeHint())
                                .grownBy(frame->contentsMargins()) +
                            QSize(2, 2) * mdiArea_->frameWidth();
        mdiArea_->setMinimumSize(mdiArea_->minimumSize().expandedTo(least));
    }
}

void MainWindow::returnFocusFromMenus() {
    QWidget* back = focusBeforeMenus_;
    focusBeforeMenus_ = nullptr;
    // The closed menu may have taken the window's activation with it.
    if (!isActiveWindow()) activateWindow();
    if (back && back->isVisible() && back->window() == this && back->isEnabled()) {
        back->setFocus(Qt::OtherFocusReason);
        return;
    }
    focusFrontWindow();
}

void MainWindow::focusFrontWindow() {
    if (!front_) return;
    // In the exercise window a person types in the statement box.
    if (front_ == exerciseWindow_) {
        exerciseWindow_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* target = front_->focusWidget();
    if (!target || !target->isVisible()) target = front_;
    target->setFocus(Qt::OtherFocusReason);
}

void MainWindow::bringExerciseWindowToFront() {
    ExerciseWindow* exercise = exerciseWindow();
    for (QMdiSubWindow* frame : mdiArea_->subWindowList())
        if (frame->widget() != exercise) frame->hide();
    showChild(exercise);
    typeStatementsAction_->setChecked(true);
}

void MainWindow::typeStatements() {
    if (QMdiSubWindow* frame = subWindowOf(front_)) frame->hide();
    ExerciseWindow* exercise = exerciseWindow();
    showChild(exercise);
    typeStatementsAction_->setChecked(true);
    resultsWindow()->showSelectOnlyNotice(false);
}

void MainWindow::showResults() {
    if (QMdiSubWindow* frame = subWindowOf(front_)) frame->hide();
    ResultsWindow* results = resultsWindow();
    showChild(results);
    showResultsAction_->setChecked(true);
    // Only a SELECT gives rows; the notice says so when the statement is something else.
    if (ExerciseWindow* exercise = loadedExerciseWindow())
        if (givesNoRows(exercise->statementText())) results->showSelectOnlyNotice(true);
}

void MainWindow::updateDatabase() {
    if (updateDatabase_) updateDatabase_();
    // The mark goes back to the window in front.
    (front_ && front_ == resultsWindow_ ? showResultsAction_ : typeStatementsAction_)
        ->setChecked(true);
}

void MainWindow::exitProgram() {
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (StatementWatch* running = StatementWatch::running()) {
        // The statement waits while the question is open; No lets it go on.
        const PromptAnswer answer = prompts_.ask(
            {tr("A statement is running. Do you want to stop it and exit?"), tr("Exit"),
             PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No});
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
    const PromptAnswer answer =
        prompts_.ask({tr("Are you sure you want to exit?"), tr("Exit"), PromptIcon::Question,
                      PromptButtons::YesNo, PromptAnswer::No});
    if (answer != PromptAnswer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    // The run ends here, even with the help window still open.
    QCoreApplication::quit();
}

void MainWindow::setSpelling(bool on) {
    session_.setSpelling(on);
    spellingAction_->setChecked(on);
}

void MainWindow::showOptions() {
    const UserOptions& options = session_.state().userOptions;
    spellingAction_->setChecked(options.spelling);
    QAction* const items[] = {afterCorrectGreenAction_, afterCorrectClearAction_,
                              afterCorrectShowAction_, afterCorrectShowClearAction_};
    items[int(options.afterCorrect) - 1]->setChecked(true);
}

void MainWindow::applyMenuState(const MenuState& state) {
    typeStatementsAction_->setEnabled(state.typeStatements);
    showResultsAction_->setEnabled(state.showResults);
    updateDatabaseAction_->setEnabled(state.updateDatabase);
    optionsMenu_->menuAction()->setEnabled(state.options);
    // An option in a menu that is off is off too, so neither a Ctrl key nor a trigger can
    // move its mark.
    spellingAction_->setEnabled(state.options && state.spelling);
    questionOrderGroup_->setEnabled(state.options && state.questionOrderShown &&
                                    state.questionOrder);
    afterCorrectGroup_->setEnabled(state.options && state.afterCorrect);
    questionOrderMenu_->menuAction()->setVisible(state.questionOrderShown);
    questionOrderMenu_->menuAction()->setEnabled(state.questionOrder);
    afterCorrectMenu_->menuAction()->setEnabled(state.afterCorrect);
    testMenu_->menuAction()->setVisible(state.testMenuShown);
    questionMenu_->menuAction()->setVisible(state.questionScrollBarShown);
    afterCorrectMenu_->setTitle(state.afterCorrectTitle);
    afterCorrectClearAction_->setText(state.clearCaption);
    afterCorrectShowClearAction_->setText(state.showResultsClearCaption);
}

void MainWindow::goToNextQuestion() {
    exerciseWindow()->moveQuestion(1);
}

void MainWindow::goToPreviousQuestion() {
    exerciseWindow()->moveQuestion(-1);
}

void MainWindow::showQuestionOrder(bool random) {
    (random ? randomOrderAction_ : sequenceOrderAction_)->setChecked(true);
}

void MainWindow::toggleSpelling() {
    setSpelling(!session_.state().userOptions.spelling);
}

void MainWindow::showCurrentQuestion() {
    // Before the first question of the very first set there is nothing at the position to show.
    const SessionState& s = session_.state();
    if (s.questionPosition < 0 || s.questionPosition >= s.questions.questionCount) return;
    exerciseWindow()->showQuestion();
}

void MainWindow::orderRandomly() {
    showQuestionOrder(true);
    session_.orderRandomly();
    showCurrentQuestion();
}

void MainWindow::orderInSequence() {
    showQuestionOrder(false);
    session_.orderInSequence();
    showCurrentQuestion();
}

void MainWindow::chooseAction(AfterCorrect action) {
    session_.setAfterCorrect(action);
    showOptions();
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
    showModeDialog();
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
    openPage(settings_.homepageUrl, tr("Homepage"));
}

void MainWindow::openReference() {
    openPage(settings_.referenceUrl, tr("Reference"));
}

void MainWindow::openPage(const QString& address, const QString& title) {
    if (openUrl_ && openUrl_(QUrl(address))) return;
    prompts_.inform(tr("The page %1 could not be opened: no web browser could be "
                       "started on this computer.")
                        .arg(address),
                    title, PromptIcon::Exclamation);
}

void MainWindow::showAbout() {
    auto* about = new AboutBox(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

void MainWindow::endTest() {
    auto* dialog = new SaveAnswersDialog(
        prompts_, settings_.test.answersDirectoryPath(),
        [this](const QString& path) { return handIn(path); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MainWindow::resumeTest() {
    teacherCommands_->resumeTest();
}

void MainWindow::logOut() {
    teacherCommands_->logOut();
}

void MainWindow::examineAnswers() {
    teacherCommands_->examineAnswers();
}

void MainWindow::examineClass() {
    teacherCommands_->examineClass();
}

void MainWindow::editSchoolQuestions() {
    teacherCommands_->editSchoolQuestions();
}

}  // namespace bsql
