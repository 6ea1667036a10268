#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "common/modes.h"
#include "session/menu_state.h"

class QAction;
class QMdiArea;
class QMenu;

namespace bsql {

class Program;
class HelpWindow;

// The main window: a frame for the exercise and results windows, the menus of an exercise set
// and its options.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Program& program, QWidget* parent = nullptr);
    ~MainWindow() override;

    QMenu* fileMenu = nullptr;
    QAction* typeStatementsAction = nullptr;
    QAction* showResultsAction = nullptr;
    QAction* updateDatabaseAction = nullptr;
    QAction* exitAction = nullptr;
    QMenu* optionsMenu = nullptr;
    QAction* spellingAction = nullptr;
    QMenu* questionOrderMenu = nullptr;
    QAction* randomOrderAction = nullptr;
    QAction* sequenceOrderAction = nullptr;
    QMenu* afterCorrectMenu = nullptr;
    QAction* afterCorrectGreenAction = nullptr;
    QAction* afterCorrectClearAction = nullptr;
    QAction* afterCorrectShowAction = nullptr;
    QAction* afterCorrectShowClearAction = nullptr;
    QAction* changeModeAction = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* helpAction = nullptr;
    QAction* homepageAction = nullptr;
    QAction* referenceAction = nullptr;
    QAction* aboutAction = nullptr;
    QMenu* testMenu = nullptr;
    QAction* endTestAction = nullptr;
    QAction* resumeTestAction = nullptr;
    QAction* logOutAction = nullptr;
    QAction* examineAnswersAction = nullptr;

    QMdiArea* mdiArea() const { return mdiArea_; }

    void typeStatements();
    void showResults();
    void updateDatabase();
    void exitProgram();
    void setSpelling(bool on);
    // The check marks of the options, as the session holds them.
    void showOptions(const UserOptions& options);
    void showQuestionOrder(bool random);
    // Enables, shows and names the menu commands as an exercise set's mode has them.
    void applyMenuState(const MenuState& state);
    void toggleSpelling();
    void orderRandomly();
    void orderInSequence();
    void afterCorrectGreenSignal();
    void afterCorrectClear();
    void afterCorrectShowResults();
    void afterCorrectShowResultsAndClear();
    void changeMode();
    void showHelp();
    void openHomepage();
    void openReference();
    void showAbout();
    void endTest();
    void resumeTest();
    void logOut();
    void examineAnswers();

    // Puts the exercise window in front at the start of an exercise set, whichever was in front.
    void bringExerciseWindowToFront();
    // Whether an item can be reached in the menus: it and every menu above it enabled and shown.
    static bool reachable(const QAction* item);

    HelpWindow* helpWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void showChild(QWidget* child);
    void chooseAction(AfterCorrect action);
    void showCurrentQuestion();
    // Runs then once a teacher is logged in, asking for the login first when needed.
    void whenLoggedIn(std::function<void()> then);
    void chooseAnswerFileAndExamine();

    Program& program_;
    QMdiArea* mdiArea_ = nullptr;
    QPointer<HelpWindow> help_;
};

}  // namespace bsql
