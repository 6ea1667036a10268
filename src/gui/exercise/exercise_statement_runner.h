#pragma once

#include <QString>
#include <functional>

#include "common/prompts.h"
#include "session/statement_runner.h"
#include "widgets/settings.h"

class QWidget;

namespace bsql {

class ResultsWindow;
class StatementWatch;

// Runs the session's statements for the desktop program: a SELECT into the results window's
// grid, any other statement on a connection of its own through the data source, both watched by
// the busy bar, whose Stop button, Escape or the time limit stops them.
class ExerciseStatementRunner : public StatementRunner {
public:
    // host: the widget whose window shows the busy bar. settings is read as each statement
    // starts.
    ExerciseStatementRunner(QWidget* host, const AppSettings& settings, Prompts& prompts,
                            QString dataSource, ResultsWindow& results);
    ~ExerciseStatementRunner() override;
    ExerciseStatementRunner(const ExerciseStatementRunner&) = delete;
    ExerciseStatementRunner& operator=(const ExerciseStatementRunner&) = delete;

    // Where the box of an executed statement is asked; an examination's replay gives prompts
    // that answer it themselves.
    void setPrompts(Prompts& prompts) { prompts_ = &prompts; }

    // What the window does with a statement just before it runs.
    void setShowRunning(
        std::function<void(const QString& statement, const QString& executed)> showRunning) {
        showRunning_ = std::move(showRunning);
    }

    void aboutToRun(const QString& statement, const QString& executed) override;
    Result select(const QString& executed) override;
    // Shows the statement as executed in a box of its own once it has run.
    Result execute(const QString& executed) override;
    Result rows(const QString& executed, ResultRows* rows) override;

private:
    const AppSettings& settings_;
    Prompts* prompts_;
    QString dataSource_;
    ResultsWindow& results_;
    StatementWatch* watch_ = nullptr;  // a child of the host
    std::function<void(const QString&, const QString&)> showRunning_;
};

}  // namespace bsql
