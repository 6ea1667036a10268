#include "startup/startup.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <functional>

#include "common/text_file.h"
#include "database/working_database.h"
#include "hostile_files.h"
#include "startup/data_source.h"
#include "test_support.h"

using namespace bsql;
using bsql::testing::ScriptedPrompts;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Started {
    StartupOutcome outcome;
    bool teacher;
    int downloads;
};

Started start(const QString& dir, ScriptedPrompts& prompts, std::function<void()> download = {}) {
    bool teacher = true;
    int downloads = 0;
    StartupContext context{dir, &prompts,
                           [&] {
                               ++downloads;
                               if (download) download();
                           },
                           [&] { teacher = false; }};
    StartupOutcome outcome = runStartup(context);
    return {outcome, teacher, downloads};
}

}  // namespace

TEST(Startup, DataSourceFileHasExactlyTheFourteenLines) {
    QByteArray expected =
        "[ODBC]\r\nDRIVER=Microsoft Access Driver (*.mdb)\r\nUID = admin\r\n"
        "UserCommitSync = Yes\r\nThreads = 3\r\nSafeTransactions = 0\r\nPageTimeout = 5\r\n"
        "MaxScanRows = 8\r\nMaxBufferSize = 512\r\nImplicitCommitSync = Yes\r\nFIL=MS Access\r\n"
        "DriverId = 25\r\nDefaultDir=/opt/sql\r\nDBQ=/opt/sql/taxreg001.mdb\r\n";
    EXPECT_EQ(textfile::encode(dataSourceText("/opt/sql")), expected);
}

TEST(Startup, FirstStartWritesTheDataSourceAndCopiesTheMaster) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
    ScriptedPrompts prompts;
    Started s = start(dir.path(), prompts);
    EXPECT_EQ(s.outcome, StartupOutcome::Ready);
    EXPECT_FALSE(s.teacher);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(readBytes(dir.filePath(kDataSourceFileName)),
              textfile::encode(dataSourceText(dir.path())));
    EXPECT_EQ(readBytes(dir.filePath(kWorkingFileName)), readBytes(dir.filePath(kMasterFileName)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file is left";

    // The data source opens the working copy.
    DbError error;
    auto db = openDataSource(dir.filePath(kDataSourceFileName), &error);
    ASSERT_TRUE(db) << error.display().toStdString();
    EXPECT_EQ(QFileInfo(db->databasePath()).canonicalFilePath(),
              QFileInfo(dir.filePath(kWorkingFileName)).canonicalFilePath());
}

TEST(Startup, SecondStartKeepsTheDataSourceAndReplacesTheWorkingCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
    ScriptedPrompts prompts;
    ASSERT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Ready);
    const QString dsn = dir.filePath(kDataSourceFileName);
    // A hand-edited data source stays as it is, as long as it names the working copy.
    QByteArray edited =
        "[ODBC]\r\nDRIVER=Something else\r\ndbq = " + dir.filePath(kWorkingFileName).toUtf8() +
        "\r\n";
    {
        QFile f(dsn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(edited);
    }
    QDateTime stamp = QFileInfo(dsn).lastModified();
    {
        DbError error;
        auto db = WorkingDatabase::openFile(dir.filePath(kWorkingFileName), &error);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("INSERT INTO tblCompany (Name) VALUES ('Left Over')", &error));
    }
    QThread::msleep(20);
    EXPECT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Ready);
    EXPECT_EQ(readBytes(dsn), edited);
    EXPECT_EQ(QFileInfo(dsn).lastModified(), stamp);

    DbError error;
    auto db = WorkingDatabase::openFile(dir.filePath(kWorkingFileName), &error);
    ASSERT_TRUE(db);
    auto q = db->query("SELECT COUNT(*) FROM tblCompany WHERE Name='Left Over'", &error);
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toInt(), 0) << "rows of the previous run are gone";
}

TEST(Startup, MissingMasterAnsweredCancelEndsWithoutTouchingTheWorkingCopy) {
    QTemporaryDir dir;
    ScriptedPrompts prompts({PromptAnswer::Cancel, PromptAnswer::Ok});
    Started s = start(dir.path(), prompts);
    EXPECT_EQ(s.outcome, StartupOutcome::Declined);
    EXPECT_EQ(s.downloads, 0);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, "Database missing");
    EXPECT_EQ(prompts.shown[0].title, "Cannot start");
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(prompts.shown[1].text, "OK Bye!");
    EXPECT_EQ(prompts.shown[1].title, "Cannot start");
    EXPECT_EQ(prompts.shown[1].buttons, PromptButtons::OkCancel);
    EXPECT_FALSE(QFile::exists(dir.filePath(kWorkingFileName)));
}

TEST(Startup, MissingMasterAnsweredOkRunsTheDownloadThenCopiesWhatArrived) {
    QTemporaryDir dir;
    ScriptedPrompts prompts({PromptAnswer::Ok});
    Started s = start(dir.path(), prompts, [&] {
        QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName));
    });
    EXPECT_EQ(s.outcome, StartupOutcome::Ready);
    EXPECT_EQ(s.downloads, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(kWorkingFileName)));
}

TEST(Startup, DownloadThatBringsNothingEndsWithAFileErrorNamingTheMaster) {
    QTemporaryDir dir;
    ScriptedPrompts prompts({PromptAnswer::Ok, PromptAnswer::Ok});
    Started s = start(dir.path(), prompts);
    EXPECT_EQ(s.outcome, StartupOutcome::Failed);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(prompts.shown[1].text.contains(kMasterFileName));
    EXPECT_EQ(prompts.shown[1].icon, PromptIcon::Critical);
    EXPECT_FALSE(QFile::exists(dir.filePath(kWorkingFileName)));
}

TEST(Startup, FailedCopyLeavesNoHalfWorkingCopy) {
    QTemporaryDir dir;
    // A master that cannot be read as a file makes the copy fail half-way.
    ASSERT_TRUE(QDir(dir.path()).mkdir(kMasterFileName));
    ScriptedPrompts prompts({PromptAnswer::Ok});
    EXPECT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Failed);
    EXPECT_FALSE(QFile::exists(dir.filePath(kWorkingFileName)));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.part"}, QDir::Files).size(), 0);
}

TEST(Startup, UnwritableDirectoryReportsTheDataSourceFile) {
    QTemporaryDir dir;
    QString missing = dir.filePath("no/such/dir");
    ScriptedPrompts prompts({PromptAnswer::Ok});
    EXPECT_EQ(start(missing, prompts).outcome, StartupOutcome::Failed);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(kDataSourceFileName));
}

TEST(Startup, StaleJournalOfTheOldWorkingCopyIsNotReplayed) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
    ScriptedPrompts prompts;
    ASSERT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Ready);
    QFile wal(dir.filePath(kWorkingFileName) + "-wal");
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.write("stale");
    wal.close();
    ASSERT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Ready);
    EXPECT_FALSE(QFile::exists(dir.filePath(kWorkingFileName) + "-wal"));
}

// A data source file that leads anywhere but the working copy of its own directory stops the
// start with words a teacher can act on; it is left as it is, and nothing runs on what it names.
TEST(Startup, DataSourceNamingAnotherDatabaseStopsTheStartAndSaysHowToRenewIt) {
    QTemporaryDir old;  // the program directory the data source file was written for
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), old.filePath(kMasterFileName)));
    ScriptedPrompts none;
    ASSERT_EQ(start(old.path(), none).outcome, StartupOutcome::Ready);
    const QByteArray oldWorkingBytes = readBytes(old.filePath(kWorkingFileName));

    struct Case {
        QString name;
        std::function<void(const QString& dir)> prepare;
        QString says;
    };
    auto writeDsn = [](const QString& dir, const QByteArray& text) {
        QFile f(QDir(dir).filePath(kDataSourceFileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    const std::vector<Case> cases = {
        {"the master",
         [&](const QString& dir) {
             writeDsn(dir,
                      "[ODBC]\r\nDBQ=" + QDir(dir).filePath(kMasterFileName).toUtf8() + "\r\n");
         },
         "names the database"},
        {"a file in the parent directory",
         [&](const QString& dir) { writeDsn(dir, "[ODBC]\r\nDBQ=../victim.db\r\n"); },
         "names the database"},
        {"the working copy of a directory the program was moved from",
         [&](const QString& dir) {
             ASSERT_TRUE(QFile::copy(old.filePath(kDataSourceFileName),
                                     QDir(dir).filePath(kDataSourceFileName)));
         },
         QDir::toNativeSeparators(old.filePath(kWorkingFileName))},
        {"no database", [&](const QString& dir) { writeDsn(dir, "[ODBC]\r\nFIL=MS Access\r\n"); },
         "names no database"},
        {"a data source that is no file",
         [&](const QString& dir) { ASSERT_TRUE(QDir(dir).mkdir(kDataSourceFileName)); },
         "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
        c.prepare(dir.path());
        const QString dsn = dir.filePath(kDataSourceFileName);
        const QByteArray dsnBytes = readBytes(dsn);

        ScriptedPrompts prompts({PromptAnswer::Ok});
        EXPECT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Failed);
        ASSERT_EQ(prompts.shown.size(), 1u);
        const PromptRequest& box = prompts.shown[0];
        EXPECT_EQ(box.title, "Cannot start");
        EXPECT_EQ(box.icon, PromptIcon::Critical);
        EXPECT_TRUE(box.text.contains(c.says)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains("To renew it, delete DataSource.dsn in the folder\n" +
                                      QDir::toNativeSeparators(dir.path()) +
                                      "\nand start the program again."))
            << box.text.toStdString();

        EXPECT_EQ(readBytes(dsn), dsnBytes) << "the data source file is left as it is";
        DbError error;
        EXPECT_FALSE(openDataSource(dsn, &error)) << "no statement runs on it";
        EXPECT_EQ(error.number, kErrorConnection);
        EXPECT_EQ(readBytes(dir.filePath(kMasterFileName)), readBytes(bsql::testing::masterPath()));
        EXPECT_FALSE(QFile::exists(dir.filePath(kMasterFileName) + "-wal"));
    }
    EXPECT_EQ(readBytes(old.filePath(kWorkingFileName)), oldWorkingBytes);
}

// Statements of every kind change the working copy only: the master keeps its bytes and is never
// switched to another journal.
TEST(Startup, MasterKeepsItsBytesAfterARunOfStatements) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
    const QByteArray masterBytes = readBytes(dir.filePath(kMasterFileName));
    ScriptedPrompts prompts;
    ASSERT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Ready);
    {
        DbError error;
        auto db = openDataSource(dir.filePath(kDataSourceFileName), &error);
        ASSERT_TRUE(db) << error.display().toStdString();
        for (const char* statement : {"INSERT INTO tblCompany (Name) VALUES ('PWNED')",
                                      "UPDATE tblCompany SET Name='PWNED'", "DELETE FROM tblSalary",
                                      "CREATE VIEW v AS SELECT Name FROM tblCompany",
                                      "CREATE TABLE t (x)", "DROP TABLE tblTaxArea", "VACUUM"})
            EXPECT_TRUE(db->execute(statement, &error))
                << statement << ": " << error.display().toStdString();
        auto q = db->query("SELECT Name FROM v", &error);
        ASSERT_TRUE(q && q->next());
        EXPECT_EQ(q->value(0).toString(), "PWNED");
    }
    EXPECT_EQ(readBytes(dir.filePath(kMasterFileName)), masterBytes);
    EXPECT_NE(readBytes(dir.filePath(kWorkingFileName)), masterBytes);
    for (const char* side : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(dir.filePath(kMasterFileName) + side)) << side;
}

namespace {

constexpr qint64 kPage = 4096;

qint64 pagesOf(qint64 bytes) {
    return (bytes + kPage - 1) / kPage;
}

// After a start whose copy of the master ran out of room: it was refused with the reason, and
// neither a working copy nor a part of one is left; the master is untouched.
void expectTheRenewalFailedCleanly(const QString& dir, StartupOutcome outcome,
                                   const ScriptedPrompts& prompts, const QString& reason) {
    EXPECT_EQ(outcome, StartupOutcome::Failed);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(reason)) << prompts.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(dir).filePath(kWorkingFileName)));
    EXPECT_TRUE(QDir(dir).entryList({"*.part"}, QDir::Files).isEmpty());
    EXPECT_EQ(readBytes(QDir(dir).filePath(kMasterFileName)),
              readBytes(bsql::testing::masterPath()));
}

}  // namespace

// The old working copy goes before the new one is written, so a disk with room for one copy
// starts the program every time.
TEST(Startup, SecondStartOnANearlyFullDiskRenewsTheWorkingCopy) {
    QTemporaryDir outer;
    const QString dir = outer.filePath("program");
    ASSERT_TRUE(QDir().mkpath(dir));
    const qint64 master = pagesOf(QFileInfo(bsql::testing::masterPath()).size());
    // Room for the data source, the master and one working copy, but not a second copy.
    bsql::testing::SmallDisk disk(dir, (2 * master + 2) * kPage);
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.why()
                     << "); the test needs root or CAP_SYS_ADMIN";
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), QDir(dir).filePath(kMasterFileName)));
    const QByteArray masterBytes = readBytes(bsql::testing::masterPath());
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ScriptedPrompts prompts;
        ASSERT_EQ(start(dir, prompts).outcome, StartupOutcome::Ready);
        const QString working = QDir(dir).filePath(kWorkingFileName);
        EXPECT_EQ(readBytes(working), masterBytes);
        // What the run changes is gone at the next start.
        QFile f(working);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(100));
        f.write("changed by the run");
    }
    EXPECT_TRUE(QDir(dir).entryList({"*.part"}, QDir::Files).isEmpty());
}

// A disk too small for even one copy: the start reports the full disk and leaves no working copy
// (and no part of one) behind.
TEST(Startup, RenewalThatRunsOutOfRoomLeavesNoWorkingCopy) {
    QTemporaryDir outer;
    const QString dir = outer.filePath("program");
    ASSERT_TRUE(QDir().mkpath(dir));
    const qint64 master = pagesOf(QFileInfo(bsql::testing::masterPath()).size());
    bsql::testing::SmallDisk disk(dir, (2 * master - 1) * kPage);
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.why()
                     << "); the test needs root or CAP_SYS_ADMIN";
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), QDir(dir).filePath(kMasterFileName)));
    ScriptedPrompts prompts({PromptAnswer::Ok});
    const StartupOutcome outcome = start(dir, prompts).outcome;
    expectTheRenewalFailedCleanly(dir, outcome, prompts, QStringLiteral("No space left on device"));
}

// The same without the right to mount: the copy may not grow past half the master, so its write
// fails as on a full disk. The old working copy of an earlier start goes first and stays gone.
TEST(Startup, RenewalThatMayNotWriteTheWholeCopyLeavesNoWorkingCopy) {
    const qint64 masterSize = QFileInfo(bsql::testing::masterPath()).size();
    for (const bool startedBefore : {false, true}) {
        SCOPED_TRACE(startedBefore ? "an earlier start made a working copy" : "the first start");
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
        if (startedBefore) {
            ScriptedPrompts prompts;
            ASSERT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Ready);
            ASSERT_TRUE(QFile::exists(dir.filePath(kWorkingFileName)));
        }
        ScriptedPrompts prompts({PromptAnswer::Ok});
        StartupOutcome outcome = StartupOutcome::Ready;
        {
            const bsql::testing::FileSizeLimit limit(masterSize / 2);
            ASSERT_TRUE(limit.active()) << limit.why();
            outcome = start(dir.path(), prompts).outcome;
        }
        expectTheRenewalFailedCleanly(dir.path(), outcome, prompts,
                                      QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
}

// A master that is no master stops the start with the reason, before the working copy is
// touched: it is checked as a download is.
TEST(Startup, AMasterThatIsNoDatabaseWithTheTablesStopsTheStart) {
    struct Case {
        const char* name;
        std::function<void(const QString& master)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a link to another file",
         [](const QString& master) {
             ASSERT_TRUE(QFile::link(QStringLiteral("/etc/passwd"), master));
         },
         "is not a database"},
        {"empty",
         [](const QString& master) {
             QFile file(master);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "is not a database"},
        {"a database without the tables",
         [](const QString& master) {
             {
                 QSqlDatabase db =
                     QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
                 db.setDatabaseName(master);
                 ASSERT_TRUE(db.open());
                 QSqlQuery create(db);
                 ASSERT_TRUE(create.exec(QStringLiteral("CREATE TABLE notes (x TEXT)")));
             }
             QSqlDatabase::removeDatabase(QStringLiteral("make"));
         },
         "has no table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString master = dir.filePath(kMasterFileName);
        c.make(master);
        ScriptedPrompts prompts({PromptAnswer::Ok});
        EXPECT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Failed);
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_TRUE(prompts.shown[0].text.contains(QLatin1String(c.reason)))
            << prompts.shown[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(kWorkingFileName)));
    }
}

// Two copies started at once in one folder: the part a copy is writing belongs to it, and only
// parts whose writer has ended are cleared away.
TEST(Startup, APartOfACopyStartingBesideThisOneIsLeftToIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
    // This process plays the other copy; 4194999 is above the largest process id Linux gives.
    const QString beside =
        QStringLiteral("taxreg001-%1-Ab3dE9.part").arg(QCoreApplication::applicationPid());
    const QString ended = QStringLiteral("taxreg001-4194999-Zz9yX8.part");
    for (const QString& name : {beside, ended}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ScriptedPrompts prompts;
    ASSERT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Ready);
    EXPECT_TRUE(QFile::exists(dir.filePath(beside)));
    EXPECT_FALSE(QFile::exists(dir.filePath(ended)));
    EXPECT_EQ(readBytes(dir.filePath(kWorkingFileName)), readBytes(dir.filePath(kMasterFileName)));
}

// Four copies at once, each in a process of its own as in the field: every one starts.
TEST(Startup, FourCopiesStartingAtOnceAllStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::vector<pid_t> children;
        for (int i = 0; i < 4; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ScriptedPrompts quiet;
                StartupContext context{dir.path(), &quiet, {}, {}};
                ::_exit(runStartup(context) == StartupOutcome::Ready && quiet.shown.empty() ? 0
                                                                                            : 1);
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.part"}, QDir::Files).isEmpty());
}

// A data source file that is a link leading nowhere is written in its place, as a file of the
// program folder, and never through the link to where it points.
TEST(Startup, ADataSourceLinkLeadingNowhereIsReplacedNotWrittenThrough) {
    QTemporaryDir dir, elsewhere;
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
    const QString target = elsewhere.filePath(QStringLiteral("planted.dsn"));
    const QString dsn = dir.filePath(kDataSourceFileName);
    ASSERT_TRUE(QFile::link(target, dsn));
    ScriptedPrompts prompts;
    ASSERT_EQ(start(dir.path(), prompts).outcome, StartupOutcome::Ready);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo(dsn).isSymLink());
    EXPECT_EQ(readBytes(dsn), textfile::encode(dataSourceText(dir.path())));
}

// A master or a data source file that is no file stops the start at once, saying what it is:
// the start neither waits on a named pipe nor reads a device or a huge file.
TEST(Startup, AMasterOrDataSourceThatIsNoFileStopsTheStartAtOnce) {
    using bsql::testing::Hostile;
    const QByteArray header("SQLite format 3\0", 16);
    for (const bool master : {true, false}) {
        for (const auto& c : bsql::testing::hostileFiles()) {
            SCOPED_TRACE(std::string(master ? "master: " : "data source: ") + c.name);
            QTemporaryDir dir;
            if (!master) bsql::testing::copyMaster(dir, kMasterFileName);
            const QString path = dir.filePath(master ? kMasterFileName : kDataSourceFileName);
            ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, path, header));
            ScriptedPrompts prompts({PromptAnswer::Ok});
            const StartupOutcome outcome = bsql::testing::endsWithoutWaiting(
                dir.path(), [&] { return start(dir.path(), prompts).outcome; });
            EXPECT_EQ(outcome, StartupOutcome::Failed);
            ASSERT_EQ(prompts.shown.size(), 1u);
            const QString said = prompts.shown[0].text;
            const QString says =
                c.kind == Hostile::Huge
                    ? (master ? QStringLiteral("is 300 MB, larger than the 4 MB")
                              : QStringLiteral("is larger than 16 KB"))
                : !master                       ? QStringLiteral("it is not a file")
                : c.kind == Hostile::Folder     ? QStringLiteral("it is a folder, not a file")
                : c.kind == Hostile::LinkToZero ? QStringLiteral("it is a device, not a file")
                                                : QStringLiteral("it is a named pipe (FIFO)");
            EXPECT_TRUE(said.contains(says)) << said.toStdString();
            EXPECT_FALSE(QFile::exists(dir.filePath(kWorkingFileName)));
        }
    }
}

// The copy of the master takes a file only, and none larger than a working copy may grow, even
// when nothing looked at it before (as the statement check of the command line copies it).
TEST(Startup, TheCopyOfTheMasterTakesNoOtherKindOfFile) {
    using bsql::testing::Hostile;
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ProgramFiles files = programFiles(dir.path());
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, files.master,
                                                   QByteArray("SQLite format 3\0", 16)));
        const QString why = bsql::testing::endsWithoutWaiting(dir.path(), [&] {
            QString reason;
            EXPECT_FALSE(copyMasterOverWorking(files, &reason));
            return reason;
        });
        EXPECT_FALSE(why.isEmpty());
        if (c.kind == Hostile::Huge) {
            EXPECT_TRUE(why.contains(QStringLiteral("larger than the 4 MB"))) << why.toStdString();
        }
        EXPECT_FALSE(QFile::exists(files.working));
    }
}

// A copy started while another runs on the folder's working copy never replaces it: it says so
// and works on a working copy of its own, which goes when it ends. Once the running copy has
// ended, the next one works on the folder's again.
TEST(Startup, ASecondCopyNeverReplacesTheWorkingCopyOfARunningOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), dir.filePath(kMasterFileName)));
    const auto inode = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
    };
    QString ownFolder;
    {
        ScriptedPrompts first;
        WorkingCopyHold running;
        StartupContext context{dir.path(), &first, {}, {}, &running};
        ASSERT_EQ(runStartup(context), StartupOutcome::Ready);
        EXPECT_TRUE(first.shown.empty());
        EXPECT_FALSE(running.ownCopy());
        EXPECT_EQ(running.files().working, dir.filePath(kWorkingFileName));
        EXPECT_EQ(running.files().dataSource, dir.filePath(kDataSourceFileName));
        const auto working = inode(dir.filePath(kWorkingFileName));
        ASSERT_NE(working, 0u);

        // The own folder of a copy that ended without removing it (4194999 is above the
        // largest process id Linux gives) goes; this process's own stays.
        const QString leftBehind =
            QDir::temp().filePath(QStringLiteral("brenvals-sql-4194999-Ab3dE9"));
        const QString ours = QDir::temp().filePath(
            QStringLiteral("brenvals-sql-%1-Zz9yX8").arg(QCoreApplication::applicationPid()));
        for (const QString& folder : {leftBehind, ours}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(textfile::writeWhole(QDir(folder).filePath(kWorkingFileName), QString()));
        }
        {
            ScriptedPrompts second({PromptAnswer::Ok});
            WorkingCopyHold beside;
            StartupContext besideContext{dir.path(), &second, {}, {}, &beside};
            ASSERT_EQ(runStartup(besideContext), StartupOutcome::Ready);
            ASSERT_EQ(second.shown.size(), 1u);
            EXPECT_EQ(second.shown[0].title, QStringLiteral("Second copy"));
            EXPECT_TRUE(second.shown[0].text.contains(dir.filePath(kWorkingFileName)))
                << second.shown[0].text.toStdString();
            EXPECT_EQ(inode(dir.filePath(kWorkingFileName)), working)
                << "the running copy's is kept";
            ASSERT_TRUE(beside.ownCopy());
            const ProgramFiles& own = beside.files();
            EXPECT_EQ(own.directory, dir.path());
            EXPECT_EQ(own.master, dir.filePath(kMasterFileName));
            EXPECT_NE(own.working, dir.filePath(kWorkingFileName));
            EXPECT_TRUE(second.shown[0].text.contains(own.working));
            EXPECT_EQ(readBytes(own.working), readBytes(dir.filePath(kMasterFileName)));
            // Its statements run on its own copy, through its own data source.
            DbError error;
            auto db = openDataSource(own.dataSource, &error);
            ASSERT_TRUE(db) << error.display().toStdString();
            ownFolder = QFileInfo(own.working).absolutePath();
            EXPECT_FALSE(QFileInfo::exists(leftBehind));
            EXPECT_TRUE(QFileInfo::exists(ours));
        }
        QDir(ours).removeRecursively();
        EXPECT_FALSE(QFileInfo::exists(ownFolder)) << "the own copy goes with its run";
        EXPECT_EQ(inode(dir.filePath(kWorkingFileName)), working);
    }
    ScriptedPrompts next;
    WorkingCopyHold after;
    StartupContext context{dir.path(), &next, {}, {}, &after};
    ASSERT_EQ(runStartup(context), StartupOutcome::Ready);
    EXPECT_TRUE(next.shown.empty());
    EXPECT_FALSE(after.ownCopy());
}
