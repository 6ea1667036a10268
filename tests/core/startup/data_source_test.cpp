/*
 * Checks that openDataSource opens only the working copy beside the data source file, whatever
 * path its DBQ line gives. It also checks that each refusal carries kErrorConnection with wording
 * a user can act on, and that checkDataSource and dataSourceDatabasePath refuse a path that is no
 * file, or is too large, without reading it. The tests write data source files with
 * textfile::writeWhole and build databases with the copyMaster helpers.
 */
#include "startup/data_source.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/text_file.h"
#include "hostile_files.h"
#include "startup/startup.h"
#include "test_support.h"

using namespace bsql;

TEST(DataSourceOpen, WrongOrMissingDatabaseFailsAtConnection) {
    QTemporaryDir dir;
    const QString dsn = dir.filePath(kDataSourceFileName);
    ASSERT_TRUE(textfile::writeWhole(dsn, dataSourceText(dir.path())));
    DbError error;
    // The data source text is valid, but the file it names does not exist yet, so the connection
    // must fail rather than create an empty database.
    EXPECT_FALSE(openDataSource(dsn, &error)) << "the working copy does not exist yet";
    EXPECT_EQ(error.number, kErrorConnection);
    EXPECT_FALSE(QFile::exists(dir.filePath(kWorkingFileName))) << "opening never creates it";

    // Without a DBQ line the error names the missing key.
    ASSERT_TRUE(textfile::writeWhole(dsn, QStringLiteral("[ODBC]\r\nFIL=MS Access\r\n")));
    EXPECT_FALSE(openDataSource(dsn, &error));
    EXPECT_TRUE(error.text.contains("DBQ"));

    // With no file name, copyMaster supplies the working copy, after which the same data source
    // text opens.
    bsql::testing::copyMaster(dir);
    ASSERT_TRUE(textfile::writeWhole(dsn, dataSourceText(dir.path())));
    EXPECT_TRUE(openDataSource(dsn, &error));
}

// Only the working copy beside the data source file opens, whatever the DBQ line says.
TEST(DataSourceOpen, DataSourceMustNameTheWorkingCopyBesideIt) {
    // The directory holds the master, the working copy, a third database and an empty
    // subdirectory. A second directory holds a working copy of its own, so paths that lead to a
    // real database elsewhere are still refused.
    QTemporaryDir dir, elsewhere;
    const QString dsn = dir.filePath(kDataSourceFileName);
    const QString master = bsql::testing::copyMaster(dir, kMasterFileName);
    bsql::testing::copyMaster(dir);
    bsql::testing::copyMaster(dir, "other.mdb");
    bsql::testing::copyMaster(elsewhere);
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    QFile masterFile(master);
    ASSERT_TRUE(masterFile.open(QIODevice::ReadOnly));
    const QByteArray masterBytes = masterFile.readAll();
    masterFile.close();

    struct Case {
        QString dbq;
        bool accepted;
    };
    // A relative DBQ resolves against the data source file's directory. "sub/../" normalises back
    // to that directory and is accepted, while "sub/" names a file that is not there.
    const std::vector<Case> cases = {
        {dir.filePath(kWorkingFileName), true},
        {kWorkingFileName, true},  // read from the data source file's directory
        {dir.filePath("sub/../") + kWorkingFileName, true},
        {master, false},
        {kMasterFileName, false},
        {dir.filePath("other.mdb"), false},
        {elsewhere.filePath(kWorkingFileName), false},
        {"../" + QFileInfo(elsewhere.path()).fileName() + "/" + kWorkingFileName, false},
        {dir.filePath("sub/") + kWorkingFileName, false},
        {"C:\\Brenvals\\taxreg001.mdb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dbq.toStdString());
        ASSERT_TRUE(textfile::writeWhole(dsn, "[ODBC]\r\nDBQ=" + c.dbq + "\r\n"));
        DbError error;
        auto db = openDataSource(dsn, &error);
        EXPECT_EQ(db != nullptr, c.accepted) << error.display().toStdString();
        // An accepted case writes to the database, so the later byte check of the master shows
        // that no accepted path reached it.
        if (db) {
            EXPECT_TRUE(db->execute("DELETE FROM tblSalary", &error));
            continue;
        }
        EXPECT_EQ(error.number, kErrorConnection);
        EXPECT_TRUE(error.text.contains("not the working copy")) << error.text.toStdString();
        EXPECT_TRUE(error.text.contains("delete " + dsn)) << error.text.toStdString();
    }
    // The master keeps its bytes and has no SQLite write-ahead log beside it, so no case opened
    // it.
    ASSERT_TRUE(masterFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(masterFile.readAll(), masterBytes);
    EXPECT_FALSE(QFile::exists(master + "-wal"));

    // A data source file that cannot be read says so.
    ASSERT_TRUE(QFile::remove(dsn));
    // A directory under the data source file's name cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(kDataSourceFileName));
    DbError error;
    EXPECT_FALSE(openDataSource(dsn, &error));
    EXPECT_EQ(error.number, kErrorConnection);
    EXPECT_TRUE(error.text.contains("cannot be read")) << error.text.toStdString();
}

// A data source file that is no file, or is far larger than one is written, is refused unread:
// its reader neither waits on a named pipe nor reads a device or a huge file through.
TEST(DataSourceOpen, ADataSourceThatIsNoFileIsRefusedUnread) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    bsql::testing::copyMaster(dir);
    const QString dsn = dir.filePath(kDataSourceFileName);
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        // A huge file that begins as a good one: only its size tells.
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, dsn,
                                                   textfile::encode(dataSourceText(dir.path()))));
        const DataSourceCheck check =
            bsql::testing::endsWithoutWaiting(dir.path(), [&] { return checkDataSource(dsn); });
        EXPECT_EQ(check.problem, DataSourceCheck::Problem::Unreadable);
        EXPECT_EQ(check.reason, c.kind == Hostile::Huge ? QStringLiteral("it is larger than 16 KB")
                                                        : QStringLiteral("it is not a file"));
        EXPECT_TRUE(bsql::testing::endsWithoutWaiting(dir.path(), [&] {
                        return dataSourceDatabasePath(dsn);
                    }).isEmpty());
    }
}
