#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "database/working_database.h"
#include "session/statement_runner.h"

namespace bsql {

// Keeps the program alive while a statement runs: about every 100 ms the events are processed
// behind a busy bar whose Stop button (or Escape) stops the statement; every other input is held
// back meanwhile, so nothing can start a second statement. The time limit stops it too.
class StatementWatch : public QObject {
    Q_OBJECT

public:
    // host: a widget of the window that shows the busy bar. limitSeconds is read as each
    // statement starts; 0 or less means no limit.
    StatementWatch(QWidget* host, std::function<int()> limitSeconds);
    ~StatementWatch() override;

    // Makes this watch the progress callback of the database.
    void watch(WorkingDatabase& database);

    // One watched statement or fetch; its clock starts with the scope.
    class Scope {
    public:
        explicit Scope(StatementWatch& watch);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        StopReason stopReason() const;
        DbError error() const;  // what the stop reports in place of the engine's error

    private:
        StatementWatch& watch_;
    };

    // The watch whose statement runs now, or nullptr.
    static StatementWatch* running();
    // Widgets that are disabled while the busy bar shows (the statement box).
    static void disableWhileBusy(QWidget* widget);

    void stop();
    bool busyShown() const { return busyShown_; }
    QWidget* busyBar() const { return bar_; }
    QPushButton* stopButton() const { return stopButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool progress(void* self);
    bool onProgress();
    void showBusy();
    void hideBusy();
    bool insideBar(QObject* object) const;
    bool insideQuestion(QObject* object) const;

    QPointer<QWidget> host_;
    std::function<int()> limitSeconds_;
    QElapsedTimer clock_;
    qint64 limitMs_ = 0;
    int limitUsed_ = 0;
    qint64 lastEvents_ = 0;
    StopReason reason_ = StopReason::None;
    bool busyShown_ = false;
    QPointer<QWidget> bar_;
    QPointer<QPushButton> stopButton_;
    QPointer<QWidget> focusBefore_;
    QPointer<QWidget> modalBefore_;
    QPointer<QWidget> menuBar_;
};

}  // namespace bsql
