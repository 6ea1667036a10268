#include "database/working_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQueryModel>
#include <QTemporaryDir>

#include "common/text_file.h"
#include "database/dialect.h"
#include "startup/startup.h"
#include "test_support.h"

using namespace bsql;

namespace {

class WorkingDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = bsql::testing::copyMaster(dir);
        DbError error;
        db = WorkingDatabase::openFile(path, &error);
        ASSERT_TRUE(db) << error.display().toStdString();
    }

    int count(const QString& sql) {
        DbError error;
        auto q = db->query(sql, &error);
        EXPECT_TRUE(q) << error.display().toStdString();
        return q && q->next() ? q->value(0).toInt() : -1;
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<WorkingDatabase> db;
};

}  // namespace

TEST_F(WorkingDatabaseTest, RunsRowsIntoAModelAndExecutesChanges) {
    DbError error;
    auto q = db->query("SELECT CId AS [FirmId],Name AS [FirmName] FROM tblCompany", &error);
    ASSERT_TRUE(q);
    QSqlQueryModel model;
    model.setQuery(std::move(*q));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "FirmId");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "FirmName");
    EXPECT_GE(model.rowCount(), 8);

    int affected = -1;
    ASSERT_TRUE(
        db->execute("UPDATE tblCompany SET Name='Farmer' WHERE Name='prince'", &error, &affected));
    EXPECT_EQ(affected, 1) << "text compares without regard to case";
}

TEST_F(WorkingDatabaseTest, ReportsFailuresAsNumberAndText) {
    DbError error;
    EXPECT_FALSE(db->query("SELECT Nmae FROM tblCompany", &error));
    EXPECT_EQ(error.number, 1);
    EXPECT_TRUE(error.text.contains("no such column")) << error.text.toStdString();
    EXPECT_TRUE(error.display().startsWith("1 "));
    EXPECT_FALSE(db->execute("", &error));
    EXPECT_FALSE(db->execute("DELETE FROM tblCompany; DELETE FROM tblPerson", &error))
        << "one statement at a time";
}

TEST_F(WorkingDatabaseTest, SpeaksTheAccessFormsStudentsType) {
    struct Case {
        QString statement;
        QString check;
        int expected;
    };
    const std::vector<Case> cases = {
        {"DELETE * FROM tblSalary WHERE Year=2001",
         "SELECT COUNT(*) FROM tblSalary WHERE Year=2001", 0},
        {"DELETE tblPerson.* FROM tblPerson WHERE LName='Stuart'",
         "SELECT COUNT(*) FROM tblPerson WHERE LName='Stuart'", 0},
        {"UPDATE tblPerson SET LastRaid=#2001-05-17# WHERE PId=1",
         "SELECT COUNT(*) FROM tblPerson WHERE LastRaid='2001-05-17'", 1},
        {"UPDATE tblPerson SET LastRaid=#5/18/2001# WHERE PId=2",
         "SELECT COUNT(*) FROM tblPerson WHERE LastRaid=#2001-05-18#", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        DbError error;
        ASSERT_TRUE(db->execute(c.statement, &error)) << error.display().toStdString();
        EXPECT_EQ(count(c.check), c.expected);
    }
}

TEST(Dialect, RewritesOnlyOutsideLiteralsAndBrackets) {
    struct Case {
        QString in, out;
    };
    const std::vector<Case> cases = {
        {"DELETE * FROM t", "DELETE FROM t"},
        {"delete t.* from t where x=1", "delete from t where x=1"},
        {"DELETE [my t].* FROM [my t]", "DELETE FROM [my t]"},
        {"SELECT * FROM t WHERE d=#2001-05-17#", "SELECT * FROM t WHERE d='2001-05-17'"},
        {"SELECT * FROM t WHERE d>#1/2/99 7:05#", "SELECT * FROM t WHERE d>'1999-01-02 07:05:00'"},
        {"SELECT '#2001-05-17#' FROM t", "SELECT '#2001-05-17#' FROM t"},
        {"SELECT [a#1#] FROM t", "SELECT [a#1#] FROM t"},
        {"SELECT 1 WHERE x=#not a date#", "SELECT 1 WHERE x=#not a date#"},
        {"SELECT 'DELETE * FROM t'", "SELECT 'DELETE * FROM t'"},
        {"SELECT 'unterminated", "SELECT 'unterminated"},
        {"#", "#"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToEngineDialect(c.in), c.out) << c.in.toStdString();
}

TEST_F(WorkingDatabaseTest, GuardRefusesEveryWayOutOfTheWorkingCopy) {
    const QString other = dir.filePath("other.db");
    const std::vector<QString> escapes = {
        QString("ATTACH DATABASE '%1' AS other").arg(other),
        QString("attach '%1' as o").arg(other),
        "DETACH DATABASE main",
        QString("VACUUM INTO '%1'").arg(other),
        QString("vacuum main into '%1'").arg(other),
        QString("SELECT load_extension('%1')").arg(other),
        "PRAGMA writable_schema=ON",
        "PRAGMA journal_mode=DELETE",
        "PRAGMA main.locking_mode=EXCLUSIVE",
        QString("PRAGMA temp_store_directory='%1'").arg(dir.path()),
    };
    for (const QString& sql : escapes) {
        SCOPED_TRACE(sql.toStdString());
        DbError error;
        EXPECT_FALSE(db->execute(sql, &error));
        EXPECT_EQ(error.number, kErrorRefused);
        EXPECT_TRUE(error.text.contains("not allowed"));
        EXPECT_FALSE(db->query(sql, &error));
        EXPECT_EQ(error.number, kErrorRefused);
        EXPECT_FALSE(QFile::exists(other));
    }
    // Reading the schema stays possible, and a refusal does not stick to the next statement.
    DbError error;
    EXPECT_TRUE(db->query("PRAGMA table_info(tblCompany)", &error)) << error.text.toStdString();
    EXPECT_GT(count("SELECT COUNT(*) FROM tblCompany"), 0);
    EXPECT_TRUE(db->execute("VACUUM", &error)) << error.display().toStdString();
}

TEST_F(WorkingDatabaseTest, HalfReadResultDoesNotBlockAChangeOverAnotherConnection) {
    DbError error;
    auto q = db->query(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n LIMIT 100000) SELECT x FROM "
        "n",
        &error);
    ASSERT_TRUE(q);
    QSqlQueryModel model;
    model.setQuery(std::move(*q));
    ASSERT_TRUE(model.canFetchMore()) << "the grid has not read to the end";
    auto other = WorkingDatabase::openFile(path, &error);
    ASSERT_TRUE(other);
    int affected = 0;
    EXPECT_TRUE(other->execute("DELETE FROM tblSalary WHERE Year=2001", &error, &affected))
        << error.display().toStdString();
    EXPECT_GT(affected, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblSalary WHERE Year=2001"), 0)
        << "the next query sees the change";
}

TEST_F(WorkingDatabaseTest, ProgressCallbackStopsAStatementThatNeverEnds) {
    int calls = 0;
    db->setProgressCallback([](void* c) { return ++*static_cast<int*>(c) < 50; }, &calls);
    DbError error;
    EXPECT_FALSE(db->query(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT COUNT(*) FROM n",
        &error));
    EXPECT_EQ(error.number, 9) << error.display().toStdString();
    db->setProgressCallback(nullptr, nullptr);
    EXPECT_GT(count("SELECT COUNT(*) FROM tblPerson"), 0) << "the connection stays usable";
}

TEST(WorkingDatabaseOpen, WrongOrMissingDatabaseFailsAtConnection) {
    QTemporaryDir dir;
    const QString dsn = dir.filePath(kDataSourceFileName);
    ASSERT_TRUE(textfile::writeWhole(dsn, dataSourceText(dir.path())));
    DbError error;
    EXPECT_FALSE(WorkingDatabase::open(dsn, &error)) << "the working copy does not exist yet";
    EXPECT_EQ(error.number, kErrorConnection);
    EXPECT_FALSE(QFile::exists(dir.filePath(kWorkingFileName))) << "opening never creates it";

    ASSERT_TRUE(textfile::writeWhole(dsn, "[ODBC]\r\nFIL=MS Access\r\n"));
    EXPECT_FALSE(WorkingDatabase::open(dsn, &error));
    EXPECT_TRUE(error.text.contains("DBQ"));

    bsql::testing::copyMaster(dir);
    ASSERT_TRUE(textfile::writeWhole(dsn, dataSourceText(dir.path())));
    EXPECT_TRUE(WorkingDatabase::open(dsn, &error));
}
