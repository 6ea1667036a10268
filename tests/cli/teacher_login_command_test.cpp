// brenvals-sql-cli teacher-login: a school sets its own teacher login; only a hash is stored.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "answerlog/teacher_login.h"
#include "test_support.h"

namespace bsql {
namespace {

struct CliResult {
    int status = -1;
    QByteArray out, err;
};

// Runs the tool with its settings in home/config.
CliResult teacherLogin(const QTemporaryDir& home, const QStringList& args,
                       const QByteArray& input) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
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

TEST(TeacherLoginCommand, StoresTheUserAndAHashThatTheLoginAccepts) {
    QTemporaryDir home;
    const CliResult run =
        teacherLogin(home, {"--user", "Karin", "--password-file", "-"}, "Vinter 2027\n");
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile file(settingsFile(home));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Vinter")) << "the password is never stored";

    QSettings stored(settingsFile(home), QSettings::IniFormat);
    const TestSettings settings = TestSettings::load(stored);
    EXPECT_EQ(settings.teacherUserName, QStringLiteral("Karin"));
    EXPECT_TRUE(
        teacherLoginAccepted(settings, QStringLiteral("karin"), QStringLiteral("Vinter 2027")));
    EXPECT_FALSE(teacherLoginAccepted(settings, QStringLiteral("rek"), QStringLiteral("lintmoss")));
}

TEST(TeacherLoginCommand, BadUsageChangesNothing) {
    const std::vector<std::pair<QStringList, QByteArray>> cases = {
        {{}, "secret\n"},                                 // no password file
        {{"--password-file", "-"}, "\n"},                 // an empty password
        {{"--user", "", "--password-file", "-"}, "x\n"},  // an empty user name
        {{"--password-file", "/no/such/file"}, {}},
        {{"--password-file", "-", "extra"}, "x\n"},
    };
    for (const auto& [args, input] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QTemporaryDir home;
        const CliResult run = teacherLogin(home, args, input);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFile::exists(settingsFile(home)));
    }
}

}  // namespace
}  // namespace bsql
