#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/prompts.h"
#include "database/working_database.h"
#include "session/question_flow.h"
#include "session/statement_runner.h"
#include "widgets/settings.h"
#include "widgets/statement_watch.h"

class QLabel;
class QProgressBar;
class QSqlQueryModel;
class QTableView;

namespace bsql {

// The results window: the grid of the last SELECT, fed through its own connection.
class ResultsWindow : public QWidget {
    Q_OBJECT

public:
    // settings is read as each statement starts, so a changed time limit holds at once.
    ResultsWindow(const AppSettings& settings, Prompts& prompts, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // Opens the grid's own connection through the data source file.
    bool setConnection(const QString& dsnPath);
    // The note that only a SELECT gives rows, shown while the statement is another kind.
    void showSelectOnlyNotice(bool shown);
    // Lets the working database go, so it can be replaced.
    void releaseConnection();
    // Runs the SELECT into the grid; false with the error when it fails or is stopped. Only the
    // rows the grid shows are fetched; the rest follow as it scrolls.
    bool refresh(const QString& statement, DbError* error);
    // Why the last refresh was stopped, or None.
    StopReason lastStop() const { return lastStop_; }

    StatementWatch& statementWatch() { return *watch_; }

    // Fetches the rest of the result, watched like a statement (what Ctrl+End in the grid does).
    void fetchAllRows();

signals:
    // "Back": the student wants the exercise window again.
    void backPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* grid_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QLabel* selectOnlyNotice_ = nullptr;
    QLabel* rowCountLabel_ = nullptr;  // how many rows are fetched, and whether more follow
    QSqlQueryModel* model_ = nullptr;
    void fetchStopped(StopReason reason, const DbError& error);
    void layOut();
    void showRowCount();
    void fitColumns();
    void fillWidth();

    const AppSettings& settings_;
    Prompts& prompts_;
    std::unique_ptr<WorkingDatabase> database_;
    DbError connectionError_;
    StatementWatch* watch_ = nullptr;
    StopReason lastStop_ = StopReason::None;
    DbError stopError_;
    bool refreshing_ = false;
    int lastColumnWidth_ = 0;  // what the last column's contents need

    friend class ResultsModel;
};

}  // namespace bsql
