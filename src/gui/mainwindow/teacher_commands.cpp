#include "mainwindow/teacher_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include "answerlog/answer_log.h"
#include "authoring/question_file_check.h"
#include "dialogs/login_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/classview_loader.h"
#include "mainwindow/main_window.h"
#include "marking/answer_file_grader.h"
#include "questionfile/school_questions_window.h"
#include "results/answer_log_window.h"
#include "results/results_window.h"

namespace bsql {

TeacherCommands::TeacherCommands(MainWindow& window, ExerciseSession& session,
                                 AppSettings& settings, const ProgramFiles& files, Prompts& prompts)
    : QObject(&window),
      window_(window),
      session_(session),
      settings_(settings),
      files_(files),
      prompts_(prompts) {}

void TeacherCommands::whenLoggedIn(std::function<void(bool loggedInNow)> then) {
    if (session_.state().teacherLoggedIn) {
        then(false);
        return;
    }
    auto* login = new LoginDialog(
        settings_.test, prompts_, [this](bool in) { session_.setTeacherLoggedIn(in); }, &window_);
    login->setAttribute(Qt::WA_DeleteOnClose);
    connect(login, &QDialog::finished, this, [this, then = std::move(then)] {
        // After the dialog has gone, so the next window does not open beneath it.
        QMetaObject::invokeMethod(
            this,
            [this, then] {
                if (session_.state().teacherLoggedIn) then(true);
            },
            Qt::QueuedConnection);
    });
    login->open();
}

void TeacherCommands::resumeTest() {
    whenLoggedIn([this](bool) {
        // The student goes on with the test; the session logs the teacher out.
        const auto captions =
            session_.resumeTest(QDir(files_.directory).filePath(answerlog::kResumeFileName));
        if (!captions) {
            // Nothing resumed: the teacher's command is over all the same.
            logOut();
            return;
        }
        ExerciseWindow* exercise = window_.exerciseWindow();
        exercise->setDiagramCaptions(*captions);
        exercise->showQuestion();
    });
}

void TeacherCommands::logOut() {
    // After an examination the examined set is put away and the test comes back.
    const std::optional<StartOutcome> back = session_.leaveExamination();
    if (back) window_.showStartedSet(Mode::Test, *back);
}

void TeacherCommands::examineAnswers() {
    whenLoggedIn([this](bool loggedInNow) { chooseAnswerFileAndExamine(loggedInNow); });
}

void TeacherCommands::chooseAnswerFileAndExamine(bool loggedInNow) {
    auto* files = new QFileDialog(&window_, tr("Open file"), settings_.test.answersDirectoryPath(),
                                  tr("Answer files (*.txt)"));
    files->setObjectName(QStringLiteral("answerFileDialog"));
    files->setFileMode(QFileDialog::ExistingFile);
    // Without a choice the replay runs over the statements the set already holds; a file that
    // cannot be used changes nothing.
    openThenExamine(files, loggedInNow, [this](const QString& chosen) { return examine(chosen); });
}

void TeacherCommands::examineClass() {
    whenLoggedIn([this](bool loggedInNow) { chooseFolderAndExamineClass(loggedInNow); });
}

void TeacherCommands::chooseFolderAndExamineClass(bool loggedInNow) {
    auto* folders =
        new QFileDialog(&window_, tr("Examine class"), settings_.test.answersDirectoryPath());
    folders->setObjectName(QStringLiteral("classFolderDialog"));
    folders->setOption(QFileDialog::ShowDirsOnly);
    folders->setFileMode(QFileDialog::Directory);
    openThenExamine(folders, loggedInNow, [this](const QString& chosen) {
        return !chosen.isEmpty() && examineClassIn(chosen);
    });
}

void TeacherCommands::openThenExamine(QFileDialog* chooser, bool loggedInNow,
                                      std::function<bool(const QString& chosen)> use) {
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QDialog::finished, this,
            [this, chooser, loggedInNow, use = std::move(use)](int result) {
                const QStringList selected =
                    result == QDialog::Accepted ? chooser->selectedFiles() : QStringList();
                const QString chosen = selected.isEmpty() ? QString() : selected.first();
                // The examination runs once the dialog is gone.
                QMetaObject::invokeMethod(
                    this,
                    [this, chosen, loggedInNow, use] {
                        if (!use(chosen) && loggedInNow) logOut();
                    },
                    Qt::QueuedConnection);
            });
    chooser->open();
}

void TeacherCommands::editSchoolQuestions() {
    whenLoggedIn([this](bool) { openSchoolQuestions(); });
}

void TeacherCommands::openSchoolQuestions() {
    if (schoolQuestions_) {
        schoolQuestions_->raise();
        schoolQuestions_->activateWindow();
        return;
    }
    // Each question is tried on a fresh copy of the master as the teacher types it.
    QString why;
    const std::optional<QByteArray> master = marking::readMasterImage(files_.master, &why);
    if (!master) {
        prompts_.inform(tr("The school's questions cannot be edited: the master database cannot "
                           "be read (%1).")
                            .arg(why),
                        tr("School questions"), PromptIcon::Critical);
        logOut();
        return;
    }
    // The file the machine's settings name as they are now, read as the program reads it at
    // start (only from a settings file no one but the administrator can have written); none: the
    // window asks where on Save.
    const QString path = schoolQuestionsPath();
    schoolQuestions_ = new SchoolQuestionsWindow({prompts_, *master, path}, &window_);
    schoolQuestions_->setAttribute(Qt::WA_DeleteOnClose);
    // The teacher's command ends with the window.
    connect(schoolQuestions_, &SchoolQuestionsWindow::closed, this, &TeacherCommands::logOut);
    schoolQuestions_->show();
    schoolQuestions_->raise();
    schoolQuestions_->activateWindow();
}

bool TeacherCommands::examine(const QString& path) {
    ExerciseWindow* exercise = window_.exerciseWindow();
    const auto captions = session_.examineAnswerFile(path);
    if (!captions) return false;
    exercise->setDiagramCaptions(*captions);
    // Each examination starts from the master, so what one replay changed cannot turn the
    // next file's statements right or wrong.
    ResultsWindow* results = window_.resultsWindow();
    results->releaseConnection();
    QString why;
    if (!copyMasterOverWorking(files_, &why))
        prompts_.inform(tr("The working database could not be renewed before the "
                           "examination: %1")
                            .arg(why),
                        tr("Warning"), PromptIcon::Exclamation);
    results->setConnection(files_.dataSource);
    exercise->showQuestion();
    exercise->startReplay();
    return true;
}

bool TeacherCommands::examineClassIn(const QString& folder) {
    QString why;
    ClassView* view = loadClassView(&why);
    if (!view) {
        prompts_.inform(tr("The class window cannot be opened: its module did not load (%1). The "
                           "rest of the program works as before.")
                            .arg(why),
                        tr("Examine class"), PromptIcon::Critical);
        return false;
    }
    ClassView::Request request;
    request.folder = folder;
    request.master = files_.master;
    request.timeLimitSeconds = settings_.queryTimeLimitSeconds;
    request.schoolQuestions = session_.state().schoolQuestions;
    request.prompts = &prompts_;
    request.openLog = [this](const QString& student, const QString& log) {
        AnswerLogWindow* window = window_.answerLogWindow();
        window->showLog(student, log);
        window->show();
        window->raise();
        window->activateWindow();
    };
    request.parent = &window_;
    // The teacher's command ends with the class window.
    request.closed = [commands = QPointer<TeacherCommands>(this)] {
        if (commands) commands->logOut();
    };
    return view->examineClass(request) != nullptr;
}

}  // namespace bsql
