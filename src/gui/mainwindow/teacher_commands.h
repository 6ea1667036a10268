#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "common/prompts.h"
#include "session/exercise_session.h"
#include "startup/startup.h"
#include "widgets/settings.h"

class QFileDialog;

namespace bsql {

class MainWindow;
class SchoolQuestionsWindow;

// The teacher's commands of the Test menu. Each asks for the teacher's login first when no
// teacher is logged in; a teacher who logged in for a command that then examined nothing is
// logged out again.
class TeacherCommands : public QObject {
    Q_OBJECT

public:
    // The commands show their dialogs over window and their results in its child windows; all
    // the parts outlive them.
    TeacherCommands(MainWindow& window, ExerciseSession& session, AppSettings& settings,
                    const ProgramFiles& files, Prompts& prompts);

    // "Resume Test": the test goes on from resume.txt in the program directory.
    void resumeTest();
    void logOut();
    // "Examine answers": a chosen answer file, or without a choice the set's own statements.
    void examineAnswers();
    // "Examine class...": marks every answer file of a folder in the class window (a module
    // loaded on first use).
    void examineClass();
    // "School questions...": the window of the school's own questions, in the file the
    // machine's settings name. The teacher is logged out when it closes.
    void editSchoolQuestions();

private:
    // Runs then once a teacher is logged in, asking for the login first when needed.
    // then learns whether the login was made for this command.
    void whenLoggedIn(std::function<void(bool loggedInNow)> then);
    void chooseAnswerFileAndExamine(bool loggedInNow);
    void openSchoolQuestions();
    void chooseFolderAndExamineClass(bool loggedInNow);
    // Opens chooser and, once it is closed, hands use the path chosen (empty when none was).
    // When use says false nothing was examined.
    void openThenExamine(QFileDialog* chooser, bool loggedInNow,
                         std::function<bool(const QString& chosen)> use);
    // Marks the answer file at path (empty: the set's own statements) by replaying each
    // statement on a fresh working copy. A file that cannot be used is reported and changes
    // nothing.
    bool examine(const QString& path);
    // Marks the answer files of folder and shows the class window; false when the module could
    // not be loaded or there was nothing to mark (the teacher was told).
    bool examineClassIn(const QString& folder);

    MainWindow& window_;
    ExerciseSession& session_;
    AppSettings& settings_;
    const ProgramFiles& files_;
    Prompts& prompts_;
    QPointer<SchoolQuestionsWindow> schoolQuestions_;
};

}  // namespace bsql
