#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>

#include "common/modes.h"
#include "common/prompts.h"
#include "session/exercise_session.h"
#include "session/menu_state.h"
#include "startup/startup.h"
#include "widgets/settings.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace bsql {

class AnswerLogWindow;
class ExampleWindow;
class ExerciseWindow;
class HelpWindow;
class ModeDialog;
class ResultsWindow;
class TeacherCommands;

// The main window: a frame for the exercise and results windows, the menus of an exercise set
// and its options. It owns the program's windows and dialogs and hands each what it needs.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // What the main window works with; all of it outlives the window.
    struct Parts {
        ExerciseSession& session;
        AppSettings& settings;
        const ProgramFiles& files;
        Prompts& prompts;
        QString answerLogPath;  // answers.txt, which the examination shows when it ends
    };

    explicit MainWindow(Parts parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // "&Update database" runs this; the start-up plugs the download dialog in here.
    void setDatabaseUpdater(std::function<void()> update) { updateDatabase_ = std::move(update); }
    // Opens a web address in the browser: the system's browser unless replaced.
    void setUrlOpener(std::function<bool(const QUrl&)> open) { openUrl_ = std::move(open); }

    // Starts an exercise set; the categories matter only when practising chosen questions.
    // False when no set started (the test runs in another copy, say); the student was told.
    bool startProgram(Mode mode, const QString& categories);
    // Shows a set the session has started (a test taken up again after an examination, say).
    void showStartedSet(Mode mode, const StartOutcome& started);
    // Opens the mode dialog from the menu: it blocks the main window, and the test cannot be
    // chosen.
    ModeDialog* showModeDialog();

    // The child windows, each made on first use. Making the exercise window also brings up the
    // results window behind it, as its loading does.
    ExerciseWindow* exerciseWindow();
    ResultsWindow* resultsWindow();
    AnswerLogWindow* answerLogWindow();
    // The windows if they exist, without making them.
    ExerciseWindow* loadedExerciseWindow() const;
    ResultsWindow* loadedResultsWindow() const;
    AnswerLogWindow* loadedAnswerLogWindow() const;
    // The example of a wrong answer, once one was asked for.
    ExampleWindow* loadedExampleWindow() const;
    HelpWindow* helpWindow() const;
    // The exercise or the results window, whichever is in front.
    QWidget* frontWindow() const { return front_; }
    // The frame that holds a child window inside the main window.
    static QMdiSubWindow* subWindowOf(QWidget* child);

    // Hands the test in: its answers saved in the file at path (in the answers directory).
    HandIn handIn(const QString& path);

    // What the menu commands do.
    void typeStatements();
    void showResults();
    void updateDatabase();
    void exitProgram();
    void toggleSpelling();
    void orderRandomly();
    void orderInSequence();
    void afterCorrectGreenSignal();
    void afterCorrectClear();
    void afterCorrectShowResults();
    void afterCorrectShowResultsAndClear();
    void changeMode();
    // The question after or before the one shown, as the question scroll bar's arrows go.
    void goToNextQuestion();
    void goToPreviousQuestion();
    void showHelp();
    void openHomepage();
    void openReference();
    void showAbout();
    void endTest();
    // The teacher's commands, which TeacherCommands carries out.
    void resumeTest();
    void logOut();
    void examineAnswers();
    void examineClass();
    void editSchoolQuestions();

    // Whether an item can be reached in the menus: it and every menu above it enabled and shown.
    static bool reachable(const QAction* item);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    // Whether the key is one of the editing keys a text box keeps for itself.
    static bool isEditingKey(const QWidget* widget, QKeyEvent* key);
    void openPage(const QString& address, const QString& title);
    void showChild(QWidget* child);
    void bringExerciseWindowToFront();
    void adopt(QWidget* child);
    void setSpelling(bool on);
    void showOptions();
    void showQuestionOrder(bool random);
    void applyMenuState(const MenuState& state);
    void chooseAction(AfterCorrect action);
    void showCurrentQuestion();
    // The last question has been marked: the sum line, and the log on screen.
    void finishExamination();
    // Where the keyboard goes when the menus give it back: where it was before, or the window
    // in front.
    void returnFocusFromMenus();
    // The keyboard goes to the window in front, where a person types next.
    void focusFrontWindow();
    // "Show an example" in the exercise window.
    void showExample(const ExampleSearch& search);

    ExerciseSession& session_;
    AppSettings& settings_;
    const ProgramFiles& files_;
    Prompts& prompts_;
    QString answerLogPath_;
    std::function<void()> updateDatabase_;
    std::function<bool(const QUrl&)> openUrl_;

    QMdiArea* mdiArea_ = nullptr;
    QPointer<ExerciseWindow> exerciseWindow_;
    QPointer<ResultsWindow> resultsWindow_;
    QPointer<AnswerLogWindow> answerLogWindow_;
    QPointer<ExampleWindow> exampleWindow_;
    QPointer<HelpWindow> help_;
    QWidget* front_ = nullptr;
    QPointer<QWidget> focusBeforeMenus_;  // the widget that had the keyboard when a menu opened
    TeacherCommands* teacherCommands_ = nullptr;
    // The answer log window shows the log of the examination just marked.
    bool examinationLogShown_ = false;

    QMenu* fileMenu_ = nullptr;
    QAction* typeStatementsAction_ = nullptr;
    QAction* showResultsAction_ = nullptr;
    QAction* updateDatabaseAction_ = nullptr;
    // Which of the two windows is in front, or the update while it runs.
    QActionGroup* windowGroup_ = nullptr;
    QAction* exitAction_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* spellingAction_ = nullptr;
    QMenu* questionOrderMenu_ = nullptr;
    QAction* randomOrderAction_ = nullptr;
    QAction* sequenceOrderAction_ = nullptr;
    QActionGroup* questionOrderGroup_ = nullptr;
    QMenu* afterCorrectMenu_ = nullptr;
    QAction* afterCorrectGreenAction_ = nullptr;
    QAction* afterCorrectClearAction_ = nullptr;
    QAction* afterCorrectShowAction_ = nullptr;
    QAction* afterCorrectShowClearAction_ = nullptr;
    QActionGroup* afterCorrectGroup_ = nullptr;
    QAction* changeModeAction_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* homepageAction_ = nullptr;
    QAction* referenceAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QMenu* questionMenu_ = nullptr;
    QAction* nextQuestionAction_ = nullptr;
    QAction* previousQuestionAction_ = nullptr;
    QMenu* testMenu_ = nullptr;
    QAction* endTestAction_ = nullptr;
    QAction* resumeTestAction_ = nullptr;
    QAction* logOutAction_ = nullptr;
    QAction* examineAnswersAction_ = nullptr;
    QAction* examineClassAction_ = nullptr;
    QAction* schoolQuestionsAction_ = nullptr;
};

}  // namespace bsql
