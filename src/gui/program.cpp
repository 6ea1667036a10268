/*
 * Builds the windows of one run on demand and wires them together. Each getter makes its window on
 * its first call and keeps it in a QPointer, and the exercise and results windows are framed,
 * hidden, inside the main window's MDI area. Making the exercise window first makes the results
 * window, which it is handed, and connects its signals to the main window and to the answer log
 * window. startProgram starts the session before it reads the session's state into the menus, the
 * scroll bar and the question view. startExamination renews the working database only while the
 * results window has let go of its connection.
 */
#include "program.h"

#include <QDesktopServices>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "answerlog/answer_log.h"
#include "common/text_file.h"
#include "dialogs/category_dialog.h"
#include "dialogs/login_dialog.h"
#include "dialogs/mode_dialog.h"
#include "dialogs/save_answers_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "questions/question_bank.h"
#include "results/answer_log_window.h"
#include "results/results_window.h"
#include "schema/vocabulary.h"

namespace bsql {

// The answer log path is read from the member files, which is initialised before answerLog; the
// parameter programFiles has already been moved from by then. The session takes answerLog, so
// answerLog must stay declared before it.
Program::Program(ProgramFiles programFiles, Prompts& userPrompts, RandomSource& randomSource,
                 AppSettings appSettings)
    : prompts(userPrompts),
      random(randomSource),
      files(std::move(programFiles)),
      settings(std::move(appSettings)),
      answerLog(QDir(this->files.directory).filePath(answerlog::kAnswerLogFileName)),
      session(random, answerLog, prompts),
      openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

Program::~Program() {
    // A QPointer is null once its window has been destroyed, so deleting it here is harmless then.
    // The answer log window has the main window as parent and goes with it.
    delete mainWindow_.data();
}

MainWindow* Program::mainWindow() {
    if (!mainWindow_) mainWindow_ = new MainWindow(*this);
    return mainWindow_;
}

ExerciseWindow* Program::loadedExerciseWindow() const {
    return exerciseWindow_;
}
ResultsWindow* Program::loadedResultsWindow() const {
    return resultsWindow_;
}

QMdiSubWindow* Program::subWindowOf(QWidget* child) {
    // The frame made by addSubWindow becomes the child's parent; a widget outside a frame, or a
    // null child, gives nullptr.
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

namespace {

// A child window lives in a frameless frame of the main window, hidden until it is switched to.
void adopt(MainWindow* main, QWidget* child) {
    QMdiSubWindow* frame = main->mdiArea()->addSubWindow(child, Qt::FramelessWindowHint);
    // Hidden, so nothing shows until the main window switches to it.
    frame->hide();
}

}  // namespace

ExerciseWindow* Program::exerciseWindow() {
    if (!exerciseWindow_) {
        MainWindow* main = mainWindow();
        // resultsWindow() runs as an argument, so the results window is made and framed before the
        // exercise window exists.
        exerciseWindow_ =
            new ExerciseWindow(session, settings, prompts, files.dataSource, *resultsWindow());
        adopt(main, exerciseWindow_);
        QObject::connect(exerciseWindow_, &ExerciseWindow::resultsWanted, main,
                         &MainWindow::showResults);
        QObject::connect(exerciseWindow_, &ExerciseWindow::examinationFinished, main,
                         [this] { finishExamination(); });
        // Loading the exercise window loads the results window behind it.
        activeChild = exerciseWindow_;
        main->showResults();
        main->typeStatements();
    }
    return exerciseWindow_;
}

ResultsWindow* Program::resultsWindow() {
    if (!resultsWindow_) {
        MainWindow* main = mainWindow();
        resultsWindow_ = new ResultsWindow(settings, prompts);
        adopt(main, resultsWindow_);
        QObject::connect(resultsWindow_, &ResultsWindow::backPressed, main,
                         &MainWindow::typeStatements);
    }
    return resultsWindow_;
}

void Program::startProgram(Mode mode, const QString& categories) {
    MainWindow* main = mainWindow();
    ExerciseWindow* exercise = exerciseWindow();
    exercise->setDiagramCaptions(session.start(mode, categories).captions);
    const MenuState menus = menuState(mode);
    main->applyMenuState(menus);
    // Set again, because an exercise window that already existed skipped the branch that sets it.
    activeChild = exercise;
    main->show();
    // The dialog that started the set has just gone; the keyboard belongs to the main window.
    main->raise();
    main->activateWindow();
    main->bringExerciseWindowToFront();
    resultsWindow()->setConnection(files.dataSource);
    // The question scroll bar runs over the chosen questions; an empty choice leaves it at 0.
    exercise->questionScrollBar->setMaximum(
        std::max(0, session.state().questions.questionCount - 1));
    exercise->questionScrollBar->setVisible(menus.questionScrollBarShown);
    // Own statements have no question to show, so the view is emptied instead.
    if (mode == Mode::OwnStatements) {
        exercise->questionView->clear();
    } else {
        // OwnStatements takes the other branch, so only PractiseQuestions gets false here.
        main->showQuestionOrder(mode != Mode::PractiseQuestions);
        exercise->showQuestion();
    }
    showOptions();
}

void Program::showOptions() {
    mainWindow()->showOptions(session.state().userOptions);
}

ModeDialog* Program::showModeDialog(bool fromMenu) {
    auto* dialog = new ModeDialog(
        prompts, [this](Mode mode, const QString& categories) { startProgram(mode, categories); },
        fromMenu ? mainWindow() : nullptr);
    // The test can be chosen only when the program starts.
    if (fromMenu) dialog->modeOptions[int(Mode::Test)]->setEnabled(false);
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

QString Program::answerLogPath() const {
    return answerLog.path();
}

bool Program::readAnswerFile(const QString& path) {
    QString why;
    // The set's question count is passed so the file can be checked against it; on failure why
    // holds the reason shown below.
    const auto file =
        answerlog::readAnswerFile(path, session.state().questions.questionCount, &why);
    if (!file) {
        prompts.inform(QStringLiteral("The answer file %1 cannot be used. %2")
                           .arg(QDir::toNativeSeparators(path), why),
                       QStringLiteral("Open file"), PromptIcon::Exclamation);
        return false;
    }
    prompts.inform(answerlog::testDateText(file->code));
    ExerciseWindow* exercise = exerciseWindow();
    // The set changes only after the file has been read successfully; the failure path above
    // returns first.
    exercise->setDiagramCaptions(session.loadAnswerFile(*file));
    exercise->showQuestion();
    return true;
}

bool Program::saveAnswers(const QString& fileName) {
    const QString directory = settings.test.answersDirectoryPath();
    // The documents folder may not have been made yet; a set answers directory that is missing
    // is a missing disk, and the save fails.
    if (settings.test.answersDirectory.isEmpty()) QDir().mkpath(directory);
    // The result is whether writeWhole wrote the file.
    return textfile::writeWhole(QDir(directory).filePath(fileName), session.answerFileText());
}

void Program::startExamination() {
    ExerciseWindow* exercise = exerciseWindow();
    // Each examination starts from the master, so what one replay changed cannot turn the
    // next file's statements right or wrong.
    ResultsWindow* results = resultsWindow();
    // The connection is dropped before the master is copied over the working copy. A failed copy
    // is only warned about, and the examination goes on with the working copy as it is.
    results->releaseConnection();
    QString why;
    if (!copyMasterOverWorking(files, &why))
        prompts.inform(QStringLiteral("The working database could not be renewed before the "
                                      "examination: %1")
                           .arg(why),
                       QStringLiteral("Warning"), PromptIcon::Exclamation);
    results->setConnection(files.dataSource);
    session.startExamination();
    exercise->showQuestion();
    exercise->statementEdit->setFocus();
    // The replay timer starts last, after the session has started the examination and the first
    // question is shown.
    exercise->replayTimer->start();
}

void Program::finishExamination() {
    AnswerLogWindow* window = answerLogWindow();
    // The log is read from disk on every call, so it shows the latest examination.
    window->load(answerLogPath());
    window->show();
    window->raise();
    window->activateWindow();
}

AnswerLogWindow* Program::loadedAnswerLogWindow() const {
    return answerLogWindow_;
}

MainWindow* Program::loadedMainWindow() const {
    return mainWindow_;
}

AnswerLogWindow* Program::answerLogWindow() {
    if (!answerLogWindow_) answerLogWindow_ = new AnswerLogWindow(mainWindow());
    return answerLogWindow_;
}

}  // namespace bsql
