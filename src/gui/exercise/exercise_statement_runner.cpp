/*
 * Runs the exercise session's statements for the desktop window. A SELECT goes to the results
 * window's refresh. Other statements and row reads open a fresh connection from the data source
 * each time and run it under the busy-bar watch. When a statement fails while its watch scope
 * holds a stop reason, the result is marked stopped and carries the scope's error.
 */
#include "exercise/exercise_statement_runner.h"

#include <memory>

#include "results/results_window.h"
#include "startup/data_source.h"
#include "widgets/statement_watch.h"

namespace bsql {

// The time limit is read through the lambda each time it is called, so a changed setting counts
// from the next statement.
ExerciseStatementRunner::ExerciseStatementRunner(QWidget* host, const AppSettings& settings,
                                                 Prompts& prompts, QString dataSource,
                                                 ResultsWindow& results)
    : settings_(settings),
      prompts_(&prompts),
      dataSource_(std::move(dataSource)),
      results_(results),
      watch_(new StatementWatch(host, [this] { return settings_.queryTimeLimitSeconds; })) {}

ExerciseStatementRunner::~ExerciseStatementRunner() = default;

void ExerciseStatementRunner::aboutToRun(const QString& statement, const QString& executed) {
    if (showRunning_) showRunning_(statement, executed);
}

StatementRunner::Result ExerciseStatementRunner::select(const QString& executed) {
    StatementRunner::Result result;
    result.ok = results_.refresh(executed, &result.error);
    // A failed refresh with no stop reason is an ordinary error, so stopped stays false.
    result.stopped = !result.ok && results_.lastStop() != StopReason::None;
    return result;
}

StatementRunner::Result ExerciseStatementRunner::execute(const QString& executed) {
    StatementRunner::Result result;
    {
        std::unique_ptr<WorkingDatabase> database = openDataSource(dataSource_, &result.error);
        if (database) {
            watch_->watch(*database);
            StatementWatch::Scope scope(*watch_);
            result.ok = database->execute(executed, &result.error);
            // A failure while the scope holds a stop reason was caused by the stop, so the scope's
            // error replaces the database's.
            if (!result.ok && scope.stopReason() != StopReason::None) {
                result.stopped = true;
                result.error = scope.error();
            }
        }
    }
    // The statement as executed, in a box of its own, before anything follows from it; an empty
    // statement has nothing to show, and its message says so alone.
    if (!executed.trimmed().isEmpty())
        prompts_->ask({executed, QString(), PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok});
    return result;
}

StatementRunner::Result ExerciseStatementRunner::rows(const QString& executed, ResultRows* rows) {
    StatementRunner::Result result;
    std::unique_ptr<WorkingDatabase> database = openDataSource(dataSource_, &result.error);
    // A failed open returns only the error openDataSource wrote.
    if (!database) return result;
    watch_->watch(*database);
    StatementWatch::Scope scope(*watch_);
    result = readRows(*database, executed, rows);
    if (!result.ok && scope.stopReason() != StopReason::None) {
        result.stopped = true;
        result.error = scope.error();
    }
    return result;
}

}  // namespace bsql
