/*
 * Tests downloadMaster and MasterDownload against an FtpTestServer serving a temporary directory.
 * A Scene pairs a program directory, which may hold an old master, with the served directory. The
 * table-driven test varies the served bytes, how the server behaves and the config, and checks
 * five things: the outcome, a master that is either wholly new or untouched, permissions kept, no
 * password in the reason, and no leftover file. Further tests cover a full tmpfs disk, cancelling
 * mid-transfer, progress reports and a missing folder. The remaining tests check loading
 * DownloadConfig from settings, forming request and display URLs, and masking a password in text.
 */
#include "download/master_download.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

#include "download/master_check.h"
#include "ftp_test_server.h"
#include "startup/startup.h"
#include "test_support.h"

using namespace bsql;
using bsql::testing::FtpTestServer;

namespace {

// Returns an empty array when the file cannot be opened, so a missing master compares equal to the
// empty oldMaster of a Scene without one.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The bytes of a database made by running statements on a copy of the master (or on an empty
// database).
QByteArray databaseBytes(const QStringList& statements, bool fromMaster = true) {
    // The file lives in a temporary directory that is removed on return, after its bytes have been
    // read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.db"));
    // Without the master nothing is copied, and opening the path makes a new empty database.
    if (fromMaster) {
        EXPECT_TRUE(QFile::copy(bsql::testing::masterPath(), path));
    }
    // Gives the owner read and write rights so the statements can change the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        // Kept in its own scope so the QSqlDatabase handle is gone before removeDatabase is
        // called, as Qt requires for a connection to be removed.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        for (const QString& sql : statements) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql))
                << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        // Closed before the bytes are read so every change is in the file.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return readBytes(path);
}

// A new master that differs from the old one, so its arrival can be seen.
QByteArray newMasterBytes() {
    // Only one company name differs from the master, which is enough for the byte comparison to
    // tell old from new.
    return databaseBytes(
        {QStringLiteral("UPDATE tblCompany SET Name = 'Downloaded Ltd' WHERE CId = 1")});
}

// The program directory and the served directory of one case.
struct Scene {
    // Both directories are removed when the Scene ends, so each case starts empty.
    QTemporaryDir programDir;
    QTemporaryDir served;
    // Set even without an old master, since the download writes to this path.
    QString master;
    QByteArray oldMaster;

    // withOldMaster decides whether an installed master exists before the download.
    explicit Scene(bool withOldMaster) {
        master = QDir(programDir.path()).filePath(kMasterFileName);
        if (withOldMaster) {
            bsql::testing::copyMaster(programDir, kMasterFileName);
            // A master that others may read, as an installation has it.
            QFile::setPermissions(
                master, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            oldMaster = readBytes(master);
        }
        // serve() writes under this folder, the same path the default remote path asks for.
        QDir(served.path()).mkpath(QStringLiteral("brenvalSQL"));
    }
    void serve(const QByteArray& bytes) {
        ASSERT_TRUE(writeBytes(served.filePath(QStringLiteral("brenvalSQL/taxreg000.mdb")), bytes));
    }
    // Lists plain files only, so a temporary file left beside the master shows up here.
    QStringList programFiles() const { return QDir(programDir.path()).entryList(QDir::Files); }
};

// Each value except Running and NotRunning is turned into stall or endless options on the test
// server in the case loop.
enum class Server { Running, NotRunning, SilentAfterConnect, StallsMidFile, Trickles, Endless };

struct Case {
    const char* name;
    bool oldMaster;
    std::function<QByteArray()> served;  // empty: nothing is served
    Server server;
    // Runs after the server's config is taken, so it can override host, port, password, limits or
    // TLS.
    std::function<void(DownloadConfig&)> adjust;
    DownloadOutcome expected;
};

}  // namespace

TEST(MasterDownload, EachOutcomeLeavesAWholeMasterAndNoTemporaryFile) {
    // none leaves the server's config as it is; shortTimeout makes a one-second time-out, so the
    // stall cases end quickly.
    const auto none = [](DownloadConfig&) {};
    const auto shortTimeout = [](DownloadConfig& c) { c.timeoutSeconds = 1; };
    // Each case expects one DownloadOutcome. Only Replaced counts as success; every other outcome
    // must leave the old master byte for byte.
    const std::vector<Case> cases = {
        {"new master replaces the old one", true, newMasterBytes, Server::Running, none,
         DownloadOutcome::Replaced},
        {"new master where there was none", false, newMasterBytes, Server::Running, none,
         DownloadOutcome::Replaced},
        {"path relative to the login folder", true, newMasterBytes, Server::Running,
         [](DownloadConfig& c) { c.remotePath = QStringLiteral("brenvalSQL/taxreg000.mdb"); },
         DownloadOutcome::Replaced},
        {"wrong password", true, newMasterBytes, Server::Running,
         [](DownloadConfig& c) { c.password = QStringLiteral("not-the-password"); },
         DownloadOutcome::LoginRefused},
        {"missing remote file", true, newMasterBytes, Server::Running,
         [](DownloadConfig& c) { c.remotePath = QStringLiteral("/brenvalSQL/taxreg999.mdb"); },
         DownloadOutcome::RemoteMissing},
        {"server not running", true, newMasterBytes, Server::NotRunning, none,
         DownloadOutcome::Unreachable},
        {"a file that is not a database", true,
         [] { return QByteArray("<html>Not found</html>\r\n"); }, Server::Running, none,
         DownloadOutcome::NotAMaster},
        {"an empty file", true, [] { return QByteArray(); }, Server::Running, none,
         DownloadOutcome::NotAMaster},
        {"the first half of a database", true,
         [] {
             // Half of a real master starts like a database but is incomplete, and must still be
             // NotAMaster.
             const QByteArray whole = readBytes(bsql::testing::masterPath());
             return whole.left(whole.size() / 2);
         },
         Server::Running, none, DownloadOutcome::NotAMaster},
        {"a database without the tables", true,
         [] { return databaseBytes({QStringLiteral("CREATE TABLE notes (x TEXT)")}, false); },
         Server::Running, none, DownloadOutcome::NotAMaster},
        {"a table without one of its columns", true,
         [] {
             // A sound database whose tblPerson lacks LastRaid, so the column check has to refuse
             // it.
             return databaseBytes({QStringLiteral("ALTER TABLE tblPerson DROP COLUMN LastRaid")});
         },
         Server::Running, none, DownloadOutcome::NotAMaster},
        {"a view in place of a table", true,
         [] {
             // The view has the table's name and columns, so only a check that the name belongs to
             // a table tells it apart.
             return databaseBytes({QStringLiteral("DROP TABLE tblTaxArea"),
                                   QStringLiteral("CREATE VIEW tblTaxArea AS SELECT 1 AS TId, "
                                                  "'x' AS Name, 2 AS Tax")});
         },
         Server::Running, none, DownloadOutcome::NotAMaster},
        {"server silent after connecting", true, newMasterBytes, Server::SilentAfterConnect,
         shortTimeout, DownloadOutcome::TimedOut},
        {"server stalls in the middle of the file", true, newMasterBytes, Server::StallsMidFile,
         shortTimeout, DownloadOutcome::TimedOut},
        // 2 bytes a second would hold the download for hours, each within the time-out.
        {"server sends two bytes a second", true, newMasterBytes, Server::Trickles, shortTimeout,
         DownloadOutcome::TimedOut},
        {"server sends without end", true, newMasterBytes, Server::Endless,
         [](DownloadConfig& c) { c.maxBytes = 256 << 10; }, DownloadOutcome::TooLarge},
        {"a file larger than the bound, its size announced", true, newMasterBytes, Server::Running,
         [](DownloadConfig& c) { c.maxBytes = 16 << 10; }, DownloadOutcome::TooLarge},
        {"TLS demanded from a server without it", true, newMasterBytes, Server::Running,
         [](DownloadConfig& c) { c.tls = true; }, DownloadOutcome::TransferFailed},
        {"no server address set", true, newMasterBytes, Server::Running,
         [](DownloadConfig& c) { c.host.clear(); }, DownloadOutcome::NoServer},
        {"server address that is no host name", true, newMasterBytes, Server::Running,
         [](DownloadConfig& c) { c.host = QStringLiteral("evil.test/x?y"); },
         DownloadOutcome::BadSetting},
    };
    // A new Scene and a new server for each case keep one case's files from reaching the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.oldMaster);
        // The factory runs once, and the same bytes are later compared with the master after a
        // success.
        const QByteArray served = c.served();
        scene.serve(served);
        FtpTestServer::Options options{scene.served.path()};
        if (c.server == Server::SilentAfterConnect) options.stall = FtpTestServer::Stall::Greeting;
        if (c.server == Server::StallsMidFile) options.stall = FtpTestServer::Stall::Transfer;
        if (c.server == Server::Trickles) options.stall = FtpTestServer::Stall::Trickle;
        options.endless = c.server == Server::Endless;
        FtpTestServer server(options);
        ASSERT_TRUE(server.started());
        DownloadConfig config = server.config();
        // The server is stopped and the port swapped for an unused one, so the connection itself
        // fails.
        if (c.server == Server::NotRunning) {
            server.stop();
            config.port = bsql::testing::unusedPort();
        }
        // Applied last, so its changes win over both the server's config and the port swap.
        c.adjust(config);

        const DownloadResult result = downloadMaster(config, scene.master);

        EXPECT_EQ(result.outcome, c.expected) << result.reason.toStdString();
        EXPECT_EQ(result.succeeded(), c.expected == DownloadOutcome::Replaced);
        // The reason must never hold the server's password, whatever the outcome.
        EXPECT_FALSE(result.reason.contains(server.config().password));
        if (result.succeeded()) {
            EXPECT_TRUE(result.reason.isEmpty());
            EXPECT_EQ(readBytes(scene.master), served);
            if (c.oldMaster) {
                // The test process owns the file, so Qt reports the user bits the same as the
                // owner bits; the expected set is the old master's read and write rights.
                EXPECT_EQ(QFileInfo(scene.master).permissions(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                              QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther)
                    << "the new master keeps the old one's permissions";
            }
        } else {
            EXPECT_FALSE(result.reason.isEmpty());
            EXPECT_EQ(readBytes(scene.master), scene.oldMaster) << "the old master is untouched";
        }
        // The program folder holds only the master: the new one after success, the old one if
        // there was one, and nothing when a first download failed.
        EXPECT_EQ(
            scene.programFiles(),
            (c.oldMaster || result.succeeded() ? QStringList{kMasterFileName} : QStringList{}))
            << "no temporary file is left";
    }
}

// A disk too full for the new master: the download says so in those words, and the old master
// stays with no part left beside it.
TEST(MasterDownload, AFullDiskIsReportedAsOne) {
    QTemporaryDir outer, served;
    const QString program = outer.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(program));
    const qint64 masterSize = QFileInfo(bsql::testing::masterPath()).size();
    // Room for the old master and a few pages more, not for a second copy.
    bsql::testing::SmallDisk disk(program, masterSize + 8192);
    // Mounting a tmpfs needs privileges, so the test is skipped rather than failed where they are
    // missing.
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.why()
                     << "); the test needs root or CAP_SYS_ADMIN";
    const QString master = QDir(program).filePath(kMasterFileName);
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), master));
    const QByteArray oldMaster = readBytes(master);
    ASSERT_TRUE(QDir(served.path()).mkpath(QStringLiteral("brenvalSQL")));
    ASSERT_TRUE(
        writeBytes(served.filePath(QStringLiteral("brenvalSQL/taxreg000.mdb")), newMasterBytes()));
    FtpTestServer server({served.path()});
    ASSERT_TRUE(server.started());

    // The result must be FileError, and its reason must say in plain words that the disk is full.
    const DownloadResult result = downloadMaster(server.config(), master);
    EXPECT_EQ(result.outcome, DownloadOutcome::FileError);
    EXPECT_TRUE(result.reason.contains(QLatin1String("the disk is full")))
        << result.reason.toStdString();
    EXPECT_EQ(readBytes(master), oldMaster);
    // Hidden files are listed too, so a hidden partial file would also fail the check.
    EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden), QStringList{kMasterFileName});
}

TEST(MasterDownload, CancelDuringTheTransferKeepsTheOldMaster) {
    Scene scene(true);
    scene.serve(newMasterBytes());
    // The server stalls during the transfer; the test expects exactly 8192 bytes to arrive before
    // it does.
    FtpTestServer server({scene.served.path(), QStringLiteral("student"),
                          QStringLiteral("Pw-4711-secret"), FtpTestServer::Stall::Transfer, 8192});
    ASSERT_TRUE(server.started());

    MasterDownload download(server.config(), scene.master);
    ASSERT_TRUE(download.start());
    // Polls for up to 200 rounds of 100 ms until bytes arrive; poll returns true while the
    // download is still running.
    for (int i = 0; i < 200 && download.bytesReceived() == 0; ++i) ASSERT_TRUE(download.poll(100));
    ASSERT_EQ(download.bytesReceived(), 8192);
    // The size the server announced is the served file's size, known before the transfer ends.
    EXPECT_EQ(download.bytesExpected(),
              QFileInfo(scene.served.filePath("brenvalSQL/taxreg000.mdb")).size());

    // What has arrived so far is in an unnamed file: nothing half-written shows in the folder.
    EXPECT_EQ(scene.programFiles(), QStringList{kMasterFileName});

    download.cancel();
    // After cancel() the download has stopped, and poll(0) reports it as no longer running.
    EXPECT_FALSE(download.running());
    EXPECT_FALSE(download.poll(0));
    EXPECT_EQ(download.result().outcome, DownloadOutcome::Cancelled);
    EXPECT_EQ(readBytes(scene.master), scene.oldMaster);
    EXPECT_EQ(scene.programFiles(), QStringList{kMasterFileName});
}

TEST(MasterDownload, ReportsTheSizeAndTheBytesReceived) {
    Scene scene(false);
    const QByteArray served = newMasterBytes();
    scene.serve(served);
    FtpTestServer server({scene.served.path()});
    ASSERT_TRUE(server.started());
    std::vector<std::pair<qint64, qint64>> seen;
    // Records every progress report as a (bytes received, size) pair.
    const DownloadResult result =
        downloadMaster(server.config(), scene.master,
                       [&](qint64 got, qint64 size) { seen.emplace_back(got, size); });
    ASSERT_TRUE(result.succeeded()) << result.reason.toStdString();
    ASSERT_FALSE(seen.empty());
    // The last report has both numbers equal to the file size.
    EXPECT_EQ(seen.back(), std::make_pair(qint64(served.size()), qint64(served.size())));
    // The received count never goes back.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].first, seen[i - 1].first);
}

TEST(MasterDownload, AFolderThatDoesNotExistFailsBeforeConnecting) {
    QTemporaryDir dir;
    DownloadConfig config;
    config.host = QStringLiteral("127.0.0.1");
    // An unused port means that if the download connected before failing, it could not have
    // reached a server.
    config.port = bsql::testing::unusedPort();
    const DownloadResult result =
        downloadMaster(config, dir.filePath(QStringLiteral("gone/taxreg000.mdb")));
    EXPECT_EQ(result.outcome, DownloadOutcome::FileError) << result.reason.toStdString();
    // The missing folder is not created by the failed download.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

TEST(MasterCheck, TheBuiltMasterIsSound) {
    QString problem;
    EXPECT_TRUE(isSoundMaster(bsql::testing::masterPath(), &problem)) << problem.toStdString();
}

// Each row clears the settings, stores its values, and checks the config that load() returns.
TEST(DownloadConfig, StoredValuesReplaceTheDefaults) {
    QTemporaryDir dir;
    QSettings stored(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> values;
        std::function<void(const DownloadConfig&)> expect;
    };
    const std::vector<Row> rows = {
        {"nothing stored",
         {},
         [](const DownloadConfig& c) {
             // Nothing stored leaves no host, so a download without a setting has no server.
             EXPECT_EQ(c.host, QString());
             EXPECT_EQ(c.port, 21);
             EXPECT_EQ(c.remotePath, QStringLiteral("/brenvalSQL/taxreg000.mdb"));
             EXPECT_EQ(c.user, QStringLiteral("brenvalSQL"));
             EXPECT_EQ(c.password, QStringLiteral("7kq41m"));
             EXPECT_FALSE(c.tls);
             EXPECT_EQ(c.timeoutSeconds, 60);
             EXPECT_EQ(c.maxBytes, qint64(64) << 20);
         }},
        {"all stored",
         {{"downloadHost", " ftp.school.test "},
          {"downloadPort", 2121},
          {"downloadPath", "/pub/master.mdb"},
          {"downloadUser", "school"},
          {"downloadPassword", "pa:ss@word"},
          {"downloadTls", true},
          {"downloadTimeoutSeconds", 15},
          {"downloadMaxMegabytes", 8}},
         [](const DownloadConfig& c) {
             // The stored host is trimmed of its surrounding spaces.
             EXPECT_EQ(c.host, QStringLiteral("ftp.school.test"));
             EXPECT_EQ(c.port, 2121);
             EXPECT_EQ(c.remotePath, QStringLiteral("/pub/master.mdb"));
             EXPECT_EQ(c.user, QStringLiteral("school"));
             EXPECT_EQ(c.password, QStringLiteral("pa:ss@word"));
             EXPECT_TRUE(c.tls);
             EXPECT_EQ(c.timeoutSeconds, 15);
             // Megabytes are turned into bytes by shifting left by 20, so 8 gives 8388608.
             EXPECT_EQ(c.maxBytes, qint64(8) << 20);
         }},
        {"unusable numbers keep the defaults",
         {{"downloadPort", 70000}, {"downloadTimeoutSeconds", 0}, {"downloadMaxMegabytes", 0}},
         [](const DownloadConfig& c) {
             EXPECT_EQ(c.port, 21);
             EXPECT_EQ(c.timeoutSeconds, 60);
             EXPECT_EQ(c.maxBytes, qint64(64) << 20);
         }},
        {"words for numbers keep the defaults",
         {{"downloadPort", "ftp"}, {"downloadTimeoutSeconds", "soon"}},
         [](const DownloadConfig& c) {
             EXPECT_EQ(c.port, 21);
             EXPECT_EQ(c.timeoutSeconds, 60);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stored.clear();
        for (const auto& [key, value] : row.values)
            stored.setValue(QString::fromLatin1(key), value);
        row.expect(DownloadConfig::load(stored));
    }
}

TEST(DownloadConfig, AddressesNeverHoldTheLogin) {
    struct Row {
        QString host;
        int port;
        QString path;
        QString request;  // empty: refused
        QString display;
    };
    // An empty request means refused. An absolute path gets %2F in the request, while a relative
    // one does not. The display form never encodes the path, and an IPv6 host is put in brackets.
    const std::vector<Row> rows = {
        {"ftp.school.test", 21, "/brenvalSQL/taxreg000.mdb",
         "ftp://ftp.school.test:21/%2FbrenvalSQL/taxreg000.mdb",
         "ftp://ftp.school.test:21/brenvalSQL/taxreg000.mdb"},
        {"127.0.0.1", 2121, "pub/a b#1.mdb", "ftp://127.0.0.1:2121/pub/a%20b%231.mdb",
         "ftp://127.0.0.1:2121/pub/a b#1.mdb"},
        {"::1", 21, "/m.mdb", "ftp://[::1]:21/%2Fm.mdb", "ftp://[::1]:21/m.mdb"},
        {"user:pw@evil.test", 21, "/m.mdb", "", ""},
        {"evil.test/x", 21, "/m.mdb", "", ""},
        {"ftp.school.test", 21, "/m.mdb\r\nDELE /m.mdb", "", ""},
        {"ftp.school.test", 21, "/brenvalSQL/", "", ""},
        {"ftp.school.test", 21, "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE((row.host + " " + row.path).toStdString());
        DownloadConfig c;
        c.host = row.host;
        c.port = row.port;
        c.remotePath = row.path;
        c.user = "school";
        c.password = "secret-pw";
        QString problem;
        // A refused address gives an empty request and a problem text; a usable one gives a
        // request and no problem.
        EXPECT_EQ(c.requestUrl(&problem), row.request);
        EXPECT_EQ(problem.isEmpty(), !row.request.isEmpty());
        if (!row.display.isEmpty()) {
            EXPECT_EQ(c.displayUrl(), row.display);
        }
        // The password set on the config never appears in the display form, even for refused
        // addresses.
        EXPECT_FALSE(c.displayUrl().contains("secret-pw"));
    }
}

TEST(DownloadText, TheSecretIsMasked) {
    struct Row {
        QString text, secret, expected;
    };
    // Every occurrence is replaced by ***, and an empty secret leaves the text unchanged.
    const std::vector<Row> rows = {
        {"530 login failed for 7kq41m", "7kq41m", "530 login failed for ***"},
        {"7kq41m and 7kq41m", "7kq41m", "*** and ***"},
        {"nothing to hide", "7kq41m", "nothing to hide"},
        {"empty secret", "", "empty secret"},
    };
    for (const Row& row : rows) EXPECT_EQ(withoutSecret(row.text, row.secret), row.expected);
}
