#include "teacherlogin/teacher_login.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace bsql {
namespace {

TEST(TeacherLogin, UserNameIgnoresCaseAndThePasswordDoesNot) {
    const ExamSettings settings;
    struct Case {
        const char* user;
        const char* password;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"rek", "lintmoss", true},   {"REK", "lintmoss", true},  {"Rek", "lintmoss", true},
        {"rek", "LINTMOSS", false},  {"rek", "", false},         {"", "lintmoss", false},
        {"rek ", "lintmoss", false}, {"bob", "lintmoss", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.user << " / " << c.password);
        EXPECT_EQ(teacherLoginAccepted(settings, c.user, c.password), c.accepted);
    }
}

// A fresh installation has stored nothing, or keys left empty by an editor: the built-in login
// holds, so a school is never locked out before it sets its own.
TEST(TeacherLogin, AnEmptyStoreKeepsTheBuiltInLogin) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<std::pair<const char*, std::vector<const char*>>> cases = {
        {"nothing stored", {}},
        {"both keys empty", {"teacherUserName", "teacherPasswordHash"}},
        {"only the hash, empty", {"teacherPasswordHash"}},
    };
    for (const auto& [name, emptyKeys] : cases) {
        SCOPED_TRACE(name);
        QSettings stored(dir.filePath(QStringLiteral("%1.ini").arg(QLatin1String(name))),
                         QSettings::IniFormat);
        for (const char* key : emptyKeys) stored.setValue(QLatin1String(key), QString());
        stored.sync();
        ASSERT_EQ(stored.allKeys().size(), static_cast<qsizetype>(emptyKeys.size()));
        const ExamSettings settings = ExamSettings::load(stored);
        EXPECT_TRUE(
            teacherLoginAccepted(settings, QStringLiteral("rek"), QStringLiteral("lintmoss")));
        EXPECT_FALSE(teacherLoginAccepted(settings, QStringLiteral("rek"), QString()));
    }
}

// The teacher's login comes from the machine's settings, which only an administrator writes; a
// student's own settings cannot set it, and an unreadable machine file never brings back the
// password everyone can look up.
TEST(TeacherLogin, OnlyTheMachinesSettingsSetTheLogin) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto school = hashTeacherPassword(QStringLiteral("Vinter 2027"));
    const auto student = hashTeacherPassword(QStringLiteral("x"));
    ASSERT_TRUE(school && student);
    QSettings user(dir.filePath(QStringLiteral("user.conf")), QSettings::IniFormat);
    user.setValue(QStringLiteral("teacherUserName"), QStringLiteral("eve"));
    user.setValue(QStringLiteral("teacherPasswordHash"), *student);
    user.sync();
    struct Case {
        const char* name;
        std::function<void(const QString& path)> prepare;
        QString acceptedUser, acceptedPassword;  // empty: no login is accepted
        bool builtIn;
    };
    const std::vector<Case> cases = {
        {"no machine settings: the built-in login", [](const QString&) {}, "rek", "lintmoss", true},
        {"the school's login",
         [&](const QString& path) {
             QSettings machine(path, QSettings::IniFormat);
             machine.setValue(QStringLiteral("teacherUserName"), QStringLiteral("karin"));
             machine.setValue(QStringLiteral("teacherPasswordHash"), *school);
         },
         "karin", "Vinter 2027", false},
        {"a machine file that cannot be read",
         [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); },
         {},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("%1.conf").arg(QLatin1String(c.name)));
        c.prepare(path);
        QSettings machine(path, QSettings::IniFormat);
        ExamSettings settings = ExamSettings::load(user, machine);
        EXPECT_FALSE(teacherLoginAccepted(settings, QStringLiteral("eve"), QStringLiteral("x")))
            << "the user's own settings name no teacher";
        EXPECT_EQ(settings.builtInPassword, c.builtIn);
        if (c.acceptedUser.isEmpty()) {
            EXPECT_FALSE(
                teacherLoginAccepted(settings, QStringLiteral("rek"), QStringLiteral("lintmoss")));
            continue;
        }
        EXPECT_TRUE(teacherLoginAccepted(settings, c.acceptedUser, c.acceptedPassword));
        // Told once a run, and only about the built-in password.
        EXPECT_EQ(logInTeacher(settings, c.acceptedUser, c.acceptedPassword).tellBuiltInPassword,
                  c.builtIn);
        EXPECT_FALSE(
            logInTeacher(settings, c.acceptedUser, c.acceptedPassword).tellBuiltInPassword);
    }
}

TEST(TeacherLogin, ASchoolsOwnPasswordReplacesTheOldOne) {
    ExamSettings settings;
    const auto hash = hashTeacherPassword(QStringLiteral("Vinter 2027"));
    ASSERT_TRUE(hash);
    EXPECT_FALSE(hash->contains(QStringLiteral("Vinter")));
    settings.teacherPasswordHash = *hash;
    EXPECT_TRUE(teacherLoginAccepted(settings, "rek", QStringLiteral("Vinter 2027")));
    EXPECT_FALSE(teacherLoginAccepted(settings, "rek", QStringLiteral("lintmoss")));
    settings.teacherPasswordHash = QStringLiteral("not a hash");
    EXPECT_FALSE(teacherLoginAccepted(settings, "rek", QStringLiteral("not a hash")));
}

}  // namespace
}  // namespace bsql
