/*
 * Tests the search for a small database on which a wrong answer and the key return different rows.
 * Most tests draw a vocabulary with a fixed seed, write a faulty statement in the drawn names, and
 * run checkStatement on a copy of the master to get an ExampleQuestion. That question goes with
 * the master's bytes to findWrongAnswerExample. Any example found is checked on its own terms by
 * rebuilding a database from its tables with rerun, comparing both results and dropping each row
 * in turn. Other tests cover when an example is asked for, searches that stop or fail, drawn names
 * and the marking of differing rows.
 */
#include "session/wrong_answer_example.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>

#include "common/random.h"
#include "schema/vocabulary.h"
#include "session/exercise_session.h"
#include "session/second_opinion.h"
#include "session/statement_runner.h"
#include "test_support.h"

namespace bsql {
namespace {

// The master's bytes let each search and each rerun open a database of its own from the image; if
// the file cannot be opened the failure is recorded and the result is empty.
QByteArray masterImage() {
    QFile file(bsql::testing::masterPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Fills {n} with the drawn name of vocabulary slot n, bracketed when it holds a blank.
QString written(const QString& pattern, const NameList& names) {
    QString out = pattern;
    // Slots are filled from the highest number down, so that {1} is not replaced inside {12}; in
    // ascending order {12} would become the name of slot 1 followed by a stray 2.
    for (int n = kVocabularySlots - 1; n >= 0; --n) {
        const QString& name = names[static_cast<std::size_t>(n)];
        out.replace(QStringLiteral("{%1}").arg(n), name.contains(u' ') ? u'[' + name + u']' : name);
    }
    return out;
}

// yours and key are the forms compared with sameRows, while yourValues and keyValues are the raw
// rows, which are compared with the rows the example reports.
struct Rerun {
    bool ran = false;
    ResultRows yours;
    ResultRows key;
    std::vector<QVariantList> yourValues;
    std::vector<QVariantList> keyValues;
    // Only a run that succeeded counts, two empty results never differ, and the comparison here
    // ignores order.
    bool differs() const {
        return ran && !(yours.rows.empty() && key.rows.empty()) && !sameRows(yours, key, false, {});
    }
};

// Builds a database of its own from the master's schema holding the given tables' rows and
// nothing else (leaving out row skipRow of table skipTable), and runs both statements on it.
Rerun rerun(const QByteArray& master, const ExampleQuestion& question,
            const std::vector<ExampleTable>& tables, int skipTable = -1, int skipRow = -1) {
    // ran stays false on every early return, so callers read a failed open as a rerun that did not
    // run.
    Rerun result;
    DbError error;
    auto database = WorkingDatabase::openImage(master, &error);
    EXPECT_TRUE(database) << error.display().toStdString();
    if (!database) return result;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const ExampleTable& table = tables[t];
        // Each listed table is emptied first, so its rows in the rebuilt database are exactly the
        // example's.
        EXPECT_TRUE(database->execute(QStringLiteral("DELETE FROM ") + table.name, &error));
        QStringList marks;
        // One placeholder per column, so each row's values are bound in the order of
        // table.columns.
        for (int c = 0; c < table.columns.size(); ++c) marks.append(QStringLiteral("?"));
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            // Leaving out exactly one row lets the minimality check test each row separately.
            if (int(t) == skipTable && int(r) == skipRow) continue;
            QSqlQuery insert(database->connection());
            EXPECT_TRUE(
                insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table.name, table.columns.join(u','), marks.join(u','))));
            for (const QVariant& value : table.rows[r]) insert.addBindValue(value);
            EXPECT_TRUE(insert.exec());
        }
    }
    // The && short-circuits, so the key is not run once your statement fails, and ran is true only
    // if both read without error.
    result.ran = readRows(*database, question.statement, &result.yours, &result.yourValues).ok &&
                 readRows(*database, question.key, &result.key, &result.keyValues).ok;
    return result;
}

// What the tests hold of every example found: it holds a row, the two results differ on it
// and are the ones reported, and no single row can be left out with them still differing.
void expectSoundAndMinimal(const QByteArray& master, const ExampleQuestion& question,
                           const WrongAnswerExample& example) {
    // An example must hold a row, and at least one side must show rows, since two empty results
    // would show no difference.
    ASSERT_GE(example.rowCount(), 1);
    EXPECT_TRUE(!example.yours.rows.empty() || !example.key.rows.empty());
    // Rebuilding from the example alone must reproduce the difference under the question's own
    // ordering rules, not merely on the master.
    const Rerun on = rerun(master, question, example.tables);
    ASSERT_TRUE(on.ran);
    EXPECT_FALSE(sameRows(on.yours, on.key, question.ordered, question.orderColumns));
    // The raw values must match the reported rows and headings, so the window shows exactly what
    // the rebuilt database returns.
    EXPECT_EQ(on.yourValues, example.yours.rows);
    EXPECT_EQ(on.keyValues, example.key.rows);
    EXPECT_EQ(on.yours.headings, example.yours.headings);
    EXPECT_EQ(on.key.headings, example.key.headings);
    // Dropping the only row would leave an empty database, which the search never offers, so the
    // loop has nothing to check.
    if (example.rowCount() == 1) return;  // an example holds at least one row
    // With any one row removed the results must stop differing, either by matching or by both
    // being empty; otherwise a smaller example existed.
    for (std::size_t t = 0; t < example.tables.size(); ++t)
        for (std::size_t r = 0; r < example.tables[t].rows.size(); ++r) {
            SCOPED_TRACE(::testing::Message()
                         << "without row " << r << " of " << example.tables[t].name.toStdString());
            const Rerun without = rerun(master, question, example.tables, int(t), int(r));
            const bool differs =
                without.ran && !(without.yours.rows.empty() && without.key.rows.empty()) &&
                !sameRows(without.yours, without.key, question.ordered, question.orderColumns);
            EXPECT_FALSE(differs);
        }
}

struct Fault {
    const char* name;
    // The index of the bank question whose key the statement is checked against, passed to
    // checkStatement.
    int bankIndex;
    const char* statement;  // {n}: the drawn name of vocabulary slot n
    int rows;               // the example's size where it is plain; 0: not checked
};

// Wrong answers of each kind of fault, checked in the question modes on the master: the example
// differs, is what comes out, cannot lose a row, and is as small as the fault needs.
TEST(WrongAnswerExample, ShowsEachKindOfFaultOnAFewRows) {
    // A rows value of 0 leaves the size unchecked, as for the join of three tables; the others fix
    // the exact size of the smallest example.
    const std::vector<Fault> faults = {
        {"a missing join condition", 32, "SELECT {0}.{2},{3}.{5},{3}.{4} FROM {0},{3}", 2},
        {"a missing join condition of three tables", 42,
         "SELECT {6}.{8},{6}.{9} FROM {6},{0},{3} WHERE {0}.{2}='No Tax' AND {3}.{5}=2000 AND "
         "{0}.{1}={3}.{1}",
         0},
        {"a wrong constant", 17, "SELECT * FROM {12} WHERE {14}='Manchester'", 1},
        {"a wrong number", 26, "SELECT * FROM {3} WHERE {4}<8000", 1},
        {"OR for AND", 19, "SELECT * FROM {3} WHERE {5}=2000 OR {1}=2", 1},
        {"AND for OR", 37, "SELECT {6}.{7} FROM {6} WHERE {6}.{8}='Anna' AND {6}.{9}='Stuart'", 1},
        {"a missing ORDER BY", 8, "SELECT * FROM {0}", 2},
        {"a missing DESC", 14, "SELECT * FROM {0} ORDER BY {2}", 2},
        {"a missing column", 32, "SELECT {0}.{2},{3}.{5} FROM {0},{3} WHERE {0}.{1}={3}.{1}", 2},
        {"an extra column", 4, "SELECT {1},{2} FROM {0}", 1},
        {"an aggregate over the wrong rows", 28, "SELECT SUM({4}) FROM {3} WHERE {5}=2000", 1},
        {"another aggregate", 29, "SELECT MIN({4}) FROM {3}", 2},
        {"the wrong table", 1, "SELECT * FROM {0}", 1},
    };
    const QByteArray master = masterImage();
    // Two seeds give two different vocabularies, so a pass does not depend on one set of drawn
    // names.
    for (std::uint64_t seed : {3, 11}) {
        NameList display, schema;
        SeededRandom random(seed);
        drawVocabulary(display, schema, random);
        for (const Fault& fault : faults) {
            SCOPED_TRACE(::testing::Message() << fault.name << ", seed " << seed);
            // Each fault gets its own copy of the master in a temporary directory, so no check
            // runs on a database an earlier one has used.
            QTemporaryDir dir;
            DbError error;
            auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
            ASSERT_TRUE(database) << error.display().toStdString();
            // checkStatement is given a copy of the drawn names, and display stays as it was for
            // writing the next statement.
            NameList names = display;
            const QString statement = written(QString::fromUtf8(fault.statement), display);
            const EnterOutcome outcome = checkStatement(statement, fault.bankIndex,
                                                        Mode::TestYourself, true, names, *database);
            // Only an answer judged wrong whose rows differ from the key's leads to an example
            // question, so every fault has to get this far.
            ASSERT_NE(outcome.verdict, Verdict::Correct) << outcome.executed.toStdString();
            ASSERT_EQ(outcome.sameRowsAsKey, false) << outcome.executed.toStdString();
            ASSERT_TRUE(outcome.exampleQuestion);
            // Default limits are used, so each fault must be found within the usual bounds.
            const ExampleSearch search =
                findWrongAnswerExample(master, *outcome.exampleQuestion, ExampleLimits{});
            ASSERT_EQ(search.outcome, ExampleSearch::Outcome::Found) << search.note.toStdString();
            ASSERT_TRUE(search.example);
            // A note accompanies only the outcomes that give no example.
            EXPECT_TRUE(search.note.isEmpty());
            expectSoundAndMinimal(master, *outcome.exampleQuestion, *search.example);
            if (fault.rows > 0) {
                EXPECT_EQ(search.example->rowCount(), fault.rows);
            }
            // Every table of the master is there, in its order, with its columns.
            ASSERT_EQ(search.example->tables.size(), 4u);
            EXPECT_EQ(search.example->tables[0].name, QStringLiteral("tblCompany"));
            EXPECT_EQ(search.example->tables[1].columns,
                      QStringList({"Income", "Year", "CId", "PId"}));
        }
    }
}

// Practising the questions asks for an example as testing oneself does; the test, a right
// answer and a statement that returns the key's rows never do.
TEST(WrongAnswerExample, IsAskedForOnlyWhenTheRowsDiffer) {
    struct Case {
        const char* name;
        Mode mode;
        int bankIndex;
        const char* statement;
        bool asked;
    };
    // The LIKE case returns the key's rows although its text differs, so it is not asked; an
    // answer that is not a SELECT, or a key that is not one (bank 46), also gets no example.
    const std::vector<Case> cases = {
        {"practising", Mode::PractiseQuestions, 17, "SELECT * FROM {12} WHERE {15}=40", false},
        {"practising, other rows", Mode::PractiseQuestions, 17,
         "SELECT * FROM {12} WHERE {14}='Cardiff'", true},
        {"testing oneself", Mode::TestYourself, 17, "SELECT * FROM {12} WHERE {14}='Cardiff'",
         true},
        {"a right answer", Mode::TestYourself, 17, "SELECT * FROM {12} WHERE {14}='London'", false},
        {"the key's rows written another way", Mode::TestYourself, 17,
         "SELECT * FROM {12} WHERE {14} LIKE 'London'", false},
        {"not a SELECT", Mode::TestYourself, 17, "DELETE FROM {12} WHERE {13}=-1", false},
        {"the key not a SELECT", Mode::TestYourself, 46, "SELECT * FROM {0}", false},
    };
    // One fixed seed serves all cases, since only whether an example is asked for is checked.
    NameList display, schema;
    SeededRandom random(5);
    drawVocabulary(display, schema, random);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        DbError error;
        auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
        ASSERT_TRUE(database);
        NameList names = display;
        const EnterOutcome outcome =
            checkStatement(written(QString::fromUtf8(c.statement), display), c.bankIndex, c.mode,
                           true, names, *database);
        // Whether the optional example question is set is the only sign of an example being asked
        // for.
        EXPECT_EQ(outcome.exampleQuestion.has_value(), c.asked) << outcome.executed.toStdString();
    }
}

// The test records the answer without running it for a comparison, and so asks for nothing.
TEST(WrongAnswerExample, TheTestAsksForNone) {
    NameList display, schema;
    SeededRandom random(5);
    drawVocabulary(display, schema, random);
    QTemporaryDir dir;
    DbError error;
    auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
    ASSERT_TRUE(database);
    NameList names = display;
    // The same statement that gets an example in the modes above gets none in Mode::Test.
    const EnterOutcome outcome =
        checkStatement(written(QStringLiteral("SELECT * FROM {12} WHERE {14}='Cardiff'"), display),
                       17, Mode::Test, true, names, *database);
    EXPECT_FALSE(outcome.exampleQuestion);
}

// Statements given directly in the database's names: the edges of the search.
TEST(WrongAnswerExample, EdgesOfTheSearch) {
    const QByteArray master = masterImage();
    {
        SCOPED_TRACE("results that differ on the empty database still keep a row");
        // On empty tables count(*) still gives a single row of 0 and the key gives none, so the
        // results already differ; the search must still return a row.
        const ExampleQuestion question{QStringLiteral("SELECT count(*) FROM tblSalary"),
                                       QStringLiteral("SELECT * FROM tblSalary"),
                                       false,
                                       {}};
        const ExampleSearch search = findWrongAnswerExample(master, question, {});
        ASSERT_TRUE(search.example);
        // One row of any table: a salary, or another table's row beside no salary at all.
        EXPECT_EQ(search.example->rowCount(), 1);
        expectSoundAndMinimal(master, question, *search.example);
    }
    {
        SCOPED_TRACE("only the order differs, and the key sorts on a result column");
        // The comparison is ordered on result column 0, so two names whose Tax order and Name
        // order disagree are enough.
        const ExampleQuestion question{QStringLiteral("SELECT Name FROM tblTaxArea ORDER BY Tax"),
                                       QStringLiteral("SELECT Name FROM tblTaxArea ORDER BY Name"),
                                       true,
                                       {0}};
        const ExampleSearch search = findWrongAnswerExample(master, question, {});
        ASSERT_TRUE(search.example);
        EXPECT_EQ(search.example->rowCount(), 2);
        expectSoundAndMinimal(master, question, *search.example);
        // The same two names in the other order: both positions marked on both sides.
        EXPECT_EQ(search.example->yours.differs, std::vector<bool>({true, true}));
        EXPECT_EQ(search.example->key.differs, std::vector<bool>({true, true}));
    }
    {
        SCOPED_TRACE("the same rows on the master");
        // Both statements pick the same rows on the master, so there is no difference to show and
        // the search says so in a note.
        const ExampleQuestion question{QStringLiteral("SELECT * FROM tblTaxArea WHERE Tax > 39"),
                                       QStringLiteral("SELECT * FROM tblTaxArea WHERE TId = 1"),
                                       false,
                                       {}};
        const ExampleSearch search = findWrongAnswerExample(master, question, {});
        EXPECT_EQ(search.outcome, ExampleSearch::Outcome::SameOnMaster);
        EXPECT_FALSE(search.example);
        EXPECT_FALSE(search.note.isEmpty());
    }
    {
        SCOPED_TRACE("a statement that does not run on the master (a view of the working copy)");
        // The view is absent from the master, so the statement cannot run there and the search
        // fails with a note.
        const ExampleQuestion question{QStringLiteral("SELECT * FROM myView"),
                                       QStringLiteral("SELECT * FROM tblTaxArea"),
                                       false,
                                       {}};
        const ExampleSearch search = findWrongAnswerExample(master, question, {});
        EXPECT_EQ(search.outcome, ExampleSearch::Outcome::Failed);
        EXPECT_FALSE(search.example);
        EXPECT_FALSE(search.note.isEmpty());
    }
    {
        SCOPED_TRACE("the guard holds on the copy");
        // Whatever outcome these statements reach on the copy, no example may come of them.
        const ExampleQuestion question{
            QStringLiteral("SELECT * FROM pragma_database_list, tblTaxArea"),
            QStringLiteral("SELECT load_extension('x') FROM tblTaxArea"),
            false,
            {}};
        const ExampleSearch search = findWrongAnswerExample(master, question, {});
        EXPECT_FALSE(search.example);
    }
}

// A statement the time limit or a limit stops gets no example and says why.
TEST(WrongAnswerExample, AStoppedSearchGivesNoExample) {
    const QByteArray master = masterImage();
    // A five-way cross join of tblSalary grows with the fifth power of its row count, so it runs
    // long enough to be stopped.
    const QString slow = QStringLiteral(
        "SELECT count(*) FROM tblSalary a, tblSalary b, tblSalary c, tblSalary d, tblSalary e");
    {
        SCOPED_TRACE("the time limit");
        ExampleLimits limits;
        // A one-second limit is far shorter than the slow statement needs, so the limit is reached
        // and named in the note.
        limits.timeLimitMs = 1000;
        const ExampleSearch search = findWrongAnswerExample(
            master, {slow, QStringLiteral("SELECT 1 FROM tblSalary"), false, {}}, limits);
        EXPECT_EQ(search.outcome, ExampleSearch::Outcome::Stopped);
        EXPECT_FALSE(search.example);
        EXPECT_TRUE(search.note.contains(QStringLiteral("time limit")))
            << search.note.toStdString();
    }
    {
        SCOPED_TRACE("stopped by the caller");
        ExampleLimits limits;
        // The callback returns false from its first call, so the search stops at once without
        // waiting for a time limit.
        limits.keepRunning = [](void*) { return false; };
        const ExampleSearch search = findWrongAnswerExample(
            master, {slow, QStringLiteral("SELECT 1 FROM tblSalary"), false, {}}, limits);
        EXPECT_EQ(search.outcome, ExampleSearch::Outcome::Stopped);
        EXPECT_FALSE(search.example);
        EXPECT_FALSE(search.note.isEmpty());
    }
    {
        SCOPED_TRACE("a result past the bound of a comparison");
        // A four-way cross join under default limits yields more rows than a comparison allows, so
        // the search stops rather than compare them.
        const ExampleSearch search = findWrongAnswerExample(
            master,
            {QStringLiteral("SELECT * FROM tblSalary a, tblSalary b, tblSalary c, tblSalary d"),
             QStringLiteral("SELECT * FROM tblSalary"),
             false,
             {}},
            {});
        EXPECT_EQ(search.outcome, ExampleSearch::Outcome::Stopped);
        EXPECT_FALSE(search.example);
        EXPECT_FALSE(search.note.isEmpty());
    }
}

// The window names the example's tables and columns as the student's drawn names.
TEST(WrongAnswerExample, DrawnNamesOfTablesAndColumns) {
    NameList display, schema;
    SeededRandom random(7);
    drawVocabulary(display, schema, random);
    // The same column name maps to different slots by table: the Name of tblTaxArea takes slot 14
    // and that of tblCompany slot 2.
    EXPECT_EQ(drawnTableName(QStringLiteral("tblTaxArea"), display, schema), display[12]);
    EXPECT_EQ(
        drawnColumnName(QStringLiteral("tblTaxArea"), QStringLiteral("Name"), display, schema),
        display[14]);
    EXPECT_EQ(
        drawnColumnName(QStringLiteral("tblCompany"), QStringLiteral("Name"), display, schema),
        display[2]);
    EXPECT_EQ(drawnColumnName(QStringLiteral("tblSalary"), QStringLiteral("CId"), display, schema),
              display[1]);
    EXPECT_EQ(drawnColumnName(QStringLiteral("tblPerson"), QStringLiteral("TId"), display, schema),
              display[13]);
    // A table outside the vocabulary keeps its name as it is.
    EXPECT_EQ(drawnTableName(QStringLiteral("other"), display, schema), QStringLiteral("other"));
}

// Rows that one result holds and the other does not are marked, as many times as they are extra.
TEST(WrongAnswerExample, MarksTheRowsThatDiffer) {
    // Both results start with headings only; the two row lists are passed separately to
    // markDifferingRows.
    ExampleResult yours{{"a"}, {}, {}};
    ExampleResult key{{"a"}, {}, {}};
    // Rows are matched by count: one #1 of yours pairs with the key's #1, so your second #1 and
    // your #2 are extra, as is the key's #3.
    markDifferingRows(yours, key, {{"#1"}, {"#1"}, {"#2"}}, {{"#1"}, {"#3"}});
    EXPECT_EQ(yours.differs, std::vector<bool>({false, true, true}));
    EXPECT_EQ(key.differs, std::vector<bool>({false, true}));
    // Rows of different widths never match, so every row is marked, and key.differs is rebuilt for
    // its single row instead of keeping its earlier two entries.
    ExampleResult wider{{"a", "b"}, {}, {}};
    markDifferingRows(wider, key, {{"#1", "#1"}}, {{"#1"}});
    EXPECT_EQ(wider.differs, std::vector<bool>({true}));
    EXPECT_EQ(key.differs, std::vector<bool>({true}));
}

}  // namespace
}  // namespace bsql
