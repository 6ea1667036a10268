/*
 * Searches a fresh copy of the master database for a small set of rows on which the student's
 * statement and the key give different results, to show as an example. findWrongAnswerExample
 * opens the image and hooks the engine's progress callback to a Watch that holds the deadline and
 * the caller's stop check, then runs Search. Search reads every user table, deletes rows inside
 * savepoints and keeps a deletion only while the results still differ, first whole tables, then
 * halving runs down to single rows. At the end it reruns both statements, marks the differing rows
 * with markDifferingRows and keeps the surviving rows per table. drawnTableName and
 * drawnColumnName map schema names back to the drawn names.
 */
#include "session/wrong_answer_example.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>

#include "session/second_opinion.h"
#include "session/statement_runner.h"

namespace bsql {

namespace {

// Uses the session's context, so these texts share its translations.
QString translated(const char* text) {
    return QCoreApplication::translate("bsql::ExerciseSession", text);
}

// Watches the search as a whole: the time limit counts from its start, not per statement.
struct Watch {
    ExampleLimits limits;
    QDeadlineTimer deadline;
    bool timedOut = false;
    bool stoppedByCaller = false;

    // Reads the flags only; a stop is recorded by keepGoing.
    bool stopped() const { return timedOut || stoppedByCaller; }

    // Called by the engine's progress callback and before every deletion step; a time limit of 0
    // or less means none, and the deadline is checked before the caller.
    bool keepGoing() {
        if (limits.timeLimitMs > 0 && deadline.hasExpired()) {
            timedOut = true;
            return false;
        }
        if (limits.keepRunning && !limits.keepRunning(limits.keepRunningContext)) {
            stoppedByCaller = true;
            return false;
        }
        return true;
    }
};

// The context is the Watch registered in findWrongAnswerExample.
bool watchProgress(void* context) {
    return static_cast<Watch*>(context)->keepGoing();
}

// Quotes an identifier, doubling inner quotes: my"t becomes "my""t".
QString quoted(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Table is an index into tables_, not a name.
struct RowRef {
    int table = 0;
    qint64 rowid = 0;
};

// The one-row-at-a-time reduction, sped up by trying whole tables and halves first, on the
// copy's rows. The copy holds exactly the rows of current at every step.
class Search {
public:
    // Keeps references only; database, question and watch must outlive the Search.
    Search(WorkingDatabase& database, const ExampleQuestion& question, Watch& watch)
        : database_(database), question_(question), watch_(watch) {}

    ExampleSearch run();

private:
    // Differs means the results still differ and a deletion may stay; Failed means a statement
    // raised an error; Stopped means a limit, a bound or the caller ended the run.
    enum class Test { Differs, Same, Failed, Stopped };

    bool readTables();
    Test test(ResultRows* yours = nullptr, ResultRows* key = nullptr,
              std::vector<QVariantList>* yourValues = nullptr,
              std::vector<QVariantList>* keyValues = nullptr);
    // Leaves rows out of the copy; they stay out when the results still differ without them.
    Test tryWithout(const std::vector<RowRef>& rows);
    bool exec(const QString& statement);
    ExampleSearch stopped() const;

    WorkingDatabase& database_;
    const ExampleQuestion& question_;
    Watch& watch_;
    std::vector<ExampleTable> tables_;
    // rowids_[t][r] is the rowid of tables_[t].rows[r].
    std::vector<std::vector<qint64>> rowids_;  // per table, beside its rows
    // The rows still in the copy, in table order and then rowid order.
    std::vector<RowRef> current_;
};

bool Search::exec(const QString& statement) {
    QSqlQuery query(database_.connection());
    return query.exec(statement);
}

bool Search::readTables() {
    // The underscore is escaped because it is a LIKE wildcard; ordering by rowid lists the tables
    // in schema order.
    QSqlQuery list(database_.connection());
    if (!list.exec(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name "
                                  "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        return false;
    while (list.next()) {
        ExampleTable table;
        table.name = list.value(0).toString();
        tables_.push_back(std::move(table));
    }
    // Releases the table list before further queries run on the same connection.
    list.finish();
    rowids_.resize(tables_.size());
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        QSqlQuery rows(database_.connection());
        // Any table that cannot be read this way makes the whole read fail.
        if (!rows.exec(QStringLiteral("SELECT _rowid_, * FROM ") + quoted(tables_[t].name) +
                       QStringLiteral(" ORDER BY _rowid_")))
            return false;
        const QSqlRecord record = rows.record();
        // Column 0 is the rowid, so headings and values start at 1.
        for (int c = 1; c < record.count(); ++c) tables_[t].columns.append(record.fieldName(c));
        while (rows.next()) {
            QVariantList values;
            for (int c = 1; c < record.count(); ++c) values.append(rows.value(c));
            tables_[t].rows.push_back(std::move(values));
            rowids_[t].push_back(rows.value(0).toLongLong());
            current_.push_back({int(t), rowids_[t].back()});
        }
    }
    return true;
}

// Callers pass outputs only for the final run; otherwise local scratch rows are used. The
// statement runs before the key.
Search::Test Search::test(ResultRows* yours, ResultRows* key, std::vector<QVariantList>* yourValues,
                          std::vector<QVariantList>* keyValues) {
    ResultRows ownYours;
    ResultRows ownKey;
    if (!yours) yours = &ownYours;
    if (!key) key = &ownKey;
    const StatementRunner::Result statementRun =
        readRows(database_, question_.statement, yours, yourValues);
    if (!statementRun.ok)
        return statementRun.stopped || watch_.stopped() ? Test::Stopped : Test::Failed;
    const StatementRunner::Result keyRun = readRows(database_, question_.key, key, keyValues);
    if (!keyRun.ok) return keyRun.stopped || watch_.stopped() ? Test::Stopped : Test::Failed;
    // Two empty results count as the same whatever their headings, so Differs needs at least one
    // row on some side.
    if (yours->rows.empty() && key->rows.empty()) return Test::Same;
    return sameRows(*yours, *key, question_.ordered, question_.orderColumns) ? Test::Same
                                                                             : Test::Differs;
}

Search::Test Search::tryWithout(const std::vector<RowRef>& rows) {
    if (!watch_.keepGoing()) return Test::Stopped;
    // Each step sits in a savepoint so it can be undone alone.
    if (!exec(QStringLiteral("SAVEPOINT example_step"))) return Test::Failed;
    std::map<int, QStringList> byTable;
    // Rowids are grouped per table, one DELETE each: refs (0,3),(0,7),(1,2) give IN (3,7) on table
    // 0 and IN (2) on table 1.
    for (const RowRef& row : rows) byTable[row.table].append(QString::number(row.rowid));
    bool deleted = true;
    // After one DELETE fails, the && skips the rest.
    for (const auto& [table, rowids] : byTable)
        deleted = deleted &&
                  exec(QStringLiteral("DELETE FROM ") + quoted(tables_[std::size_t(table)].name) +
                       QStringLiteral(" WHERE _rowid_ IN (") + rowids.join(QLatin1Char(',')) +
                       QLatin1Char(')'));
    const Test result = deleted ? test() : Test::Failed;
    // Same, Failed and Stopped all undo the deletes, so the copy again holds exactly current_.
    if (result != Test::Differs) exec(QStringLiteral("ROLLBACK TO example_step"));
    exec(QStringLiteral("RELEASE example_step"));
    return result;
}

// Chooses the note by cause: the timeout shows whole seconds, at least 1 (500 ms shows 1);
// otherwise the caller's stop; otherwise a readRows bound.
ExampleSearch Search::stopped() const {
    ExampleSearch search;
    search.outcome = ExampleSearch::Outcome::Stopped;
    if (watch_.timedOut)
        search.note =
            QCoreApplication::translate("bsql::ExerciseSession",
                                        "No example could be found within the time limit of %1 "
                                        "seconds.")
                .arg(std::max(1, watch_.limits.timeLimitMs / 1000));
    else if (watch_.stoppedByCaller)
        search.note = translated("The search for an example was stopped.");
    else
        search.note = translated(
            "No example could be found within the limits of the database: the results are too "
            "large.");
    return search;
}

ExampleSearch Search::run() {
    ExampleSearch search;
    const QString failed = translated(
        "No example can be shown: the statements do not run on a fresh copy of the database.");
    if (!readTables()) {
        if (watch_.stopped()) return stopped();
        search.note = failed;
        return search;
    }
    // The full copy must already differ, or there is nothing to reduce.
    switch (test()) {
        case Test::Differs:
            break;
        case Test::Same:
            search.outcome = ExampleSearch::Outcome::SameOnMaster;
            search.note = translated(
                "No example can be shown: on a fresh copy of the database your statement "
                "returns the answer's rows.");
            return search;
        case Test::Failed:
            search.note = failed;
            return search;
        case Test::Stopped:
            return stopped();
    }

    // Whole tables first: most statements read one or two of them.
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        std::vector<RowRef> rows;
        for (const RowRef& row : current_)
            if (row.table == int(t)) rows.push_back(row);
        // Skips empty tables and the one table that holds every remaining row, so at least one row
        // stays.
        if (rows.empty() || rows.size() == current_.size()) continue;
        const Test result = tryWithout(rows);
        if (result == Test::Stopped) return stopped();
        if (result == Test::Differs)
            std::erase_if(current_, [&](const RowRef& row) { return row.table == int(t); });
    }
    // Then runs of rows, halved until single rows; single rows again until none can go, so that
    // no one row of the example can be left out.
    std::size_t chunk = std::max<std::size_t>(1, current_.size() / 2);
    while (true) {
        bool removed = false;
        std::size_t at = 0;
        while (at < current_.size()) {
            const std::size_t end = std::min(current_.size(), at + chunk);
            // A run covering all of current_ is never tried.
            if (end - at >= current_.size()) break;  // at least one row stays
            const std::vector<RowRef> rows(current_.begin() + std::ptrdiff_t(at),
                                           current_.begin() + std::ptrdiff_t(end));
            const Test result = tryWithout(rows);
            if (result == Test::Stopped) return stopped();
            // After a removal, at stays put, because the next rows have moved into its place.
            if (result == Test::Differs) {
                current_.erase(current_.begin() + std::ptrdiff_t(at),
                               current_.begin() + std::ptrdiff_t(end));
                removed = true;
            } else {
                at = end;
            }
        }
        // Ends only after a full pass at chunk 1 removes nothing.
        if (chunk == 1 && !removed) break;
        // Halves the chunk, but never above half of the rows that remain.
        chunk = std::max<std::size_t>(1, std::min(chunk / 2, current_.size() / 2));
    }

    WrongAnswerExample example;
    ResultRows yours;
    ResultRows key;
    // The final run captures the engine's values for display; any result other than Differs means
    // the copy no longer behaves as it did during the search.
    const Test last = test(&yours, &key, &example.yours.rows, &example.key.rows);
    if (last == Test::Stopped) return stopped();
    if (last != Test::Differs) {
        search.note = failed;
        return search;
    }
    example.yours.headings = yours.headings;
    example.key.headings = key.headings;
    // Marks are computed on the comparable rows, while the example keeps the engine's values.
    markDifferingRows(example.yours, example.key, yours.rows, key.rows);
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        ExampleTable table;
        table.name = tables_[t].name;
        table.columns = tables_[t].columns;
        // Every table is listed, empty ones included with their columns; surviving rows keep rowid
        // order.
        for (std::size_t r = 0; r < rowids_[t].size(); ++r)
            if (std::any_of(current_.begin(), current_.end(), [&](const RowRef& row) {
                    return row.table == int(t) && row.rowid == rowids_[t][r];
                }))
                table.rows.push_back(tables_[t].rows[r]);
        example.tables.push_back(std::move(table));
    }
    search.outcome = ExampleSearch::Outcome::Found;
    search.example = std::move(example);
    return search;
}

// Finds the first slot from from onward whose schema name matches ignoring case, or -1.
int slotOf(const QString& name, const NameList& schemaNames, int from) {
    for (int s = from; s < kVocabularySlots; ++s)
        if (schemaNames[std::size_t(s)].compare(name, Qt::CaseInsensitive) == 0) return s;
    return -1;
}

}  // namespace

int WrongAnswerExample::rowCount() const {
    int count = 0;
    for (const ExampleTable& table : tables) count += int(table.rows.size());
    return count;
}

// The watch lives in this frame and is registered with the database; both end when this returns.
ExampleSearch findWrongAnswerExample(const QByteArray& master, const ExampleQuestion& question,
                                     const ExampleLimits& limits) {
    Watch watch;
    watch.limits = limits;
    // With no time limit the deadline never expires, so only the caller's check can stop the
    // search.
    watch.deadline = limits.timeLimitMs > 0 ? QDeadlineTimer(limits.timeLimitMs)
                                            : QDeadlineTimer(QDeadlineTimer::Forever);
    DbError error;
    auto database = WorkingDatabase::openImage(master, &error);
    if (!database) {
        ExampleSearch search;
        search.note = translated(
            "No example can be shown: the statements do not run on a fresh copy of the "
            "database.");
        return search;
    }
    database->setProgressCallback(&watchProgress, &watch);
    Search search(*database, question, watch);
    return search.run();
}

void markDifferingRows(ExampleResult& yours, ExampleResult& key,
                       const std::vector<QStringList>& yoursCompared,
                       const std::vector<QStringList>& keyCompared) {
    // Different column counts mark every row of both results.
    yours.differs.assign(yoursCompared.size(), false);
    key.differs.assign(keyCompared.size(), false);
    if (yours.headings.size() != key.headings.size()) {
        yours.differs.assign(yoursCompared.size(), true);
        key.differs.assign(keyCompared.size(), true);
        return;
    }
    // Marks each row without a partner in the other result, counting duplicates: yours a,a,b
    // against key a,c marks yours rows 1 and 2 and key row 1.
    const auto markUnmatched = [](const std::vector<QStringList>& rows,
                                  const std::vector<QStringList>& other, std::vector<bool>& marks) {
        std::map<QStringList, int> left;
        for (const QStringList& row : other) ++left[row];
        bool any = false;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            int& count = left[rows[r]];
            if (count > 0) {
                --count;
            } else {
                marks[r] = true;
                any = true;
            }
        }
        return any;
    };
    const bool yoursMarked = markUnmatched(yoursCompared, keyCompared, yours.differs);
    const bool keyMarked = markUnmatched(keyCompared, yoursCompared, key.differs);
    // Nothing unmatched means the same rows in another order; only then are positions compared.
    if (yoursMarked || keyMarked) return;
    // The same rows in another order: where the two sequences part.
    for (std::size_t r = 0; r < yoursCompared.size() && r < keyCompared.size(); ++r)
        if (yoursCompared[r] != keyCompared[r]) yours.differs[r] = key.differs[r] = true;
}

QString drawnTableName(const QString& table, const NameList& displayNames,
                       const NameList& schemaNames) {
    // A name matching no slot is returned unchanged.
    const int slot = slotOf(table, schemaNames, 0);
    return slot < 0 ? table : displayNames[std::size_t(slot)];
}

QString drawnColumnName(const QString& table, const QString& column, const NameList& displayNames,
                        const NameList& schemaNames) {
    // A column name that two tables share is drawn once per table: the table's own slot comes
    // after the table's; a key column of another table (the link) before it.
    const int tableSlot = slotOf(table, schemaNames, 0);
    // Example: table at slot 2 and "id" at slots 1 and 4: the table's own id is slot 4; with
    // nothing after the table, the search falls back to slot 1.
    int slot = tableSlot < 0 ? -1 : slotOf(column, schemaNames, tableSlot + 1);
    if (slot < 0) slot = slotOf(column, schemaNames, 0);
    return slot < 0 ? column : displayNames[std::size_t(slot)];
}

}  // namespace bsql
