#include "schema/results_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <algorithm>

#include "mainwindow/main_window.h"
#include "program.h"

namespace bsql {

namespace {

constexpr int kEventsIntervalMs = 100;

StatementWatch* g_running = nullptr;

QList<QPointer<QWidget>>& busyWidgets() {
    static QList<QPointer<QWidget>> widgets;
    return widgets;
}

// Twips of the design, 15 to a pixel.
constexpr int px(int twips) {
    return (twips + 7) / 15;
}

DbError dbErrorOf(const QSqlError& e) {
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    if (!ok || number == 0) number = 1;
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return {number, text.trimmed()};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// StatementWatch

StatementWatch::StatementWatch(QWidget* host, std::function<int()> limitSeconds)
    : QObject(host), host_(host), limitSeconds_(std::move(limitSeconds)) {}

StatementWatch::~StatementWatch() {
    hideBusy();
    if (g_running == this) g_running = nullptr;
    delete bar_.data();
}

void StatementWatch::watch(WorkingDatabase& database) {
    database.setProgressCallback(&StatementWatch::progress, this);
}

StatementWatch* StatementWatch::running() {
    return g_running;
}

void StatementWatch::disableWhileBusy(QWidget* widget) {
    auto& widgets = busyWidgets();
    widgets.removeAll(nullptr);
    if (!widgets.contains(widget)) widgets.append(widget);
}

StatementWatch::Scope::Scope(StatementWatch& watch) : watch_(watch) {
    g_running = &watch;
    watch.reason_ = StopReason::None;
    watch.limitUsed_ = watch.limitSeconds_ ? watch.limitSeconds_() : 0;
    watch.limitMs_ = watch.limitUsed_ > 0 ? qint64(watch.limitUsed_) * 1000 : 0;
    watch.lastEvents_ = 0;
    watch.clock_.start();
}

StatementWatch::Scope::~Scope() {
    watch_.hideBusy();
    if (g_running == &watch_) g_running = nullptr;
}

StopReason StatementWatch::Scope::stopReason() const {
    return watch_.reason_;
}

DbError StatementWatch::Scope::error() const {
    return stoppedStatementError(watch_.reason_, watch_.limitUsed_);
}

void StatementWatch::stop() {
    if (g_running == this && reason_ == StopReason::None) reason_ = StopReason::User;
}

bool StatementWatch::progress(void* self) {
    return static_cast<StatementWatch*>(self)->onProgress();
}

bool StatementWatch::onProgress() {
    // Steps outside a watched statement (none are expected) simply run.
    if (g_running != this) return true;
    if (reason_ != StopReason::None) return false;
    const qint64 elapsed = clock_.elapsed();
    if (limitMs_ > 0 && elapsed >= limitMs_) {
        reason_ = StopReason::TimeLimit;
        return false;
    }
    if (elapsed - lastEvents_ >= kEventsIntervalMs) {
        lastEvents_ = elapsed;
        if (!busyShown_) showBusy();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return reason_ == StopReason::None;
}

void StatementWatch::showBusy() {
    busyShown_ = true;
    focusBefore_ = QApplication::focusWidget();
    modalBefore_ = QApplication::activeModalWidget();
    QWidget* window = host_ ? host_->window() : nullptr;
    if (window) {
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
            stopButton_ = new QPushButton(QStringLiteral("Stop"), frame);
            stopButton_->setToolTip(QStringLiteral("Stop the statement (Esc)"));
            connect(stopButton_, &QPushButton::clicked, this, &StatementWatch::stop);
            layout->addWidget(progress);
            layout->addWidget(stopButton_);
            bar_ = frame;
        }
        bar_->adjustSize();
        const QSize size = bar_->sizeHint();
        bar_->setGeometry((window->width() - size.width()) / 2,
                          std::max(0, window->height() - size.height() - 32), size.width(),
                          size.height());
        bar_->show();
        bar_->raise();
        if (auto* main = qobject_cast<QMainWindow*>(window);
            main && main->menuWidget() && main->menuWidget()->isEnabled()) {
            menuBar_ = main->menuWidget();
            menuBar_->setEnabled(false);
        }
    }
    for (const QPointer<QWidget>& w : busyWidgets())
        if (w && w->isEnabled()) w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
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
    for (QObject* o = object; o; o = o->parent())
        if (o == bar_) return true;
    return false;
}

bool StatementWatch::insideQuestion(QObject* object) const {
    // A box that opened while the statement runs (the main window's question whether to stop
    // it and exit) is answered with the statement waiting.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == modalBefore_) return false;
    for (QObject* o = object; o; o = o->parent())
        if (o == modal) return true;
    return false;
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

// ---------------------------------------------------------------------------------------------
// The grid's model: fetches as the grid needs rows, each fetch watched like a statement.

class ResultsModel : public QSqlQueryModel {
public:
    ResultsModel(ResultsWindow& form, StatementWatch& watch)
        : QSqlQueryModel(&form), form_(form), watch_(watch) {}

    void fetchMore(const QModelIndex& parent = QModelIndex()) override {
        // Never step a result from inside another statement's progress handler.
        if (StatementWatch::running()) return;
        StopReason reason = StopReason::None;
        DbError stopError;
        {
            StatementWatch::Scope scope(watch_);
            QSqlQueryModel::fetchMore(parent);
            reason = scope.stopReason();
            if (reason != StopReason::None) stopError = scope.error();
        }
        if (reason != StopReason::None) form_.fetchStopped(reason, stopError);
    }

    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override {
        return !StatementWatch::running() && QSqlQueryModel::canFetchMore(parent);
    }

    // Every row to the end, watched as one statement: the time limit and Stop end it as they
    // end a running statement, and the grid keeps the rows fetched until then.
    void fetchAll() {
        if (StatementWatch::running()) return;
        StopReason reason = StopReason::None;
        DbError stopError;
        {
            StatementWatch::Scope scope(watch_);
            while (QSqlQueryModel::canFetchMore() && scope.stopReason() == StopReason::None)
                QSqlQueryModel::fetchMore();
            reason = scope.stopReason();
            if (reason != StopReason::None) stopError = scope.error();
        }
        if (reason != StopReason::None) form_.fetchStopped(reason, stopError);
    }

    // Whether rows are still to come; unlike canFetchMore, also while a fetch runs.
    bool moreToCome() const { return QSqlQueryModel::canFetchMore(); }

private:
    ResultsWindow& form_;
    StatementWatch& watch_;
};

// ---------------------------------------------------------------------------------------------
// ResultsWindow

namespace {
// Design size of the inner area and the places of the controls, in twips.
constexpr int kDesignWidth = 9975;
constexpr int kDesignHeight = 5745;
constexpr int kGridLeft = 120, kGridTop = 240, kGridWidth = 8535, kGridHeight = 4335;
constexpr int kBackLeft = 120, kBackTop = 4680, kBackWidth = 1215, kBackHeight = 495;
constexpr int kObsLeft = 4080, kObsTop = 4800, kObsWidth = 4575, kObsHeight = 375;
// A column never takes more than this share of the grid, so a long text leaves room for others.
constexpr int kWidestColumnShare = 2;  // half

QString rowCountText(int rows, bool more) {
    const QString count = QLocale(QLocale::English).toString(rows);
    if (more) return QStringLiteral("%1 rows so far; scroll for more").arg(count);
    return rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}
}  // namespace

ResultsWindow::ResultsWindow(Program& program, QWidget* parent)
    : QWidget(parent), program_(program) {
    setWindowTitle(QStringLiteral("Brenval's SQL Results of statement"));
    resize(px(kDesignWidth), px(kDesignHeight));

    watch_ = new StatementWatch(this, [this] { return program_.settings.queryTimeLimitSeconds; });
    connectionError_ = {kErrorConnection,
                        QStringLiteral("The results window is not connected to the database.")};

    grid = new QTableView(this);
    grid->setGeometry(px(kGridLeft), px(kGridTop), px(kGridWidth), px(kGridHeight));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    model = new ResultsModel(*this, *watch_);
    grid->setModel(model);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ResultsWindow::showRowCount);
    connect(model, &QAbstractItemModel::modelReset, this, &ResultsWindow::showRowCount);

    rowCountLabel = new QLabel(this);
    rowCountLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rowCountLabel->setToolTip(QStringLiteral("Ctrl+End in the grid fetches every row"));

    backButton = new QPushButton(QStringLiteral("Back"), this);
    backButton->setGeometry(px(kBackLeft), px(kBackTop), px(kBackWidth), px(kBackHeight));
    connect(backButton, &QPushButton::clicked, this,
            [this] { program_.mainWindow()->typeStatements(); });

    selectOnlyNotice = new QLabel(
        QStringLiteral("Please observe that only SELECT statements return a recordset! The "
                       "results shown now are not to be taken as valid!"),
        this);
    selectOnlyNotice->setWordWrap(true);
    selectOnlyNotice->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette red = selectOnlyNotice->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    selectOnlyNotice->setPalette(red);
    selectOnlyNotice->setVisible(false);

    setObjectName(QStringLiteral("resultsWindow"));
    grid->setObjectName(QStringLiteral("grid"));
    backButton->setObjectName(QStringLiteral("backButton"));
    selectOnlyNotice->setObjectName(QStringLiteral("selectOnlyNotice"));
    rowCountLabel->setObjectName(QStringLiteral("rowCountLabel"));
    setMinimumSize(px(kDesignWidth), px(kDesignHeight));
}

ResultsWindow::~ResultsWindow() {
    releaseConnection();
}

void ResultsWindow::releaseConnection() {
    // Even a cleared model keeps an empty result made by its connection's driver; a query of
    // no connection takes its place before that driver goes.
    model->setQuery(QSqlQuery());
    database_.reset();
}

void ResultsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void ResultsWindow::layOut() {
    // The grid fills the window; the button, the row count and the notice stay beneath it.
    const int margin = px(kGridLeft);
    const int bottomRoom = px(kDesignHeight) - px(kGridTop) - px(kGridHeight);
    const int gridWidth = std::max(0, width() - 2 * margin);
    const int gridHeight = std::max(0, height() - px(kGridTop) - bottomRoom);
    grid->setGeometry(margin, px(kGridTop), gridWidth, gridHeight);
    fillWidth();
    const int shift = gridHeight - px(kGridHeight);
    backButton->move(px(kBackLeft), px(kBackTop) + shift);

    // The row count stands under the button, left of the notice.
    const QRect back = backButton->geometry();
    rowCountLabel->setGeometry(margin, back.bottom() + 3, px(kObsLeft) - 2 * margin,
                               rowCountLabel->fontMetrics().height() + 4);
    const int obsWidth = std::max(px(kObsWidth), margin + gridWidth - px(kObsLeft));
    const int obsHeight = std::max(px(kObsHeight), selectOnlyNotice->heightForWidth(obsWidth));
    selectOnlyNotice->setGeometry(
        px(kObsLeft), px(kObsTop) + shift - (obsHeight - px(kObsHeight)) / 2, obsWidth, obsHeight);
}

void ResultsWindow::showRowCount() {
    if (model->columnCount() == 0) {
        rowCountLabel->clear();
        return;
    }
    rowCountLabel->setText(
        rowCountText(model->rowCount(), static_cast<ResultsModel*>(model)->moreToCome()));
}

void ResultsWindow::fitColumns() {
    // Sized by the rows fetched so far; sizing never fetches more.
    QHeaderView* header = grid->horizontalHeader();
    const int unbounded = header->maximumSectionSize();
    header->setMaximumSectionSize(std::max(80, grid->viewport()->width() / kWidestColumnShare));
    grid->resizeColumnsToContents();
    // The bound is for the fit only: the last column may fill, and the student may widen any.
    header->setMaximumSectionSize(unbounded);
    const int last = model->columnCount() - 1;
    lastColumnWidth_ = last >= 0 ? grid->columnWidth(last) : 0;
    fillWidth();
}

void ResultsWindow::fillWidth() {
    // The last column takes what the others leave, so the grid has no empty strip; it never
    // gets narrower than its contents.
    const int last = model->columnCount() - 1;
    if (last < 0) return;
    int others = 0;
    for (int column = 0; column < last; ++column) others += grid->columnWidth(column);
    grid->setColumnWidth(last, std::max(lastColumnWidth_, grid->viewport()->width() - others));
}

void ResultsWindow::fetchAllRows() {
    static_cast<ResultsModel*>(model)->fetchAll();
    showRowCount();
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    // The viewport narrows when the vertical scroll bar comes.
    if (watched == grid->viewport() && event->type() == QEvent::Resize) fillWidth();
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+End goes to the last row of the whole result, not of the rows fetched so far.
        if (key->key() == Qt::Key_End && (key->modifiers() & Qt::ControlModifier)) fetchAllRows();
    }
    return QWidget::eventFilter(watched, event);
}

bool ResultsWindow::setConnection(const QString& dsnPath) {
    releaseConnection();
    connectionError_ = {};
    std::unique_ptr<WorkingDatabase> database = WorkingDatabase::open(dsnPath, &connectionError_);
    if (!database) return false;
    watch_->watch(*database);
    database_ = std::move(database);
    return true;
}

bool ResultsWindow::refresh(const QString& statement, DbError* error) {
    lastStop_ = StopReason::None;
    // Ending the previous result first lets the new one see every change made since.
    model->clear();
    if (!database_) {
        if (error) *error = connectionError_;
        return false;
    }

    DbError failure;
    std::optional<QSqlQuery> query;
    {
        StatementWatch::Scope scope(*watch_);
        query = database_->query(statement, &failure);
        if (!query && scope.stopReason() != StopReason::None) {
            lastStop_ = scope.stopReason();
            failure = scope.error();
        }
    }
    if (query) {
        refreshing_ = true;
        model->setQuery(std::move(*query));
        refreshing_ = false;
        if (lastStop_ != StopReason::None) {
            failure = stopError_;
        } else if (const QSqlError e = model->query().lastError(); e.isValid()) {
            failure = dbErrorOf(e);
        } else {
            fitColumns();
            showRowCount();
            return true;
        }
        model->clear();
    }
    if (error) *error = failure;
    return false;
}

void ResultsWindow::fetchStopped(StopReason reason, const DbError& error) {
    if (refreshing_) {
        lastStop_ = reason;
        stopError_ = error;
        return;
    }
    // Rows fetched while scrolling: the grid ends where the stop came. A stop by the time
    // limit needs saying; a stop by the user does not.
    if (reason == StopReason::TimeLimit)
        program_.prompts.ask({error.display(), QString(), PromptIcon::Exclamation,
                              PromptButtons::Ok, PromptAnswer::Ok});
}

}  // namespace bsql
