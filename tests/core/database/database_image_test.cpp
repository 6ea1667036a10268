#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "database/working_database.h"
#include "test_support.h"

using namespace bsql;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray masterImage() {
    static const QByteArray image = bytesOf(bsql::testing::masterPath());
    return image;
}

int count(WorkingDatabase& db, const QString& sql) {
    DbError error;
    auto q = db.query(sql, &error);
    EXPECT_TRUE(q) << sql.toStdString() << ": " << error.display().toStdString();
    return q && q->next() ? q->value(0).toInt() : -1;
}

std::unique_ptr<WorkingDatabase> openMaster() {
    DbError error;
    auto db = WorkingDatabase::openImage(masterImage(), &error);
    EXPECT_TRUE(db) << error.display().toStdString();
    return db;
}

}  // namespace

// Whatever statements did to the copy, including its schema, is gone once it is renewed.
TEST(DatabaseImage, RenewingUndoesEveryChange) {
    auto db = openMaster();
    ASSERT_TRUE(db);
    const int companies = count(*db, "SELECT COUNT(*) FROM tblCompany");
    ASSERT_GT(companies, 0);
    const std::vector<QString> changes = {
        "DELETE FROM tblCompany",
        "INSERT INTO tblTaxArea (Name, Tax) VALUES ('Sark', 1)",
        "CREATE VIEW Rich AS SELECT * FROM tblSalary WHERE Income > 7000",
        "DROP TABLE tblPerson",
    };
    DbError error;
    for (const QString& change : changes)
        ASSERT_TRUE(db->execute(change, &error))
            << change.toStdString() << ": " << error.display().toStdString();
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM tblCompany"), 0);

    ASSERT_TRUE(db->restoreImage(masterImage(), &error)) << error.display().toStdString();
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM tblCompany"), companies);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM tblTaxArea WHERE Name='Sark'"),
              count(*openMaster(), "SELECT COUNT(*) FROM tblTaxArea WHERE Name='Sark'"));
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM sqlite_schema WHERE name='Rich'"), 0);
    EXPECT_GT(count(*db, "SELECT COUNT(*) FROM tblPerson"), 0);
    // The master file itself is never touched.
    EXPECT_EQ(bytesOf(bsql::testing::masterPath()), masterImage());
}

// The guard and every limit hold on a renewed copy as on a file; the size bound belongs to the
// database, so it must come back with each new image.
TEST(DatabaseImage, GuardAndLimitsHoldAfterEachRenewal) {
    auto db = openMaster();
    ASSERT_TRUE(db);
    db->setTimeLimit(1);
    // About 6 MB of new rows, over the bound on the working copy's size.
    const QString grow = QStringLiteral(
        "INSERT INTO tblCompany (Name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM n WHERE i < 600) SELECT printf('%.9000c', 'x') || i FROM n");
    const QString endless = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        DbError error;
        EXPECT_FALSE(db->execute("ATTACH DATABASE 'other.db' AS other", &error));
        EXPECT_EQ(error.number, kErrorRefused) << error.display().toStdString();
        EXPECT_FALSE(db->execute("PRAGMA journal_mode=DELETE", &error));
        EXPECT_EQ(error.number, kErrorRefused) << error.display().toStdString();

        EXPECT_FALSE(db->execute(grow, &error));
        EXPECT_TRUE(error.text.contains("size of the working copy"))
            << error.display().toStdString();
        EXPECT_FALSE(db->query(endless, &error));
        EXPECT_EQ(error.display(), timeLimitError(1).display());

        ASSERT_TRUE(db->restoreImage(masterImage(), &error)) << error.display().toStdString();
    }
}

// The desktop program runs each change on a connection of its own; on the one connection of an
// in-memory copy, what a change leaves there (an open transaction, temporary tables and views)
// goes with the statement, as it would with its connection.
TEST(DatabaseImage, EachChangeLeavesNothingOnTheConnection) {
    auto db = openMaster();
    ASSERT_TRUE(db);
    const int companies = count(*db, "SELECT COUNT(*) FROM tblCompany");
    DbError error;
    ASSERT_TRUE(db->execute("CREATE TEMP VIEW tblCompany AS SELECT 1 AS CId, 'x' AS Name", &error))
        << error.display().toStdString();
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM tblCompany"), companies);
    ASSERT_TRUE(db->execute("CREATE TABLE temp.scratch (x)", &error));
    EXPECT_FALSE(db->execute("INSERT INTO scratch VALUES (1)", &error));
    EXPECT_TRUE(error.text.contains("no such table")) << error.display().toStdString();

    ASSERT_TRUE(db->execute("BEGIN", &error)) << error.display().toStdString();
    ASSERT_TRUE(db->execute("DELETE FROM tblCompany", &error));
    EXPECT_FALSE(db->execute("COMMIT", &error)) << "no transaction is left open";
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM tblCompany"), 0);

    ASSERT_TRUE(db->execute("SAVEPOINT mark", &error));
    ASSERT_TRUE(db->execute("INSERT INTO tblCompany (Name) VALUES ('Kept')", &error));
    EXPECT_FALSE(db->execute("ROLLBACK TO mark", &error));
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM tblCompany"), 1);

    ASSERT_TRUE(db->restoreImage(masterImage(), &error)) << error.display().toStdString();
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM tblCompany"), companies);
}

// A master that was once opened for writing says WAL in its header; in memory it still reads.
TEST(DatabaseImage, OpensAnImageWrittenInWalMode) {
    QTemporaryDir dir;
    const QString path = bsql::testing::copyMaster(dir);
    {
        DbError error;
        auto file = WorkingDatabase::openFile(path, &error);  // switches the file to WAL
        ASSERT_TRUE(file) << error.display().toStdString();
    }
    const QByteArray image = bytesOf(path);
    ASSERT_EQ(image.at(18), 2);
    ASSERT_EQ(image.at(19), 2);
    DbError error;
    auto db = WorkingDatabase::openImage(image, &error);
    ASSERT_TRUE(db) << error.display().toStdString();
    EXPECT_GT(count(*db, "SELECT COUNT(*) FROM tblSalary"), 0);
    EXPECT_TRUE(db->execute("DELETE FROM tblSalary", &error)) << error.display().toStdString();
}

TEST(DatabaseImage, RefusesWhatIsNoDatabase) {
    struct Case {
        const char* name;
        QByteArray image;
    };
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"text", QByteArray("hello, this is no database\r\n")},
        {"cut short", masterImage().left(512)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbError error;
        EXPECT_FALSE(WorkingDatabase::openImage(c.image, &error));
        EXPECT_FALSE(error.text.isEmpty());
    }

    // Only an in-memory copy can be renewed; a working copy on disk is left alone.
    QTemporaryDir dir;
    const QString path = bsql::testing::copyMaster(dir);
    DbError error;
    auto file = WorkingDatabase::openFile(path, &error);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->execute("DELETE FROM tblCompany", &error));
    EXPECT_FALSE(file->restoreImage(masterImage(), &error));
    EXPECT_EQ(count(*file, "SELECT COUNT(*) FROM tblCompany"), 0);
}
