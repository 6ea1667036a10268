/*
 * Keeps the window live while a statement runs by processing events from inside the database's
 * progress callback. A Scope marks one statement: it makes its watch the running one, reads the
 * limit and starts the clock. onProgress then stops the statement on the time limit or a Stop
 * request, and every 100 ms shows the busy bar and processes events. While the bar shows, an
 * application-wide event filter holds back input outside the bar and outside any box opened during
 * the statement. hideBusy, run as the scope ends or the watch is destroyed, undoes what showBusy
 * changed.
 */
#include "widgets/statement_watch.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>

namespace bsql {

namespace {

constexpr int kEventsIntervalMs = 100;

// Shared by all watches, so stop() and onProgress act only for the statement that runs now.
StatementWatch* runningWatch = nullptr;

// QPointer entries turn null when their widget is deleted; disableWhileBusy prunes those.
QList<QPointer<QWidget>>& busyWidgets() {
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

}  // namespace

StatementWatch::StatementWatch(QWidget* host, std::function<int()> limitSeconds)
    : QObject(host), host_(host), limitSeconds_(std::move(limitSeconds)) {}

// The bar is a child of the window, not of the watch, so it is deleted here by hand.
StatementWatch::~StatementWatch() {
    hideBusy();
    if (runningWatch == this) runningWatch = nullptr;
    delete bar_.data();
}

void StatementWatch::watch(WorkingDatabase& database) {
    // The static progress casts this context back to the watch, so the watch must outlive the
    // database's use of it.
    database.setProgressCallback(&StatementWatch::progress, this);
}

StatementWatch* StatementWatch::running() {
    return runningWatch;
}

void StatementWatch::disableWhileBusy(QWidget* widget) {
    auto& widgets = busyWidgets();
    widgets.removeAll(nullptr);
    if (!widgets.contains(widget)) widgets.append(widget);
}

StatementWatch::Scope::Scope(StatementWatch& watch) : watch_(watch) {
    // Each scope resets the reason, limit and event time so an earlier stop does not carry over.
    // Example: a limit of 30 gives limitMs_ 30000; 0 or -5 gives 0, no limit.
    runningWatch = &watch;
    watch.reason_ = StopReason::None;
    watch.limitUsed_ = watch.limitSeconds_ ? watch.limitSeconds_() : 0;
    watch.limitMs_ = watch.limitUsed_ > 0 ? qint64(watch.limitUsed_) * 1000 : 0;
    watch.lastEvents_ = 0;
    watch.clock_.start();
}

StatementWatch::Scope::~Scope() {
    watch_.hideBusy();
    if (runningWatch == &watch_) runningWatch = nullptr;
}

StopReason StatementWatch::Scope::stopReason() const {
    return watch_.reason_;
}

DbError StatementWatch::Scope::error() const {
    // Uses the limit in force when the statement started, so a setting changed meanwhile does not
    // alter the message.
    return stoppedStatementError(watch_.reason_, watch_.limitUsed_);
}

void StatementWatch::stop() {
    // Only the first reason counts: Stop after a time limit keeps TimeLimit.
    if (runningWatch == this && reason_ == StopReason::None) reason_ = StopReason::User;
}

bool StatementWatch::progress(void* self) {
    return static_cast<StatementWatch*>(self)->onProgress();
}

bool StatementWatch::onProgress() {
    // Steps outside a watched statement (none are expected) simply run.
    if (runningWatch != this) return true;
    if (reason_ != StopReason::None) return false;
    const qint64 elapsed = clock_.elapsed();
    if (limitMs_ > 0 && elapsed >= limitMs_) {
        reason_ = StopReason::TimeLimit;
        return false;
    }
    // The bar first shows at the first pass, so a statement that ends within 100 ms never shows
    // it.
    if (elapsed - lastEvents_ >= kEventsIntervalMs) {
        lastEvents_ = elapsed;
        if (!busyShown_) showBusy();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // processEvents may have run stop() through the Stop button or Escape, so the reason is
    // checked again.
    return reason_ == StopReason::None;
}

void StatementWatch::showBusy() {
    busyShown_ = true;
    focusBefore_ = QApplication::focusWidget();
    // A modal window that was open already (the statement runs from it) is held back like the
    // rest; only a box that opens while the statement runs is answered.
    QWidget* before = focusBefore_ ? focusBefore_->window() : nullptr;
    modalBefore_ = before && before->isModal() ? before : nullptr;
    QWidget* window = host_ ? host_->window() : nullptr;
    if (window) {
        // The bar is made once and reused, and made anew only when the host's window has changed.
        if (!bar_ || bar_->parentWidget() != window) {
            delete bar_.data();
            auto* frame = new QFrame(window);
            frame->setFrameShape(QFrame::StyledPanel);
            frame->setFrameShadow(QFrame::Raised);
            frame->setAutoFillBackground(true);
            auto* layout = new QHBoxLayout(frame);
            layout->setContentsMargins(8, 6, 8, 6);
            auto* progress = new QProgressBar(frame);
            progress->setRange(0, 0);
            progress->setTextVisible(false);
            progress->setMinimumWidth(160);
            stopButton_ = new QPushButton(tr("Stop"), frame);
            stopButton_->setToolTip(tr("Stop the statement (Esc)"));
            connect(stopButton_, &QPushButton::clicked, this, &StatementWatch::stop);
            layout->addWidget(progress);
            layout->addWidget(stopButton_);
            bar_ = frame;
        }
        bar_->adjustSize();
        const QSize size = bar_->sizeHint();
        // Centred across the window, 32 pixels above its bottom, clamped at 0 for a window shorter
        // than the bar.
        bar_->setGeometry((window->width() - size.width()) / 2,
                          std::max(0, window->height() - size.height() - 32), size.width(),
                          size.height());
        bar_->show();
        bar_->raise();
        // Disabled only when enabled, so hideBusy does not enable a menu bar that was disabled
        // before.
        if (auto* main = qobject_cast<QMainWindow*>(window);
            main && main->menuWidget() && main->menuWidget()->isEnabled()) {
            menuBar_ = main->menuWidget();
            menuBar_->setEnabled(false);
        }
    }
    for (const QPointer<QWidget>& w : busyWidgets())
        if (w && w->isEnabled()) w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A filter on qApp sees events for every object before delivery, so input can be held back
    // everywhere.
    qApp->installEventFilter(this);
}

void StatementWatch::hideBusy() {
    if (!busyShown_) return;
    busyShown_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    for (const QPointer<QWidget>& w : busyWidgets())
        if (w) w->setEnabled(true);
    if (menuBar_) menuBar_->setEnabled(true);
    menuBar_ = nullptr;
    if (bar_) bar_->hide();
    if (focusBefore_ && focusBefore_->isVisible() && focusBefore_->isEnabled())
        focusBefore_->setFocus();
}

bool StatementWatch::insideBar(QObject* object) const {
    // Walks the parent chain, so the Stop button and any other child of the bar count as inside
    // it.
    for (QObject* o = object; o; o = o->parent())
        if (o == bar_) return true;
    return false;
}

bool StatementWatch::insideQuestion(QObject* object) const {
    // A box that opened while the statement runs (the main window's question whether to stop
    // it and exit) is answered with the statement waiting.
    if (!object->isWidgetType()) return false;
    QWidget* window = static_cast<QWidget*>(object)->window();
    return window->isModal() && window != modalBefore_;
}

bool StatementWatch::eventFilter(QObject* watched, QEvent* event) {
    if (insideQuestion(watched)) return false;
    switch (event->type()) {
        case QEvent::Shortcut:
            return true;
        case QEvent::Close:
            // The main window asks whether to stop the statement and exit; the other windows
            // stay while it runs, and Stop ends it within a moment.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                // Returning false lets the main window's own close handling run; any other
                // window's close is ignored and consumed.
                if (qobject_cast<QMainWindow*>(watched)) return false;
                event->ignore();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                stop();
                return true;
            }
            [[fallthrough]];
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop:
            // Window-system objects pass the event on to a widget, where it is judged.
            return watched->isWidgetType() && !insideBar(watched);
        default:
            return false;
    }
}

}  // namespace bsql
