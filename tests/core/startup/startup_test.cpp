#include "startup/startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "common/text_file.h"
#include "database/working_database.h"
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
                           &teacher};
    StartupOutcome outcome = Main(context);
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

    // The data source leads the database door to the working copy.
    DbError error;
    auto db = WorkingDatabase::open(dir.filePath(kDataSourceFileName), &error);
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
    // A hand-edited data source stays as it is.
    QByteArray edited = "[ODBC]\r\nDBQ=/elsewhere/other.mdb\r\n";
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
