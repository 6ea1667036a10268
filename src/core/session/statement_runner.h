#pragma once

#include <QString>

#include "database/working_database.h"

namespace bsql {

// Runs a statement the session has tidied and translated into the schema's names. The desktop
// program runs a SELECT into its grid and executes the others on a connection of their own,
// watched by its busy bar; the grader and the command line run both on one working database.
class StatementRunner {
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
};

// Both kinds on one working database, under its own limits.
class DatabaseRunner : public StatementRunner {
public:
    explicit DatabaseRunner(WorkingDatabase& database) : database_(database) {}
    Result select(const QString& executed) override;
    Result execute(const QString& executed) override;

private:
    WorkingDatabase& database_;
};

}  // namespace bsql
