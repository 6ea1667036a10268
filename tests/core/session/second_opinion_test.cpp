/*
 * Tests the second opinion on a statement: whether a SELECT the checker judged wrong returns the
 * same rows as the question's key. The first test runs real statements through checkStatement on a
 * fresh copy of the master database for three vocabulary draws, filling each pattern with the
 * drawn names. The second calls sameRows directly on hand-built tables. The note appears only in
 * secondOpinion, never in the checker's message, and neither text contains the rendered key.
 */
#include "session/second_opinion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "common/random.h"
#include "questions/model_answers.h"
#include "schema/vocabulary.h"
#include "session/exercise_session.h"
#include "test_support.h"

namespace bsql {
namespace {

// Fills {n} with the drawn name of vocabulary slot n, bracketed when it holds a blank.
QString written(const QString& pattern, const NameList& names) {
    // Replaces from the highest slot down so a short placeholder never eats the start of a longer
    // one: replacing {1} first would turn "{12}" into the slot-1 name followed by "2}".
    QString out = pattern;
    for (int n = kVocabularySlots - 1; n >= 0; --n) {
        const QString& name = names[static_cast<std::size_t>(n)];
        // A name with a blank is bracketed so the statement still parses; "a b" is written as "[a
        // b]".
        out.replace(QStringLiteral("{%1}").arg(n), name.contains(u' ') ? u'[' + name + u']' : name);
    }
    return out;
}

// sameRows is the expected sameRowsAsKey. It is nullopt where no comparison is made: a correct
// answer, a rejected or failing statement, or a statement or key that is no SELECT.
struct Case {
    const char* name;
    int bankIndex;
    const char* statement;  // {n}: the drawn name of vocabulary slot n
    Verdict verdict;
    std::optional<bool> sameRows;
};

// What the second opinion says for statements the checker judges, on a fresh working copy each,
// with the names of several draws (names with blanks among them).
TEST(SecondOpinion, SaysWhetherAWrongSelectReturnsTheKeysRows) {
    const std::vector<Case> cases = {
        {"a DISTINCT that changes nothing", 0, "SELECT DISTINCT * FROM {0}", Verdict::Wrong, true},
        {"an ORDER BY the key lacks", 17,
         "SELECT * FROM {12} WHERE {14} LIKE 'London' ORDER BY {15}", Verdict::Wrong, true},
        {"another order than the key's", 8, "SELECT * FROM {0} ORDER BY {2} DESC", Verdict::Wrong,
         false},
        {"rows the key's order leaves tied, sorted further", 9,
         "SELECT * FROM {3} ORDER BY {5},{4} DESC", Verdict::Wrong, true},
        {"another column order", 17, "SELECT {15},{14},{13} FROM {12} WHERE {14} LIKE 'London'",
         Verdict::Wrong, false},
        {"a WHERE that happens to select the same rows", 17,
         "SELECT * FROM {12} WHERE {14} LIKE 'London'", Verdict::Wrong, true},
        {"different rows", 17, "SELECT * FROM {12} WHERE {14}<>'London'", Verdict::Wrong, false},
        {"fewer columns", 0, "SELECT {2} FROM {0}", Verdict::Wrong, false},
        {"not a SELECT", 0, "DELETE FROM {0} WHERE {1}=-1", Verdict::Wrong, std::nullopt},
        {"the key not a SELECT", 46, "SELECT * FROM {0}", Verdict::Wrong, std::nullopt},
        {"a correct answer", 17, "SELECT * FROM {12} WHERE {14}='London'", Verdict::Correct,
         std::nullopt},
        {"rejected", 17, "SELEKT * FROM {12}", Verdict::Wrong, std::nullopt},
        {"failed to run", 17, "SELECT * FROM {12} WHERE {14}='London' UNION SELECT * FROM {0}",
         Verdict::Wrong, std::nullopt},
    };
    // The draw is made once per seed and shared by every case, while the database is opened fresh
    // for each case, because a statement such as the DELETE changes it.
    for (std::uint64_t seed : {3, 11, 29}) {
        NameList display, schema;
        SeededRandom random(seed);
        drawVocabulary(display, schema, random);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
            QTemporaryDir dir;
            DbError error;
            auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
            ASSERT_TRUE(database) << error.display().toStdString();
            // A copy is handed to checkStatement, so display stays as drawn for the later cases
            // and for rendering the key.
            NameList names = display;
            const QString statement = written(QString::fromUtf8(c.statement), display);
            const EnterOutcome outcome =
                checkStatement(statement, c.bankIndex, Mode::TestYourself, true, names, *database);
            EXPECT_EQ(outcome.verdict, c.verdict)
                << outcome.executed.toStdString() << " / " << outcome.message.toStdString();
            EXPECT_EQ(outcome.sameRowsAsKey, c.sameRows) << outcome.executed.toStdString();
            // The note is present exactly when the rows matched; it is empty both for a mismatch
            // and when nothing was compared.
            EXPECT_EQ(outcome.secondOpinion,
                      c.sameRows.value_or(false) ? sameRowsNote() : QString());
            // The numbered message is the checker's alone, and the key is never shown.
            EXPECT_FALSE(outcome.message.contains(sameRowsNote()));
            // Rendered with the same display names as the statement, so the check looks for the
            // key text as the student would see it.
            const QString key = renderModelAnswer(c.bankIndex, display);
            EXPECT_FALSE(outcome.message.contains(key));
            EXPECT_FALSE(outcome.secondOpinion.contains(key));
        }
    }
}

// Headings are c0, c1, ..., so a table built here differs from the key only in its rows, or in its
// width when columns is 3.
ResultRows table(std::vector<QStringList> rows, int columns = 2) {
    ResultRows result;
    for (int c = 0; c < columns; ++c) result.headings.append(QStringLiteral("c%1").arg(c));
    result.rows = std::move(rows);
    return result;
}

// The comparison itself: headings never count, duplicates do, and an order fixes only what the
// key sorts on.
TEST(SecondOpinion, ComparesRowsAsTheKeyOrdersThem) {
    // The key is sorted on column 0: two tied "#1" rows, then "#2".
    const ResultRows key = table({{"#1", "Ta"}, {"#1", "Tb"}, {"#2", "Ta"}});
    struct Comparison {
        const char* name;
        ResultRows statement;
        bool ordered;
        std::vector<int> orderColumns;
        bool same;
    };
    ResultRows renamed = key;
    renamed.headings = {QStringLiteral("x"), QStringLiteral("y")};
    const std::vector<Comparison> comparisons = {
        {"headings aside", renamed, true, {}, true},
        {"unordered, any order",
         table({{"#2", "Ta"}, {"#1", "Tb"}, {"#1", "Ta"}}),
         false,
         {},
         true},
        {"a row twice is not the same",
         table({{"#1", "Ta"}, {"#1", "Ta"}, {"#2", "Ta"}}),
         false,
         {},
         false},
        {"one column more",
         table({{"#1", "Ta", "N"}, {"#1", "Tb", "N"}, {"#2", "Ta", "N"}}, 3),
         false,
         {},
         false},
        {"ties in any order", table({{"#1", "Tb"}, {"#1", "Ta"}, {"#2", "Ta"}}), true, {0}, true},
        {"a tie moved past the next value",
         table({{"#1", "Tb"}, {"#2", "Ta"}, {"#1", "Ta"}}),
         true,
         {0},
         false},
        {"an order not on a column fixes every row",
         table({{"#1", "Tb"}, {"#1", "Ta"}, {"#2", "Ta"}}),
         true,
         {},
         false},
        {"a number is not its text",
         table({{"T1", "Ta"}, {"#1", "Tb"}, {"#2", "Ta"}}),
         false,
         {},
         false},
    };
    // Ordered on {0}, the tied "#1" rows may swap but may not pass "#2". Ordered with no columns,
    // every row keeps its place. Unordered, only the multiset of rows counts, so a duplicated row
    // differs, and "T1" is not "#1".
    for (const Comparison& c : comparisons) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameRows(c.statement, key, c.ordered, c.orderColumns), c.same);
    }
}

}  // namespace
}  // namespace bsql
