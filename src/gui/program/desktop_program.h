#pragma once

#include <functional>
#include <memory>

#include "common/prompts.h"
#include "common/random.h"
#include "session/answer_log_writer.h"
#include "session/exercise_session.h"
#include "startup/startup.h"
#include "widgets/settings.h"

namespace bsql {

class MainWindow;
class ModeDialog;

// What one run of the desktop program is made of: its settings and files, the exercise session
// they serve, and the main window that shows it. It only puts the parts together; the main window
// owns every other window and dialog.
class DesktopProgram {
public:
    DesktopProgram(ProgramFiles programFiles, Prompts& userPrompts, RandomSource& randomSource,
                   AppSettings appSettings);
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    Prompts& prompts;
    ProgramFiles files;
    AppSettings settings;
    AnswerLogFile answerLog;  // answers.txt in the program directory
    ExerciseSession session;

    // "&Update database" runs this; the start-up plugs the download dialog in here.
    std::function<void()> updateDatabase;

    // Once at start, when the master is in place: the school's own questions the machine's
    // settings name go into the session, and a file that cannot be used is said once (naming
    // its first fault) before the program goes on with its own questions.
    void takeSchoolQuestions();

    // The mode dialog the program starts with, the only window until a mode is chosen.
    ModeDialog* showModeDialog();

    // The main window, made on first use: the start-up runs before any window is needed.
    MainWindow* mainWindow();
    MainWindow* loadedMainWindow() const { return mainWindow_.get(); }

private:
    std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace bsql
