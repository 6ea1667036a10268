#include "results/results_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>

#include "startup/data_source.h"
#include "widgets/twips.h"
#include "widgets/visible_focus.h"

namespace bsql {

namespace {

// The grid's bound: every fetched row is kept in memory, and a join of a few tables can have
// millions. A result of the teaching database that anyone reads is far smaller.
constexpr int kMaxGridRows = 100'000;
constexpr qint64 kMaxGridBytes = 32 << 20;

DbError dbErrorOf(const QSqlError& e) {
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    if (!ok || number == 0) number = 1;
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return {number, text.trimmed()};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The grid's model: fetches as the grid needs rows, each fetch watched like a statement.

class ResultsModel : public QSqlQueryModel {
public:
    ResultsModel(ResultsWindow& form, StatementWatch& watch)
        : QSqlQueryModel(&form), form_(form), watch_(watch) {}

    void fetchMore([[maybe_unused]] const QModelIndex& parent = QModelIndex()) override {
        // Never step a result from inside another statement's progress handler.
        if (StatementWatch::running() || full()) return;
        StopReason reason = StopReason::None;
        DbError stopError;
        {
            StatementWatch::Scope scope(watch_);
            fetchBatch();
            reason = scope.stopReason();
            if (reason != StopReason::None) stopError = scope.error();
        }
        if (reason != StopReason::None) form_.fetchStopped(reason, stopError);
    }

    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override {
        return !StatementWatch::running() && !full() && QSqlQueryModel::canFetchMore(parent);
    }

    // Every row to the end, watched as one statement: the time limit and Stop end it as they
    // end a running statement, and the grid keeps the rows fetched until then.
    void fetchAll() {
        if (StatementWatch::running()) return;
        StopReason reason = StopReason::None;
        DbError stopError;
        {
            StatementWatch::Scope scope(watch_);
            while (QSqlQueryModel::canFetchMore() && !full() &&
                   scope.stopReason() == StopReason::None)
                fetchBatch();
            reason = scope.stopReason();
            if (reason != StopReason::None) stopError = scope.error();
        }
        if (reason != StopReason::None) form_.fetchStopped(reason, stopError);
    }

    // Whether rows are still to come; unlike canFetchMore, also while a fetch runs.
    bool moreToCome() const { return QSqlQueryModel::canFetchMore(); }
    // The grid holds as much as it may: the rows after these are never fetched.
    bool full() const { return rowCount() >= kMaxGridRows || fetchedBytes_ >= kMaxGridBytes; }

    void clear() override {
        countedRows_ = 0;
        fetchedBytes_ = 0;
        QSqlQueryModel::clear();
    }

protected:
    void queryChange() override {
        countedRows_ = 0;
        fetchedBytes_ = 0;
        countBytes();
        QSqlQueryModel::queryChange();
    }

private:
    void fetchBatch() {
        QSqlQueryModel::fetchMore();
        countBytes();
    }

    // Every fetched row stays in memory, so its size counts toward the grid's bound.
    void countBytes() {
        const int rows = rowCount();
        for (; countedRows_ < rows; ++countedRows_) {
            const QSqlRecord fields = record(countedRows_);
            for (int column = 0; column < fields.count(); ++column) {
                const QVariant value = fields.value(column);
                fetchedBytes_ += value.typeId() == QMetaType::QByteArray
                                     ? value.toByteArray().size()
                                     : value.toString().size() * qint64(sizeof(QChar));
            }
        }
    }

    ResultsWindow& form_;
    StatementWatch& watch_;
    int countedRows_ = 0;
    qint64 fetchedBytes_ = 0;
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

QString rowCountText(int rows, bool more, bool full) {
    const QString count = QLocale(QLocale::English).toString(rows);
    if (more && full)
        return QCoreApplication::translate(
                   "bsql::ResultsWindow",
                   "The first %1 rows; the grid holds no more, and the rest are not "
                   "fetched")
            .arg(count);
    if (more)
        return QCoreApplication::translate("bsql::ResultsWindow", "%1 rows so far; scroll for more")
            .arg(count);
    return rows == 1 ? QCoreApplication::translate("bsql::ResultsWindow", "1 row")
                     : QCoreApplication::translate("bsql::ResultsWindow", "%1 rows").arg(count);
}
}  // namespace

ResultsWindow::ResultsWindow(const AppSettings& settings, Prompts& prompts, QWidget* parent)
    : QWidget(parent), settings_(settings), prompts_(prompts) {
    setWindowTitle(tr("Brenval's SQL Results of statement"));
    resize(px(kDesignWidth), px(kDesignHeight));

    watch_ = new StatementWatch(this, [this] { return settings_.queryTimeLimitSeconds; });
    connectionError_ = {kErrorConnection,
                        tr("The results window is not connected to the database.")};

    grid_ = new QTableView(this);
    grid_->setGeometry(px(kGridLeft), px(kGridTop), px(kGridWidth), px(kGridHeight));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->installEventFilter(this);
    // Arrow keys move inside the grid; Tab leaves it for Back.
    grid_->setTabKeyNavigation(false);
    showFocusClearly(grid_);
    grid_->setAccessibleName(tr("Results"));
    grid_->viewport()->installEventFilter(this);
    model_ = new ResultsModel(*this, *watch_);
    grid_->setModel(model_);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ResultsWindow::showRowCount);
    connect(model_, &QAbstractItemModel::modelReset, this, &ResultsWindow::showRowCount);

    rowCountLabel_ = new QLabel(this);
    rowCountLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rowCountLabel_->setToolTip(tr("Ctrl+End in the grid fetches every row"));
    rowCountLabel_->setBuddy(grid_);

    backButton_ = new QPushButton(tr("Back"), this);
    backButton_->setGeometry(px(kBackLeft), px(kBackTop), px(kBackWidth), px(kBackHeight));
    connect(backButton_, &QPushButton::clicked, this, &ResultsWindow::backPressed);
    // Enter on the focused button presses it, as Space does; outside a dialog Qt's buttons
    // take only Space.
    backButton_->setAutoDefault(true);
    // Esc goes back, as Back does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ResultsWindow::backPressed);

    selectOnlyNotice_ =
        new QLabel(tr("Please observe that only SELECT statements return a recordset! The "
                      "results shown now are not to be taken as valid!"),
                   this);
    selectOnlyNotice_->setWordWrap(true);
    selectOnlyNotice_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette red = selectOnlyNotice_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    selectOnlyNotice_->setPalette(red);
    selectOnlyNotice_->setVisible(false);
    selectOnlyNotice_->setAccessibleName(tr("Notice"));
    rowCountLabel_->setAccessibleName(tr("Rows"));

    setObjectName(QStringLiteral("resultsWindow"));
    grid_->setObjectName(QStringLiteral("grid"));
    backButton_->setObjectName(QStringLiteral("backButton"));
    selectOnlyNotice_->setObjectName(QStringLiteral("selectOnlyNotice"));
    rowCountLabel_->setObjectName(QStringLiteral("rowCountLabel"));
    model_->setObjectName(QStringLiteral("resultsModel"));
    setMinimumSize(px(kDesignWidth), px(kDesignHeight));
}

ResultsWindow::~ResultsWindow() {
    releaseConnection();
}

void ResultsWindow::showSelectOnlyNotice(bool shown) {
    selectOnlyNotice_->setVisible(shown);
}

void ResultsWindow::releaseConnection() {
    // Even a cleared model keeps an empty result made by its connection's driver; a query of
    // no connection takes its place before that driver goes.
    model_->setQuery(QSqlQuery());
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
    grid_->setGeometry(margin, px(kGridTop), gridWidth, gridHeight);
    fillWidth();
    const int shift = gridHeight - px(kGridHeight);
    backButton_->move(px(kBackLeft), px(kBackTop) + shift);

    // The row count stands under the button, left of the notice.
    const QRect back = backButton_->geometry();
    rowCountLabel_->setGeometry(margin, back.bottom() + 3, px(kObsLeft) - 2 * margin,
                                rowCountLabel_->fontMetrics().height() + 4);
    const int obsWidth = std::max(px(kObsWidth), margin + gridWidth - px(kObsLeft));
    const int obsHeight = std::max(px(kObsHeight), selectOnlyNotice_->heightForWidth(obsWidth));
    selectOnlyNotice_->setGeometry(
        px(kObsLeft), px(kObsTop) + shift - (obsHeight - px(kObsHeight)) / 2, obsWidth, obsHeight);
}

void ResultsWindow::showRowCount() {
    if (model_->columnCount() == 0) {
        rowCountLabel_->clear();
        grid_->setAccessibleDescription({});
        return;
    }
    const auto* rows = static_cast<ResultsModel*>(model_);
    rowCountLabel_->setText(rowCountText(model_->rowCount(), rows->moreToCome(), rows->full()));
    // The grid says its row count when it takes the focus.
    grid_->setAccessibleDescription(rowCountLabel_->text());
}

void ResultsWindow::fitColumns() {
    // Sized by the rows fetched so far; sizing never fetches more.
    QHeaderView* header = grid_->horizontalHeader();
    const int unbounded = header->maximumSectionSize();
    header->setMaximumSectionSize(std::max(80, grid_->viewport()->width() / kWidestColumnShare));
    grid_->resizeColumnsToContents();
    // The bound is for the fit only: the last column may fill, and the student may widen any.
    header->setMaximumSectionSize(unbounded);
    const int last = model_->columnCount() - 1;
    lastColumnWidth_ = last >= 0 ? grid_->columnWidth(last) : 0;
    fillWidth();
}

void ResultsWindow::fillWidth() {
    // The last column takes what the others leave, so the grid has no empty strip; it never
    // gets narrower than its contents.
    const int last = model_->columnCount() - 1;
    if (last < 0) return;
    int others = 0;
    for (int column = 0; column < last; ++column) others += grid_->columnWidth(column);
    grid_->setColumnWidth(last, std::max(lastColumnWidth_, grid_->viewport()->width() - others));
}

void ResultsWindow::fetchAllRows() {
    static_cast<ResultsModel*>(model_)->fetchAll();
    showRowCount();
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    // The viewport narrows when the vertical scroll bar comes.
    if (watched == grid_->viewport() && event->type() == QEvent::Resize) fillWidth();
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+End goes to the last row of the whole result, not of the rows fetched so far.
        if (key->key() == Qt::Key_End && (key->modifiers() & Qt::ControlModifier)) fetchAllRows();
    }
    return QWidget::eventFilter(watched, event);
}

bool ResultsWindow::setConnection(const QString& dsnPath) {
    releaseConnection();
    connectionError_ = {};
    std::unique_ptr<WorkingDatabase> database = openDataSource(dsnPath, &connectionError_);
    if (!database) return false;
    watch_->watch(*database);
    database_ = std::move(database);
    return true;
}

bool ResultsWindow::refresh(const QString& statement, DbError* error) {
    lastStop_ = StopReason::None;
    // Ending the previous result first lets the new one see every change made since.
    model_->clear();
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
        model_->setQuery(std::move(*query));
        refreshing_ = false;
        if (lastStop_ != StopReason::None) {
            failure = stopError_;
        } else if (const QSqlError e = model_->query().lastError(); e.isValid()) {
            failure = dbErrorOf(e);
        } else {
            fitColumns();
            showRowCount();
            return true;
        }
        model_->clear();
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
        prompts_.ask({error.display(), QString(), PromptIcon::Exclamation, PromptButtons::Ok,
                      PromptAnswer::Ok});
}

}  // namespace bsql
