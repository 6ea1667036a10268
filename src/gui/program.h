#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "common/prompts.h"
#include "common/random.h"
#include "session/answer_log_writer.h"
#include "session/exercise_session.h"
#include "settings.h"
#include "startup/startup.h"

class QMdiSubWindow;

namespace bsql {

class AnswerLogWindow;
class MainWindow;
class ExerciseWindow;
class ResultsWindow;
class ModeDialog;

// The running program: the shared state, the services every window uses, and the three windows
// that live from their first use to the end of the run.
class Program {
public:
    Program(ProgramFiles programFiles, Prompts& userPrompts, RandomSource& randomSource,
            AppSettings appSettings);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Prompts& prompts;
    RandomSource& random;
    ProgramFiles files;
    AppSettings settings;
    AnswerLogFile answerLog;  // answers.txt in the program directory
    ExerciseSession session;
    QWidget* activeChild = nullptr;  // the exercise or the results window, whichever is in front

    // "&Update database" runs this; the download dialog plugs itself in here.
    std::function<void()> updateDatabase;
    // Opens a web address in the browser; the result is of no interest to the menus.
    std::function<bool(const QUrl&)> openUrl;

    // Each creates its window on first use. Creating the exercise window also brings up the
    // results window behind it, as its loading does.
    MainWindow* mainWindow();
    ExerciseWindow* exerciseWindow();
    ResultsWindow* resultsWindow();
    // The windows if they exist, without creating them.
    ExerciseWindow* loadedExerciseWindow() const;
    ResultsWindow* loadedResultsWindow() const;
    // The frame that holds a child window inside the main window.
    static QMdiSubWindow* subWindowOf(QWidget* child);

    // Starts an exercise set; the categories matter only when practising chosen questions.
    void startProgram(Mode mode, const QString& categories);
    // Shows the options of the session in the menus' check marks.
    void showOptions();
    // Opens the mode dialog. From the menu it blocks the main window and the test cannot be
    // chosen; at program start it is the only window.
    ModeDialog* showModeDialog(bool fromMenu);

    // The answer log, answers.txt in the program directory.
    QString answerLogPath() const;

    // Reads a saved answer file back into the exercise set; a file that cannot be used is
    // reported and leaves the set as it was.
    bool readAnswerFile(const QString& path);
    // Saves the test's answers under fileName in the answers directory, all or nothing.
    bool saveAnswers(const QString& fileName);
    // Replays every stored statement of the set, marking each, on a fresh working copy.
    void startExamination();
    // The last question has been marked: the sum line, and the log on screen.
    void finishExamination();
    AnswerLogWindow* answerLogWindow();
    AnswerLogWindow* loadedAnswerLogWindow() const;
    MainWindow* loadedMainWindow() const;

private:
    QPointer<MainWindow> mainWindow_;
    QPointer<ExerciseWindow> exerciseWindow_;
    QPointer<ResultsWindow> resultsWindow_;
    QPointer<AnswerLogWindow> answerLogWindow_;
};

}  // namespace bsql
