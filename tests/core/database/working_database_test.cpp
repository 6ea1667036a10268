/*
 * Tests WorkingDatabase on a fresh copy of the master, one copy per test. The areas covered are
 * rows read into a QSqlQueryModel, changes that report affected rows, error numbers and texts,
 * refusals that run nothing, limits named in messages, time and progress interruption, Access
 * forms rewritten by toEngineDialect, and a second connection writing while a result is half read.
 * The fixture copies and opens the master before each test, and count() reads one number from a
 * query. Most tests end by checking that the connection still answers after a failure.
 */
#include "database/working_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQueryModel>
#include <QTemporaryDir>

#include "common/text_file.h"
#include "database/dialect.h"
#include "test_support.h"

using namespace bsql;

namespace {

// Each test gets its own copy in its own temporary directory, so rows one test deletes or tables
// it creates never reach another test.
class WorkingDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // copyMaster places the copy inside dir and returns its path; the path is kept so a second
        // connection can open the same file later.
        path = bsql::testing::copyMaster(dir);
        DbError error;
        db = WorkingDatabase::openFile(path, &error);
        ASSERT_TRUE(db) << error.display().toStdString();
    }

    // Returns -1 when the query fails or yields no row, so a broken query shows as a wrong count
    // instead of stopping the test; EXPECT_TRUE also records the failure with the engine's
    // message.
    int count(const QString& sql) {
        DbError error;
        auto q = db->query(sql, &error);
        EXPECT_TRUE(q) << error.display().toStdString();
        return q && q->next() ? q->value(0).toInt() : -1;
    }

    // Declared before db, so it is destroyed after it: the connection closes before the temporary
    // directory and its file are removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<WorkingDatabase> db;
};

}  // namespace

TEST_F(WorkingDatabaseTest, RunsRowsIntoAModelAndExecutesChanges) {
    DbError error;
    // The bracketed aliases become the model's header texts, as the two header checks below
    // expect.
    auto q = db->query("SELECT CId AS [FirmId],Name AS [FirmName] FROM tblCompany", &error);
    ASSERT_TRUE(q);
    QSqlQueryModel model;
    // The model takes the query by move, so q must not be used after this.
    model.setQuery(std::move(*q));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "FirmId");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "FirmName");
    EXPECT_GE(model.rowCount(), 8);

    // Starts at -1 so an execute that left the count unwritten would fail the check instead of
    // passing by chance.
    int affected = -1;
    ASSERT_TRUE(
        db->execute("UPDATE tblCompany SET Name='Farmer' WHERE Name='prince'", &error, &affected));
    // The literal 'prince' is lower case, yet exactly one row is changed.
    EXPECT_EQ(affected, 1) << "text compares without regard to case";
}

TEST_F(WorkingDatabaseTest, ReportsFailuresAsNumberAndText) {
    DbError error;
    EXPECT_FALSE(db->query("SELECT Nmae FROM tblCompany", &error));
    // A misspelt column gives number 1, and display() puts that number first, followed by a space
    // and the text.
    EXPECT_EQ(error.number, 1);
    EXPECT_TRUE(error.text.contains("no such column")) << error.text.toStdString();
    EXPECT_TRUE(error.display().startsWith("1 "));
    EXPECT_FALSE(db->execute("", &error));
    // Two statements joined by a semicolon are refused as a whole, so neither DELETE runs.
    EXPECT_FALSE(db->execute("DELETE FROM tblCompany; DELETE FROM tblPerson", &error))
        << "one statement at a time";
}

// What the engine would misread or answer without words is refused before it runs, with a
// number and a sentence; nothing of the statement runs.
TEST_F(WorkingDatabaseTest, RefusesWhatCannotRunWithASentence) {
    // Counted before the cases so the check after them proves no refused statement changed the
    // table.
    const int companies = count("SELECT COUNT(*) FROM tblCompany");
    // A QString can carry an embedded NUL; here it is placed in the middle of a statement.
    const QChar nul(0);
    struct Case {
        QString statement;
        int number;
        QString says;
    };
    // Each case names the error number and a phrase its text must hold; control characters are
    // reported by their decimal code, for example 0x1b as code 27 and U+0085 as code 133.
    const std::vector<Case> cases = {
        {"", kErrorNothingToRun, "nothing to run"},
        {"   ", kErrorNothingToRun, "nothing to run"},
        {"\r\n\t", kErrorNothingToRun, "nothing to run"},
        // The engine would stop reading at the NUL and empty the table.
        {"DELETE FROM tblCompany" + QString(nul) + " WHERE CId=1", kErrorControlCharacter,
         "control character (code 0)"},
        {"UPDATE tblCompany SET Name='x'" + QString(nul) + "WHERE CId=1", kErrorControlCharacter,
         "code 0"},
        {"DELETE FROM tblCompany WHERE CId=1\x01", kErrorControlCharacter, "code 1"},
        {"DELETE FROM tblCompany\x1b WHERE CId=1", kErrorControlCharacter, "code 27"},
        {"DELETE FROM tblCompany\x7f WHERE CId=1", kErrorControlCharacter, "code 127"},
        {"DELETE FROM tblCompany" + QString(QChar(0x85)) + " WHERE CId=1", kErrorControlCharacter,
         "code 133"},
        {"DELETE FROM tblCompany; DELETE FROM tblPerson", kErrorMultipleStatements,
         "only one statement"},
        {"DELETE FROM tblCompany WHERE CId=1;DELETE FROM tblCompany", kErrorMultipleStatements,
         "only one statement"},
    };
    // Both execute() and query() must refuse each statement with the same number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        DbError error;
        EXPECT_FALSE(db->execute(c.statement, &error));
        EXPECT_EQ(error.number, c.number);
        EXPECT_TRUE(error.text.contains(c.says, Qt::CaseInsensitive)) << error.text.toStdString();
        EXPECT_FALSE(db->query(c.statement, &error));
        EXPECT_EQ(error.number, c.number);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblCompany"), companies) << "nothing ran";

    // Line ends, tabs and a final semicolon are what people type.
    DbError error;
    // A single trailing semicolon is not a second statement, and CR LF, tabs and newlines count as
    // blanks, so this UPDATE runs.
    EXPECT_TRUE(db->execute("UPDATE tblCompany\r\n\tSET Name=Name\nWHERE CId=1;", &error))
        << error.display().toStdString();
    // A DELETE qualified by another name than its table is no Access form: the engine refuses it
    // instead of emptying the table.
    EXPECT_FALSE(db->execute("DELETE tblPerson.* FROM tblCompany", &error));
    // The refused qualified DELETE left every company in place.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblCompany"), companies);
}

// Every limit stops a runaway statement at once, with a message that names the limit; the
// connection stays usable afterwards.
TEST_F(WorkingDatabaseTest, LimitsStopRunawayStatementsNamingTheLimit) {
    // Builds long statements from a repeated piece, for example "+1" repeated kExpressionDepth +
    // 10 times.
    auto repeat = [](const QString& text, int times) { return text.repeated(times); };
    // Makes tables chain0 to chain(kTriggerDepth+1), each joined to the next by a trigger, so one
    // insert into chain0 sets off kTriggerDepth+1 nested triggers, one more than the limit allows.
    QStringList triggerChain = {"CREATE TABLE chain0(x)"};
    for (int i = 1; i <= limits::kTriggerDepth + 1; ++i)
        triggerChain << QString("CREATE TABLE chain%1(x)").arg(i)
                     << QString(
                            "CREATE TRIGGER fire%1 AFTER INSERT ON chain%1 BEGIN INSERT INTO "
                            "chain%2 VALUES (new.x); END")
                            .arg(i - 1)
                            .arg(i);
    // before holds setup statements that must succeed; statement must then fail with number and a
    // text containing says.
    struct Case {
        QStringList before;
        QString statement;
        int number;
        QString says;
    };
    // Each case goes one step past its limit. For example, 51 '%' signs exceed the 50-character
    // pattern, nine coalesce arguments exceed eight, ?11 exceeds ten parameters, and a second
    // ATTACH exceeds one. In the first case hex(zeroblob(10000)) gives 20000 characters, and each
    // replace multiplies that by ten.
    const std::vector<Case> cases = {
        {{},
         "UPDATE tblCompany SET Name=replace(replace(replace(replace(hex(zeroblob(10000)),'0',"
         "'0000000000'),'0','0000000000'),'0','0000000000'),'0','0000000000')",
         18,
         "length of a text or blob (10000 bytes)"},
        {{}, "SELECT printf('%.*c',999999999,'x')", 18, "length of a text or blob"},
        {{}, "SELECT format('%-.999999999c','x') FROM tblCompany", 18, "length of a text or blob"},
        {{}, "SELECT printf('%.*c',-2147483647,'x')", 18, "length of a text or blob"},
        {{}, "SELECT randomblob(999999999)", 18, "length of a text or blob"},
        {{}, "SELECT zeroblob(999999999)", 18, "length of a text or blob"},
        {{},
         "SELECT 1 AS [" + repeat("x", limits::kStatementBytes) + "]",
         18,
         "length of a statement (10000 bytes)"},
        {{},
         "SELECT 1" + repeat("+1", limits::kExpressionDepth + 10),
         1,
         "depth of nested expressions (100 levels)"},
        {{},
         "SELECT " + repeat("abs(", limits::kExpressionDepth + 10) + "1" +
             repeat(")", limits::kExpressionDepth + 10),
         1,
         "depth of nested expressions"},
        {{}, "SELECT " + repeat("1,", limits::kColumns) + "1", 1, "number of columns"},
        {{},
         "SELECT 1" + repeat(" UNION SELECT 1", limits::kCompoundSelects),
         1,
         "SELECTs joined by UNION"},
        {{},
         "SELECT Name FROM tblCompany WHERE Name LIKE '" + repeat("%", 51) + "'",
         1,
         "LIKE or GLOB pattern (50 characters)"},
        {{"ATTACH '' AS spare"}, "ATTACH '' AS another", 1, "attached databases (1)"},
        {{}, "SELECT coalesce(1,2,3,4,5,6,7,8,9)", 1, "arguments of a function (8)"},
        {{}, "SELECT ?11", 1, "parameters (10)"},
        {triggerChain, "INSERT INTO chain0 VALUES (1)", 1, "triggers that fire triggers"},
        {{"CREATE TABLE big(b)"},
         "INSERT INTO big WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT "
         "randomblob(9000) FROM n",
         13,
         "size of the working copy of the database (4 MB)"},
        // Sorting fills memory, not the disk: temporary storage is kept in memory.
        {{},
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT randomblob(9000) "
         "AS b FROM n ORDER BY b",
         7,
         "memory a statement may use (64 MB)"},
    };
    // The before statements of a case run on the same connection, so tables and attachments they
    // create stay for the rest of the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.left(200).toStdString());
        DbError error;
        for (const QString& before : c.before)
            ASSERT_TRUE(db->execute(before, &error)) << error.display().toStdString();
        // Statements starting with SELECT or WITH go through query() and all others through
        // execute(); the INSERT … WITH case starts with INSERT, so it is executed.
        const bool ran = c.statement.startsWith("SELECT") || c.statement.startsWith("WITH")
                             ? db->query(c.statement, &error).has_value()
                             : db->execute(c.statement, &error);
        EXPECT_FALSE(ran);
        EXPECT_EQ(error.number, c.number) << error.display().toStdString();
        // Every limit message shares this opening and differs only in the limit it names.
        EXPECT_TRUE(error.text.startsWith("The statement is over the limit on "))
            << error.text.toStdString();
        EXPECT_TRUE(error.text.contains(c.says)) << error.text.toStdString();
        // After each limit failure an ordinary query must still return rows.
        EXPECT_GT(count("SELECT COUNT(*) FROM tblCompany"), 0) << "the connection stays usable";
    }
    // The endless randomblob INSERT was stopped, so the file on disk stays under kDatabaseBytes
    // plus 4096 bytes.
    EXPECT_LT(QFileInfo(path).size(), limits::kDatabaseBytes + 4096);
}

// printf() and format() keep working within the limits; a character repeated by its precision
// up to the text limit is allowed.
TEST_F(WorkingDatabaseTest, FormatFunctionsWorkWithinTheLimits) {
    // A null QVariant stands for an expected SQL NULL.
    struct Case {
        QString expression;
        QVariant expected;
    };
    const std::vector<Case> cases = {
        {"printf('%05d|%.3c|%s|%%', 42, 'x', 'abc')", "00042|xxx|abc|%"},
        {"format('%-4s|%.2f', 'ab', 3.14159)", "ab  |3.14"},
        {"printf('%.*c|%d', 3, 'y', 7)", "yyy|7"},
        {"length(printf('%.9999c', 'z'))", 9999},
        {"printf(NULL)", QVariant()},
        {"printf('%s')", ""},
        {"printf('%d%%%s', 1, 'two')", "1%two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        DbError error;
        auto q = db->query("SELECT " + c.expression, &error);
        ASSERT_TRUE(q && q->next()) << error.display().toStdString();
        // Null-ness is checked apart from the text because a NULL and an empty string both give ""
        // from toString(); printf('%s') must give the empty string, not NULL.
        EXPECT_EQ(q->value(0).isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            EXPECT_EQ(q->value(0).toString(), c.expected.toString());
        }
    }
}

TEST_F(WorkingDatabaseTest, TimeLimitOfTheWorkingDatabaseStopsAnEndlessStatement) {
    // One second, so the endless recursive count below is interrupted quickly.
    db->setTimeLimit(1);
    DbError error;
    EXPECT_FALSE(db->query(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT COUNT(*) FROM n",
        &error));
    // Interruption by the time limit reports number 9 with the exact sentence below.
    EXPECT_EQ(error.number, 9);
    EXPECT_EQ(error.text, "The statement was stopped after 1 second (time limit).");
    EXPECT_GT(count("SELECT COUNT(*) FROM tblPerson"), 0) << "the next statement runs";
}

// Each Access form is executed and then checked with a count that must hold afterwards. The last
// check itself uses a #date#, so dates are rewritten in queries too.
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

// Two-digit years and month/day order are read as in the case #1/2/99 7:05#, which becomes
// '1999-01-02 07:05:00' with seconds added.
TEST(Dialect, RewritesOnlyOutsideLiteralsAndBrackets) {
    struct Case {
        QString in, out;
    };
    // A qualifier on the star is dropped only when it names the DELETE's own table. That name is
    // compared without regard to case and with brackets removed, so T and [t] both match t, while
    // other, [my u] and t against tt stay as written.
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
        // Only the table itself may qualify the star; another name goes to the engine as written.
        {"DELETE T.* FROM t WHERE x=1", "DELETE FROM t WHERE x=1"},
        {"DELETE [t].* FROM t", "DELETE FROM t"},
        {"DELETE other.* FROM t", "DELETE other.* FROM t"},
        {"DELETE [my u].* FROM [my t]", "DELETE [my u].* FROM [my t]"},
        {"DELETE t.* FROM tt", "DELETE t.* FROM tt"},
    };
    for (const Case& c : cases) EXPECT_EQ(toEngineDialect(c.in), c.out) << c.in.toStdString();
}

TEST_F(WorkingDatabaseTest, GuardRefusesEveryWayOutOfTheWorkingCopy) {
    // The target of every ATTACH or VACUUM INTO below; the check inside the loop proves it never
    // appears.
    const QString other = dir.filePath("other.db");
    // Each of these would reach files or settings beyond the working copy, and each must be
    // refused by both execute() and query().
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
        // Checked after each statement, so the first one to create the file is the one traced.
        EXPECT_FALSE(QFile::exists(other));
    }
    // Reading the schema stays possible, and a refusal does not stick to the next statement.
    DbError error;
    EXPECT_TRUE(db->query("PRAGMA table_info(tblCompany)", &error)) << error.text.toStdString();
    EXPECT_GT(count("SELECT COUNT(*) FROM tblCompany"), 0);
    // Plain VACUUM runs even though VACUUM INTO was refused above.
    EXPECT_TRUE(db->execute("VACUUM", &error)) << error.display().toStdString();
}

TEST_F(WorkingDatabaseTest, HalfReadResultDoesNotBlockAChangeOverAnotherConnection) {
    DbError error;
    // 100000 rows is more than the model reads at once, so the statement on the first connection
    // stays unfinished.
    auto q = db->query(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n LIMIT 100000) SELECT x FROM "
        "n",
        &error);
    ASSERT_TRUE(q);
    QSqlQueryModel model;
    model.setQuery(std::move(*q));
    // Confirms the result is still open before the second connection writes.
    ASSERT_TRUE(model.canFetchMore()) << "the grid has not read to the end";
    // A second connection to the same file, opened while the first one's result is half read.
    auto other = WorkingDatabase::openFile(path, &error);
    ASSERT_TRUE(other);
    int affected = 0;
    EXPECT_TRUE(other->execute("DELETE FROM tblSalary WHERE Year=2001", &error, &affected))
        << error.display().toStdString();
    EXPECT_GT(affected, 0);
    // The first connection's next query sees the deletion made through the other connection.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblSalary WHERE Year=2001"), 0)
        << "the next query sees the change";
}

TEST_F(WorkingDatabaseTest, ProgressCallbackStopsAStatementThatNeverEnds) {
    int calls = 0;
    // The lambda captures nothing, so it can pass as a plain callback; the counter travels as the
    // context pointer. It returns true for calls 1 to 49 and false on the 50th call, which stops
    // the statement.
    db->setProgressCallback([](void* c) { return ++*static_cast<int*>(c) < 50; }, &calls);
    DbError error;
    EXPECT_FALSE(db->query(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT COUNT(*) FROM n",
        &error));
    // A statement stopped by the callback reports number 9, as the time limit does.
    EXPECT_EQ(error.number, 9) << error.display().toStdString();
    // Removed before the next query, since the counter is past 50 and the callback would stop
    // every later statement at its first call.
    db->setProgressCallback(nullptr, nullptr);
    EXPECT_GT(count("SELECT COUNT(*) FROM tblPerson"), 0) << "the connection stays usable";
}
