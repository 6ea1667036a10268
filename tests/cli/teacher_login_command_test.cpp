// brenvals-sql-cli teacher-login: a school sets its own teacher login; only a hash is stored.
#include <gtest/gtest.h>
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
    QSettings stored(machine, QSettings::IniFormat);
    const ExamSettings settings = ExamSettings::load(user, stored);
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
