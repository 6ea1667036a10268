#include "program.h"

#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "questions/question_bank.h"
#include "schema/results_window.h"
#include "schema/vocabulary.h"
#include "startup/mode_dialogs.h"

namespace bsql {

Program::Program(ProgramFiles files, Prompts& prompts, RandomSource& random, AppSettings settings)
    : prompts(prompts),
      random(random),
      files(std::move(files)),
      settings(std::move(settings)),
      openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

Program::~Program() {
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
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

namespace {

// A child window lives in a frameless frame of the main window, hidden until it is switched to.
void adopt(MainWindow* main, QWidget* child) {
    QMdiSubWindow* frame = main->mdiArea()->addSubWindow(child, Qt::FramelessWindowHint);
    frame->hide();
}

}  // namespace

ExerciseWindow* Program::exerciseWindow() {
    if (!exerciseWindow_) {
        MainWindow* main = mainWindow();
        exerciseWindow_ = new ExerciseWindow(*this);
        adopt(main, exerciseWindow_);
        // Loading the exercise window loads the results window behind it.
        ActiveChild = exerciseWindow_;
        main->showResults();
        main->typeStatements();
    }
    return exerciseWindow_;
}

ResultsWindow* Program::resultsWindow() {
    if (!resultsWindow_) {
        resultsWindow_ = new ResultsWindow(*this);
        adopt(mainWindow(), resultsWindow_);
    }
    return resultsWindow_;
}

void Program::EnableMenus() {
    MainWindow* main = mainWindow();
    for (QAction* item :
         {main->typeStatementsAction, main->showResultsAction, main->updateDatabaseAction,
          main->spellingAction, main->questionOrderMenu->menuAction(),
          main->afterCorrectMenu->menuAction()})
        item->setEnabled(true);
}

void Program::StartProgram(Mode mode, const QString& categories) {
    state.ProgramMode = mode;
    EnableMenus();
    MainWindow* main = mainWindow();
    ExerciseWindow* exercise = exerciseWindow();
    exercise->setDiagramCaptions(DrawVocabulary(state.DisplayNames, state.SchemaNames, random));
    LoadQuestionBank(state.questions);
    ActiveChild = exercise;
    if (mode == Mode::Test) {
        main->showResultsAction->setEnabled(false);
        main->updateDatabaseAction->setEnabled(false);
    }
    exercise->questionScrollBar->hide();
    main->show();
    // The dialog that started the set has just gone; the keyboard belongs to the main window.
    main->raise();
    main->activateWindow();
    main->bringExerciseWindowToFront();
    main->setSpelling(true);
    resultsWindow()->setConnection(files.dataSource);

    // The question scroll bar runs over the chosen questions; an empty choice leaves it at 0.
    auto selectQuestions = [&] {
        const int last = SelectQuestions(state.questions, mode, random);
        exercise->questionScrollBar->setMaximum(std::max(0, last));
    };

    switch (mode) {
        case Mode::OwnStatements:
            main->testMenu->menuAction()->setVisible(false);
            main->questionOrderMenu->menuAction()->setVisible(false);
            main->questionOrderMenu->menuAction()->setEnabled(false);
            main->afterCorrectMenu->setTitle(QStringLiteral("When correct SQL"));
            main->afterCorrectClearAction->setText(QStringLiteral("Clear SQL"));
            main->afterCorrectShowClearAction->setText(QStringLiteral("Show results, clear SQL"));
            exercise->questionView->clear();
            main->afterCorrectShowResults();
            break;
        case Mode::PractiseQuestions:
        case Mode::TestYourself:
            main->questionOrderMenu->menuAction()->setVisible(true);
            main->questionOrderMenu->menuAction()->setEnabled(true);
            main->afterCorrectMenu->setTitle(QStringLiteral("When correct answer"));
            main->afterCorrectClearAction->setText(QStringLiteral("Clear SQL, next question"));
            main->afterCorrectShowClearAction->setText(
                QStringLiteral("Show results, clear SQL, next question"));
            main->testMenu->menuAction()->setVisible(false);
            exercise->questionScrollBar->show();
            if (mode == Mode::TestYourself) {
                main->orderRandomly();
            } else {
                state.questions.ChosenCategories = categories;
                main->orderInSequence();
            }
            main->afterCorrectClear();
            selectQuestions();
            state.QuestionPosition = -1;
            if (mode == Mode::TestYourself) main->QuestionsShuffle();
            exercise->NextQuestion();
            break;
        case Mode::Test:
            main->showResultsAction->setEnabled(false);
            main->updateDatabaseAction->setEnabled(false);
            // Nothing turns the options on again: the test is left only by ending the program.
            main->optionsMenu->menuAction()->setEnabled(false);
            exercise->questionScrollBar->show();
            WriteAnswerLogHeader(QString());
            selectQuestions();
            main->orderRandomly();
            main->afterCorrectClear();
            state.QuestionPosition = -1;
            exercise->NextQuestion();
            break;
    }
}

ModeDialog* Program::showModeDialog(bool fromMenu) {
    auto* dialog = new ModeDialog(*this, fromMenu ? mainWindow() : nullptr);
    // The test can be chosen only when the program starts.
    if (fromMenu) dialog->modeOptions[int(Mode::Test)]->setEnabled(false);
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

// The test's answer log (the drawn names, then the test code the shuffle makes) is written by
// the log writer that comes with the test administration; until then these leave no trace.
void Program::WriteAnswerLogHeader(const QString&) {}
void Program::writeTestCode() {}

}  // namespace bsql
