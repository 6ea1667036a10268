// The teacher's login dialog: after the first login of a run with the password the program
// ships with, the teacher is told how to set the school's own.
#include "dialogs/login_dialog.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "teacherlogin/teacher_login.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

// Logs in through a new dialog and returns whether it was accepted.
bool logIn(ExamSettings& settings, ScriptedPrompts& prompts, const QString& password) {
    bool loggedIn = false;
    LoginDialog dialog(settings, prompts, [&](bool in) { loggedIn = in; });
    ui::userNameEdit(&dialog)->setText(QStringLiteral("rek"));
    ui::passwordEdit(&dialog)->setText(password);
    ui::okButton(&dialog)->click();
    return loggedIn;
}

TEST(LoginDialog, TheBuiltInPasswordIsPointedOutOnceARun) {
    ExamSettings settings;
    ScriptedPrompts prompts({PromptAnswer::Ok, PromptAnswer::Ok});
    EXPECT_FALSE(logIn(settings, prompts, QStringLiteral("wrong")));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Invalid Password, try again!"));

    EXPECT_TRUE(logIn(settings, prompts, QStringLiteral("lintmoss")));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, builtInPasswordNotice());
    EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("teacher-login")));

    // The next login of the same run is not interrupted again.
    EXPECT_TRUE(logIn(settings, prompts, QStringLiteral("lintmoss")));
    EXPECT_EQ(prompts.shown.size(), 2u);
}

// Writes the school's login to path as teacher-login does.
void setSchoolLogin(const QString& path, const QString& password) {
    const auto hash = hashTeacherPassword(password);
    ASSERT_TRUE(hash);
    QSettings machine(path, QSettings::IniFormat);
    machine.setValue(QStringLiteral("teacherPasswordHash"), *hash);
    machine.sync();
}

TEST(LoginDialog, ASchoolsOwnPasswordIsNotPointedOut) {
    QTemporaryDir dir;
    ExamSettings settings;
    settings.loginFiles = {dir.filePath(QStringLiteral("machine.conf"))};
    setSchoolLogin(settings.loginFiles.first(), QStringLiteral("Vinter 2027"));
    ScriptedPrompts prompts;
    EXPECT_TRUE(logIn(settings, prompts, QStringLiteral("Vinter 2027")));
    EXPECT_TRUE(prompts.shown.empty());
}

// A new teacher learns from the dialog itself how to log in while the school has set no password,
// and how the school sets one; once it has, the dialog says nothing of the shipped password.
TEST(LoginDialog, SaysHowToLogInWhileNoSchoolPasswordIsSet) {
    QTemporaryDir dir;
    ExamSettings settings;
    settings.loginFiles = {dir.filePath(QStringLiteral("machine.conf"))};
    ScriptedPrompts prompts;
    {
        LoginDialog dialog(settings, prompts, [](bool) {});
        const QLabel* note = dialog.findChild<QLabel*>(QStringLiteral("loginNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->text().contains(QStringLiteral("rek")));
        EXPECT_TRUE(note->text().contains(QStringLiteral("lintmoss")));
        EXPECT_TRUE(note->text().contains(QStringLiteral("sudo brenvals-sql-cli teacher-login")));
    }
    setSchoolLogin(settings.loginFiles.first(), QStringLiteral("Vinter 2027"));
    LoginDialog dialog(settings, prompts, [](bool) {});
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("loginNote")), nullptr);
}

// The login is read as the teacher presses OK: a password the administrator set after the
// program started (and after the dialog opened) holds, and the shipped one no longer does.
TEST(LoginDialog, APasswordSetWhileTheProgramRunsHolds) {
    QTemporaryDir dir;
    QSettings user(dir.filePath(QStringLiteral("user.conf")), QSettings::IniFormat);
    ExamSettings settings =
        ExamSettings::load(user, {dir.filePath(QStringLiteral("machine.conf"))});
    settings.builtInPasswordToldOnce = true;
    ScriptedPrompts prompts({PromptAnswer::Ok});
    bool loggedIn = false;
    LoginDialog dialog(settings, prompts, [&](bool in) { loggedIn = in; });
    setSchoolLogin(settings.loginFiles.first(), QStringLiteral("Vinter 2027"));
    ui::userNameEdit(&dialog)->setText(QStringLiteral("rek"));
    ui::passwordEdit(&dialog)->setText(QStringLiteral("lintmoss"));
    ui::okButton(&dialog)->click();
    EXPECT_FALSE(loggedIn);
    ui::passwordEdit(&dialog)->setText(QStringLiteral("Vinter 2027"));
    ui::okButton(&dialog)->click();
    EXPECT_TRUE(loggedIn);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Invalid Password, try again!"));
}

// A login planted in settings a student may write is refused, and the teacher is told once a run
// which file was ignored and why.
TEST(LoginDialog, ALoginFromAFileOthersMayWriteIsRefusedAndSaidOnce) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to hand the file to another owner";
    QTemporaryDir dir;
    ExamSettings settings;
    settings.builtInPasswordToldOnce = true;
    settings.loginFiles = {dir.filePath(QStringLiteral("machine.conf"))};
    setSchoolLogin(settings.loginFiles.first(), QStringLiteral("student"));
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_EQ(::chown(QFile::encodeName(settings.loginFiles.first()).constData(),
                      nobody ? nobody->pw_uid : 65534, static_cast<gid_t>(-1)),
              0);
    ScriptedPrompts prompts({PromptAnswer::Ok, PromptAnswer::Ok, PromptAnswer::Ok});
    EXPECT_FALSE(logIn(settings, prompts, QStringLiteral("student")));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(prompts.shown[0].text.contains(settings.loginFiles.first()));
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("belongs to the user")));
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("Invalid Password, try again!"));
    // Ignored, the file leaves the shipped login, and is not pointed out again.
    EXPECT_TRUE(logIn(settings, prompts, QStringLiteral("lintmoss")));
    EXPECT_EQ(prompts.shown.size(), 2u);
}

}  // namespace
}  // namespace bsql
