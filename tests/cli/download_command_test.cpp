#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "ftp_test_server.h"
#include "startup/startup.h"
#include "test_support.h"

using namespace bsql;
using bsql::testing::FtpTestServer;

namespace {

const QString kCli = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli");

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct CliRun {
    int exitCode = -1;
    QString out, err;
};

// A program directory with the old master, a served new master, and a settings folder of its
// own, so the user's real settings never take part.
class DownloadCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid() && servedDir.isValid() && configDir.isValid());
        master = bsql::testing::copyMaster(programDir, kMasterFileName);
        oldMaster = readBytes(master);
        ASSERT_TRUE(QDir(servedDir.path()).mkpath(QStringLiteral("brenvalSQL")));
        offered = oldMaster;
        const qsizetype at = offered.indexOf("Cayman Joke");
        ASSERT_GE(at, 0);
        offered[at] = 'K';
        QFile served(servedDir.filePath(QStringLiteral("brenvalSQL/taxreg000.mdb")));
        ASSERT_TRUE(served.open(QIODevice::WriteOnly));
        ASSERT_EQ(served.write(offered), offered.size());
    }

    // The settings file the command reads, as the desktop program keeps it.
    void storeSettings(const std::vector<std::pair<QString, QVariant>>& values) {
        QSettings stored(configDir.filePath(QStringLiteral("Brenvals/Brenvals SQL.conf")),
                         QSettings::IniFormat);
        for (const auto& [key, value] : values) stored.setValue(key, value);
    }

    CliRun run(const QStringList& args, const QByteArray& input = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir.path());
        env.remove(QStringLiteral("BRENVALS_PROGRAM_DIR"));
        p.setProcessEnvironment(env);
        p.start(kCli, QStringList{QStringLiteral("download")} + args);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QString url(int port) const {
        return QStringLiteral("ftp://127.0.0.1:%1/brenvalSQL/taxreg000.mdb").arg(port);
    }

    QStringList programFiles() const { return QDir(programDir.path()).entryList(QDir::Files); }

    QTemporaryDir programDir, servedDir, configDir;
    QString master;
    QByteArray oldMaster, offered;
};

TEST_F(DownloadCommandTest, TheSettingsAloneReachTheServer) {
    FtpTestServer server({servedDir.path()});
    ASSERT_TRUE(server.started());
    const DownloadConfig c = server.config();
    storeSettings({{"downloadHost", c.host},
                   {"downloadPort", c.port},
                   {"downloadUser", c.user},
                   {"downloadPassword", c.password}});

    const CliRun r = run({QStringLiteral("--program-dir"), programDir.path()});

    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readBytes(master), offered);
    EXPECT_TRUE(r.err.contains(QStringLiteral("received %1 of %1 bytes").arg(offered.size())))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(r.err.contains(c.password));
    EXPECT_EQ(programFiles(), QStringList{kMasterFileName});
}

TEST_F(DownloadCommandTest, OptionsOverrideTheSettingsForOneRun) {
    FtpTestServer server({servedDir.path()});
    ASSERT_TRUE(server.started());
    const DownloadConfig c = server.config();
    storeSettings({{"downloadHost", "ftp.unreachable.invalid"},
                   {"downloadUser", "someone"},
                   {"downloadPassword", "stored-password"}});
    QTemporaryDir secrets;
    const QString wrongFile = secrets.filePath(QStringLiteral("wrong"));
    QFile f(wrongFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not-the-password\n");
    f.close();

    struct Case {
        const char* name;
        QStringList passwordArgs;
        QByteArray input;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"password on standard input",
         {QStringLiteral("--password-file"), QStringLiteral("-")},
         c.password.toUtf8() + "\r\n",
         0},
        {"wrong password in a file", {QStringLiteral("--password-file"), wrongFile}, {}, 1},
        {"stored password is not this server's", {}, {}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QFile::remove(master);
        bsql::testing::copyMaster(programDir, kMasterFileName);
        const CliRun r = run(
            QStringList{QStringLiteral("--program-dir"), programDir.path(), QStringLiteral("--url"),
                        url(server.port()), QStringLiteral("--user"), c.user} +
                k.passwordArgs,
            k.input);
        EXPECT_EQ(r.exitCode, k.exitCode) << r.err.toStdString();
        EXPECT_EQ(readBytes(master), k.exitCode == 0 ? offered : oldMaster);
        if (k.exitCode != 0) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("refused the user name or password")))
                << r.err.toStdString();
        }
        for (const QString& secret :
             {c.password, QStringLiteral("not-the-password"), QStringLiteral("stored-password")})
            EXPECT_FALSE(r.err.contains(secret) || r.out.contains(secret));
        EXPECT_EQ(programFiles(), QStringList{kMasterFileName});
    }
}

// The desktop program runs the command with every setting as an option, so nothing stored
// decides: the path from the login folder, plain FTP, the time-out and the master's file.
TEST_F(DownloadCommandTest, EverySettingHasAnOption) {
    FtpTestServer server({servedDir.path()});
    ASSERT_TRUE(server.started());
    const DownloadConfig c = server.config();
    storeSettings({{"downloadHost", "ftp.unreachable.invalid"},
                   {"downloadPath", "/elsewhere/none.mdb"},
                   {"downloadTls", true},
                   {"downloadTimeoutSeconds", 1}});
    const QString other = programDir.filePath(QStringLiteral("other.mdb"));
    ASSERT_TRUE(QFile::copy(master, other));

    const CliRun r = run(
        {QStringLiteral("--program-dir=") + programDir.path(), QStringLiteral("--master=") + other,
         QStringLiteral("--url=ftp://127.0.0.1:%1/").arg(server.port()),
         QStringLiteral("--path=brenvalSQL/taxreg000.mdb"), QStringLiteral("--user=") + c.user,
         QStringLiteral("--password-file=-"), QStringLiteral("--no-tls"),
         QStringLiteral("--timeout=20")},
        c.password.toUtf8() + '\n');

    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readBytes(other), offered);
    EXPECT_EQ(readBytes(master), oldMaster);
    EXPECT_EQ(programFiles(), (QStringList{QStringLiteral("other.mdb"), kMasterFileName}));
}

// SIGTERM (the desktop program's Cancel) and SIGINT (Ctrl+C) stop a download under way: the
// temporary file goes, the old master stays, and the command ends by the signal.
TEST_F(DownloadCommandTest, AStopSignalKeepsTheOldMasterAndLeavesNoFile) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        FtpTestServer::Options options{servedDir.path()};
        options.stall = FtpTestServer::Stall::Transfer;
        options.stallAfter = 16384;
        FtpTestServer server(options);
        ASSERT_TRUE(server.started());
        const DownloadConfig c = server.config();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir.path());
        p.setProcessEnvironment(env);
        p.start(kCli,
                {QStringLiteral("download"), QStringLiteral("--program-dir"), programDir.path(),
                 QStringLiteral("--url"), url(server.port()), QStringLiteral("--user"), c.user,
                 QStringLiteral("--password-file"), QStringLiteral("-")});
        ASSERT_TRUE(p.waitForStarted(10000));
        p.write(c.password.toUtf8() + '\n');
        p.closeWriteChannel();
        QByteArray err;
        const QDeadlineTimer deadline(20000);
        while (!err.contains("received 16384 of") && !deadline.hasExpired() &&
               p.state() == QProcess::Running) {
            p.waitForReadyRead(50);
            err += p.readAllStandardError();
        }
        ASSERT_TRUE(err.contains("received 16384 of")) << err.toStdString();

        ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), signal), 0);
        ASSERT_TRUE(p.waitForFinished(10000));
        err += p.readAllStandardError();

        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(
            err.contains("the download failed, the master is unchanged: The download was "
                         "cancelled."))
            << err.toStdString();
        EXPECT_EQ(readBytes(master), oldMaster);
        EXPECT_EQ(programFiles(), QStringList{kMasterFileName});
    }
}

TEST_F(DownloadCommandTest, BadUsageChangesNothing) {
    struct Case {
        QStringList args;
        QString message;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("--password"), QStringLiteral("secret")},
         QStringLiteral("Unknown option 'password'")},
        {{QStringLiteral("--url"), QStringLiteral("ftp://student:secret@127.0.0.1/x.mdb")},
         QStringLiteral("must not hold a user name or password")},
        {{QStringLiteral("--url"), QStringLiteral("http://127.0.0.1/x.mdb")},
         QStringLiteral("ftp://HOST:PORT/PATH")},
        {{QStringLiteral("--password-file"), programDir.filePath(QStringLiteral("none"))},
         QStringLiteral("cannot read the password file")},
        {{QStringLiteral("--program-dir"), programDir.filePath(QStringLiteral("none"))},
         QStringLiteral("no program directory")},
        {{QStringLiteral("--tls"), QStringLiteral("--no-tls")},
         QStringLiteral("--tls and --no-tls exclude each other")},
        {{QStringLiteral("--timeout"), QStringLiteral("0")},
         QStringLiteral("--timeout must be a whole number of seconds")},
        {{QStringLiteral("--timeout=soon")},
         QStringLiteral("--timeout must be a whole number of seconds")},
        {{QStringLiteral("--path=")}, QStringLiteral("--path needs the file on the server")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(readBytes(master), oldMaster);
    }
}

// A settings file that holds the download password is made readable by its owner alone; one
// without it keeps its permissions.
TEST_F(DownloadCommandTest, ASettingsFileWithThePasswordBecomesTheOwnersAlone) {
    const QString file = configDir.filePath(QStringLiteral("Brenvals/Brenvals SQL.conf"));
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const bool withPassword : {false, true}) {
        SCOPED_TRACE(withPassword);
        QFile::remove(file);
        storeSettings({{"downloadPort", 21}});
        if (withPassword) storeSettings({{"downloadPassword", "site secret"}});
        ASSERT_TRUE(QFile::setPermissions(file, readable));
        run({QStringLiteral("--program-dir"), programDir.path()});
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        EXPECT_EQ(QFile::permissions(file) & (others | QFile::ReadOwner | QFile::WriteOwner),
                  withPassword ? (QFile::ReadOwner | QFile::WriteOwner) : readable);
    }
}

TEST_F(DownloadCommandTest, NoServerSetFailsAtOnce) {
    const CliRun r = run({QStringLiteral("--program-dir"), programDir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("No download server is set"))) << r.err.toStdString();
    EXPECT_EQ(readBytes(master), oldMaster);
}

}  // namespace
