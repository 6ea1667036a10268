// brenvals-sql-cli teacher-login: a school sets its own teacher login; only a hash is stored.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

#include "teacherlogin/teacher_login.h"
#include "test_support.h"

namespace bsql {
namespace {

struct CliResult {
    int status = -1;
    QByteArray out, err;
};

// Runs the tool with the user's settings in home/config and the machine's in machine (the
// first folder of XDG_CONFIG_DIRS, in place of /etc/xdg).
CliResult teacherLogin(const QTemporaryDir& home, const QStringList& args, const QByteArray& input,
                       const QString& machine = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"),
                       machine.isEmpty() ? home.filePath(QStringLiteral("machine")) : machine);
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli"),
            QStringList{QStringLiteral("teacher-login")} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QString settingsFile(const QTemporaryDir& home) {
    return home.filePath(QStringLiteral("config/Brenvals/Brenvals SQL.conf"));
}

QString machineFile(const QString& machine) {
    return QDir(machine).filePath(QStringLiteral("Brenvals/Brenvals SQL.conf"));
}

TEST(TeacherLoginCommand, StoresTheUserAndAHashThatTheLoginAccepts) {
    QTemporaryDir home;
    const CliResult run =
        teacherLogin(home, {"--user", "Karin", "--password-file", "-"}, "Vinter 2027\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString machine = machineFile(home.filePath(QStringLiteral("machine")));
    QFile file(machine);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Vinter")) << "the password is never stored";
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::ReadGroup | QFile::ReadOther)
        << "every user's program reads the login; only the owner writes it";
    EXPECT_FALSE(QFile::exists(settingsFile(home))) << "the user's settings are not touched";

    QSettings user(settingsFile(home), QSettings::IniFormat);
    const ExamSettings settings = ExamSettings::load(user, {machine});
    EXPECT_TRUE(settings.ignoredLoginFiles.empty()) << "the file is one the program trusts";
    EXPECT_EQ(settings.teacherUserName, QStringLiteral("Karin"));
    EXPECT_TRUE(
        teacherLoginAccepted(settings, QStringLiteral("karin"), QStringLiteral("Vinter 2027")));
    EXPECT_FALSE(teacherLoginAccepted(settings, QStringLiteral("rek"), QStringLiteral("lintmoss")));
}

// A user who may not write the machine's settings is refused, and nothing changes: above all,
// the login does not go to the user's own settings instead.
TEST(TeacherLoginCommand, WithoutTheRightToWriteTheMachinesSettingsNothingChanges) {
    struct Case {
        const char* name;
        std::function<QString(const QTemporaryDir&)> machine;  // "" skips the case
    };
    const std::vector<Case> cases = {
        // A folder that cannot be made, even by root: its parent is a file.
        {"a folder that cannot be made",
         [](const QTemporaryDir& home) {
             QFile blocker(home.filePath(QStringLiteral("blocker")));
             EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
             return home.filePath(QStringLiteral("blocker/xdg"));
         }},
        // The real case: the folder is there but not writable. Root may write it anyway, so
        // the case runs only where this process, like a student, may not.
        {"a folder without write permission",
         [](const QTemporaryDir& home) {
             const QString machine = home.filePath(QStringLiteral("readonly"));
             EXPECT_TRUE(QDir().mkpath(machine + QStringLiteral("/Brenvals")));
             for (const QString& folder : {machine + QStringLiteral("/Brenvals"), machine})
                 QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther);
             return ::access(QFile::encodeName(machine + "/Brenvals").constData(), W_OK) == 0
                        ? QString()
                        : machine;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString machine = c.machine(home);
        if (machine.isEmpty()) {
            std::cout << "skipped (this process may write any folder): " << c.name << "\n";
            continue;
        }
        const CliResult run = teacherLogin(home, {"--password-file", "-"}, "x\n", machine);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("cannot write the settings of the whole machine"))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Nothing was changed")) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(settingsFile(home)));
        EXPECT_FALSE(QFile::exists(machineFile(machine)));
        QFile::setPermissions(machine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(machine + QStringLiteral("/Brenvals"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

uid_t nobody() {
    const passwd* entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

// The command writes no login that the desktop program would ignore: not into a folder a student
// owns ($XDG_CONFIG_DIRS=$HOME/x), nor where others may change the file or a folder above it.
TEST(TeacherLoginCommand, RefusesToWriteWhereTheProgramWouldIgnoreIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to hand folders to another owner";
    struct Case {
        const char* name;
        // Prepares the machine folder; an existing settings file is left in it.
        std::function<bool(const QString& machine)> prepare;
    };
    auto chown = [](const QString& path) {
        return ::chown(QFile::encodeName(path).constData(), nobody(), static_cast<gid_t>(-1)) == 0;
    };
    auto existingFile = [](const QString& machine) {
        QFile file(machineFile(machine));
        return QDir().mkpath(machine + QStringLiteral("/Brenvals")) &&
               file.open(QIODevice::WriteOnly) &&
               file.write("[General]\nteacherUserName=old\n") > 0;
    };
    const std::vector<Case> cases = {
        {"a folder of a student's own",
         [&](const QString& machine) { return QDir().mkpath(machine) && chown(machine); }},
        {"a folder anyone may write",
         [](const QString& machine) {
             return QDir().mkpath(machine) &&
                    ::chmod(QFile::encodeName(machine).constData(), 0777) == 0;
         }},
        {"a settings file of another user",
         [&](const QString& machine) {
             return existingFile(machine) && chown(machineFile(machine));
         }},
        {"a settings file its group may write",
         [&](const QString& machine) {
             return existingFile(machine) &&
                    ::chmod(QFile::encodeName(machineFile(machine)).constData(), 0664) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString machine = home.filePath(QStringLiteral("x"));
        ASSERT_TRUE(c.prepare(machine));
        QByteArray before;
        if (QFile file(machineFile(machine)); file.open(QIODevice::ReadOnly))
            before = file.readAll();
        const CliResult run = teacherLogin(home, {"--password-file", "-"}, "x\n", machine);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("will not write the teacher's login"))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Nothing was changed")) << run.err.toStdString();
        QFile file(machineFile(machine));
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
        EXPECT_FALSE(QFile::exists(settingsFile(home)));
    }
}

// A new teacher learns from the help how to log in before the school has a password, and how the
// school sets one.
TEST(TeacherLoginCommand, TheHelpSaysTheFirstPasswordAndHowToSetTheSchoolsOwn) {
    QTemporaryDir home;
    const CliResult run = teacherLogin(home, {"--help"}, {});
    EXPECT_EQ(run.status, 0);
    for (const char* text : {"user name rek", "password lintmoss",
                             "sudo brenvals-sql-cli teacher-login --user NAME --password-file -"})
        EXPECT_TRUE(run.out.contains(text)) << text << "\n" << run.out.toStdString();
}

TEST(TeacherLoginCommand, BadUsageChangesNothing) {
    const std::vector<std::pair<QStringList, QByteArray>> cases = {
        {{}, "secret\n"},                                 // no password file
        {{"--password-file", "-"}, "\n"},                 // an empty password
        {{"--user", "", "--password-file", "-"}, "x\n"},  // an empty user name
        {{"--password-file", "/no/such/file"}, {}},
        {{"--password-file", "-", "extra"}, "x\n"},
        // A password file without end, or with no line end in sight, is not read on.
        {{"--password-file", "/dev/zero"}, {}},
        {{"--password-file", "-"}, QByteArray(10000, 'a') + "\n"},
    };
    for (const auto& [args, input] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QTemporaryDir home;
        const CliResult run = teacherLogin(home, args, input);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFile::exists(settingsFile(home)));
        EXPECT_FALSE(QFile::exists(machineFile(home.filePath(QStringLiteral("machine")))));
    }
}

}  // namespace
}  // namespace bsql
