// The teacher's login dialog: after the first login of a run with the password the program
// ships with, the teacher is told how to set the school's own.
#include "dialogs/login_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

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

TEST(LoginDialog, ASchoolsOwnPasswordIsNotPointedOut) {
    ExamSettings settings;
    const auto hash = hashTeacherPassword(QStringLiteral("Vinter 2027"));
    ASSERT_TRUE(hash);
    settings.teacherPasswordHash = *hash;
    settings.builtInPassword = false;
    ScriptedPrompts prompts;
    EXPECT_TRUE(logIn(settings, prompts, QStringLiteral("Vinter 2027")));
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
}  // namespace bsql
