#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "brenvals_core_export.h"
#include "database/working_database.h"

namespace bsql {

// Why a running statement was stopped.
enum class StopReason { None, User, TimeLimit };

// The error that a stopped statement reports in place of the engine's own, in the form of any
// other database error.
BRENVALS_CORE_EXPORT DbError stoppedStatementError(StopReason reason, int limitSeconds);

// The rows a SELECT returned, read to the end, for comparing one result with another.
struct BRENVALS_CORE_EXPORT ResultRows {
    QStringList headings;
    // Each value in a form that compares as the engine compares values: the null, a number
    // (an integral real equals the integer), a text or a blob, each of them unlike the others.
    std::vector<QStringList> rows;
};

// A result is read for comparing only as far as the grid would show it; past these bounds the
// read is stopped, as a limit stops a statement.
inline constexpr int kMaxComparedRows = 100'000;
inline constexpr qint64 kMaxComparedBytes = 32 << 20;

// Runs a statement the session has tidied and translated into the schema's names. The desktop
// program runs a SELECT into its grid and executes the others on a connection of their own,
// watched by its busy bar; the grader and the command line run both on one working database.
class BRENVALS_CORE_EXPORT StatementRunner {
public:
    struct Result {
        bool ok = false;
        DbError error;         // when not ok: the engine's error, or why the run was stopped
        bool stopped = false;  // stopped by the user or the time limit
    };

    virtual ~StatementRunner() = default;
    // The statement box and the executed statement just before the run, for a window to show
    // while a long statement runs.
    virtual void aboutToRun(const QString& statement, const QString& executed) {
        (void)statement;
        (void)executed;
    }
    virtual Result select(const QString& executed) = 0;
    virtual Result execute(const QString& executed) = 0;
    // Runs a SELECT once more, out of sight, and reads all its rows into rows, under the same
    // limits as any statement.
    virtual Result rows(const QString& executed, ResultRows* rows) = 0;
};

// Runs a SELECT on database and reads all its rows into rows, and when values is given, the
// same rows as the engine gave them. A read past the bounds above is stopped.
BRENVALS_CORE_EXPORT StatementRunner::Result readRows(WorkingDatabase& database,
                                                      const QString& executed, ResultRows* rows,
                                                      std::vector<QVariantList>* values = nullptr);

// Both kinds on one working database, under its own limits.
class BRENVALS_CORE_EXPORT DatabaseRunner : public StatementRunner {
public:
    explicit DatabaseRunner(WorkingDatabase& database) : database_(database) {}
    Result select(const QString& executed) override;
    Result execute(const QString& executed) override;
    Result rows(const QString& executed, ResultRows* rows) override;

private:
    WorkingDatabase& database_;
};

}  // namespace bsql
