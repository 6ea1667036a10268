/*
 * Puts one desktop run together without owning any window but the main one. The constructor ties
 * the session to the answer log in the program directory. The main window is made on first use
 * from the session, settings, files, prompts and log path. takeSchoolQuestions loads the school's
 * questions into the session before showModeDialog decides whether to offer them. A refused start
 * reopens the mode dialog.
 */
#include "program/desktop_program.h"

#include <QDir>

#include "answerlog/answer_log.h"
#include "authoring/question_file_check.h"
#include "dialogs/mode_dialog.h"
#include "mainwindow/main_window.h"
#include "marking/answer_file_grader.h"

namespace bsql {

// answerLog reads the member files, which is declared, and so initialised, before it.
DesktopProgram::DesktopProgram(ProgramFiles programFiles, Prompts& userPrompts,
                               RandomSource& randomSource, AppSettings appSettings)
    : prompts(userPrompts),
      files(std::move(programFiles)),
      settings(std::move(appSettings)),
      answerLog(QDir(files.directory).filePath(answerlog::kAnswerLogFileName)),
      session(randomSource, answerLog, prompts) {}

// Defaulted here, where MainWindow is a complete type, as unique_ptr needs to delete it.
DesktopProgram::~DesktopProgram() = default;

MainWindow* DesktopProgram::mainWindow() {
    if (!mainWindow_) {
        mainWindow_ = std::make_unique<MainWindow>(
            MainWindow::Parts{session, settings, files, prompts, answerLog.path()});
        // updateDatabase is looked up when the action runs, so it can be set after the window is
        // made; an empty one does nothing.
        mainWindow_->setDatabaseUpdater([this] {
            if (updateDatabase) updateDatabase();
        });
    }
    return mainWindow_.get();
}

void DesktopProgram::takeSchoolQuestions() {
    // A master that cannot be read leaves every record's answer unrun, and so said as a fault.
    const QByteArray master =
        marking::readMasterImage(files.master, nullptr).value_or(QByteArray());
    const SchoolQuestions school = schoolQuestionsFromSettings(master);
    session.setSchoolQuestions(school.records, school.inTest);
    if (!school.problem.isEmpty()) prompts.inform(school.problem, {}, PromptIcon::Exclamation);
}

ModeDialog* DesktopProgram::showModeDialog() {
    auto* dialog = new ModeDialog(prompts, [this](Mode mode, const QString& categories) {
        // A refused start (the test runs in another copy) leaves the student the choice again.
        if (!mainWindow()->startProgram(mode, categories)) showModeDialog();
    });
    dialog->offerSchoolQuestions(!session.state().schoolQuestions.isEmpty());
    dialog->show();
    dialog->activateWindow();
    return dialog;
}

}  // namespace bsql
