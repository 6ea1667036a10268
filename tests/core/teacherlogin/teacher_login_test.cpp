#include "teacherlogin/teacher_login.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <map>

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
        const ExamSettings settings = ExamSettings::load(stored, {stored.fileName()});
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
        ExamSettings settings = ExamSettings::load(user, {path});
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

// Writes the school's login to path as an administrator would.
void writeLogin(const QString& path, const QString& user, const QString& password) {
    // Hashing takes a second on purpose; a test hashes each password once.
    static std::map<QString, QString> hashes;
    if (!hashes.count(password)) hashes[password] = hashTeacherPassword(password).value_or("");
    const QString* hash = &hashes[password];
    ASSERT_FALSE(hash->isEmpty());
    QSettings machine(path, QSettings::IniFormat);
    machine.setValue(QStringLiteral("teacherUserName"), user);
    machine.setValue(QStringLiteral("teacherPasswordHash"), *hash);
    machine.sync();
    ASSERT_EQ(machine.status(), QSettings::NoError);
}

uid_t nobody() {
    const passwd* entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

bool chownTo(const QString& path, uid_t uid) {
    return ::chown(QFile::encodeName(path).constData(), uid, static_cast<gid_t>(-1)) == 0;
}

bool chmodTo(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A settings file that anyone but the administrator may have written, or that lies in a folder
// someone else may change, names no teacher: a student who points $XDG_CONFIG_DIRS at a folder of
// their own cannot log in with a password of their own. The login falls to the next file (the
// machine's in /etc/xdg) and, with none, to the built-in one, and the teacher is told once.
TEST(TeacherLogin, ASettingsFileOthersMayHaveWrittenIsIgnored) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to hand files to another owner";
    struct Case {
        const char* name;
        // Changes the machine file or its folders after the login is written.
        std::function<bool(const QString& root, const QString& file)> spoil;
        const char* why;  // in the reason given; empty: the file is trusted
    };
    const std::vector<Case> cases = {
        {"the file belongs to another user",
         [](const QString&, const QString& file) { return chownTo(file, nobody()); },
         "belongs to the user"},
        {"the file may be written by its group",
         [](const QString&, const QString& file) { return chmodTo(file, 0664); },
         "others may change"},
        {"the file may be written by anyone",
         [](const QString&, const QString& file) { return chmodTo(file, 0646); },
         "others may change"},
        {"its folder belongs to another user",
         [](const QString& root, const QString&) { return chownTo(root + "/Brenvals", nobody()); },
         "belongs to the user"},
        {"a folder above it may be written by anyone",
         [](const QString& root, const QString&) { return chmodTo(root, 0777); },
         "others may change"},
        {"a link to a file in a folder of another user",
         [](const QString& root, const QString& file) {
             const QString away = root + "/away";
             return QDir().mkpath(away) && QFile::rename(file, away + "/login.conf") &&
                    QFile::link(away + "/login.conf", file) && chownTo(away, nobody());
         },
         "belongs to the user"},
        {"a folder above it anyone may write, with its sticky bit (as /tmp)",
         [](const QString& root, const QString&) { return chmodTo(root, 01777); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("xdg"));
        const QString file = root + QStringLiteral("/Brenvals/Brenvals SQL.conf");
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Brenvals")));
        writeLogin(file, QStringLiteral("eve"), QStringLiteral("student"));
        ASSERT_TRUE(c.spoil(root, file));
        QSettings user(dir.filePath(QStringLiteral("user.conf")), QSettings::IniFormat);
        ExamSettings settings = ExamSettings::load(user, {file});
        const bool trusted = *c.why == '\0';
        EXPECT_EQ(teacherLoginAccepted(settings, "eve", "student"), trusted);
        EXPECT_EQ(teacherLoginAccepted(settings, "rek", "lintmoss"), !trusted)
            << "an ignored file leaves the built-in login";
        ASSERT_EQ(settings.ignoredLoginFiles.size(), trusted ? 0u : 1u);
        if (trusted) continue;
        EXPECT_EQ(settings.ignoredLoginFiles[0].path, file);
        EXPECT_TRUE(settings.ignoredLoginFiles[0].why.contains(QLatin1String(c.why)))
            << settings.ignoredLoginFiles[0].why.toStdString();
        // Said at the first login of the run, and only then.
        const TeacherLogin first = logInTeacher(settings, "eve", "student");
        EXPECT_FALSE(first.accepted);
        EXPECT_TRUE(first.ignoredFilesNotice.contains(file))
            << first.ignoredFilesNotice.toStdString();
        EXPECT_TRUE(logInTeacher(settings, "eve", "student").ignoredFilesNotice.isEmpty());
    }
}

// A file that is ignored does not hide the next: the machine's own login still holds.
TEST(TeacherLogin, AnIgnoredFileGivesWayToTheMachinesOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to hand files to another owner";
    QTemporaryDir dir;
    const QString planted = dir.filePath(QStringLiteral("student/login.conf"));
    const QString machine = dir.filePath(QStringLiteral("etc/login.conf"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("student"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("etc"))));
    writeLogin(planted, QStringLiteral("eve"), QStringLiteral("student"));
    ASSERT_TRUE(chownTo(dir.filePath(QStringLiteral("student")), nobody()));
    writeLogin(machine, QStringLiteral("karin"), QStringLiteral("Vinter 2027"));
    QSettings user(dir.filePath(QStringLiteral("user.conf")), QSettings::IniFormat);
    const ExamSettings settings = ExamSettings::load(user, {planted, machine});
    EXPECT_TRUE(teacherLoginAccepted(settings, "karin", "Vinter 2027"));
    EXPECT_FALSE(teacherLoginAccepted(settings, "eve", "student"));
    EXPECT_FALSE(teacherLoginAccepted(settings, "rek", "lintmoss"));
    EXPECT_EQ(settings.loginFile, machine);
    // Where the environment names no folder of its own, /etc/xdg is the one read.
    EXPECT_TRUE(
        machineLoginFiles().contains(QStringLiteral("/etc/xdg/Brenvals/Brenvals SQL.conf")));
}

// The machine's login is read at each login: a password an administrator sets while the program
// runs holds at once, and the one it replaced no longer does.
TEST(TeacherLogin, APasswordSetWhileTheProgramRunsHoldsAtTheNextLogin) {
    QTemporaryDir dir;
    const QString machine = dir.filePath(QStringLiteral("login.conf"));
    QSettings user(dir.filePath(QStringLiteral("user.conf")), QSettings::IniFormat);
    ExamSettings settings = ExamSettings::load(user, {machine});
    EXPECT_TRUE(logInTeacher(settings, "rek", "lintmoss").accepted);
    writeLogin(machine, QStringLiteral("rek"), QStringLiteral("Vinter 2027"));
    EXPECT_TRUE(logInTeacher(settings, "rek", "Vinter 2027").accepted);
    EXPECT_FALSE(logInTeacher(settings, "rek", "lintmoss").accepted);
    EXPECT_FALSE(settings.builtInPassword);
}

TEST(TeacherLogin, TheShippedPasswordIsTheOneItsHashHolds) {
    EXPECT_TRUE(teacherLoginAccepted(ExamSettings{}, settings::kTeacherUserNameDefault,
                                     settings::kBuiltInTeacherPassword));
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
