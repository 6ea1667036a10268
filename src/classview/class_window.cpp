#include "class_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "common/prompts.h"
#include "common/text_file.h"
#include "common/text_util.h"
#include "marking/class_report.h"
#include "pinned_columns_table.h"
#include "shared_work_view.h"

namespace bsql::classview {

namespace {

// The role the table sorts by: numbers as numbers, an empty cell below every mark.
constexpr int kSortRole = Qt::UserRole;

QStandardItem* cell(const QString& text, const QVariant& sortValue) {
    auto* item = new QStandardItem(text);
    item->setData(sortValue, kSortRole);
    item->setEditable(false);
    return item;
}

QStandardItem* numberCell(const QString& text, double value) {
    QStandardItem* item = cell(text, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Room a chart leaves on either side of a label, in pixels.
constexpr int kLabelRoom = 10;

QString percentText(double percent) {
    return QStringLiteral("%1 %").arg(percent, 0, 'f', 1);
}

// A bar chart of values over categories; the bars' values are per cent unless counts.
QChartView* barChart(const QString& name, const QString& title, const QString& categoryTitle,
                     const QStringList& categories, const QList<qreal>& values, bool counts) {
    auto* set = new QBarSet(title);
    set->append(values);
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    categoryAxis->setTitleText(categoryTitle);
    chart->addAxis(categoryAxis, Qt::AlignBottom);
    series->attachAxis(categoryAxis);
    auto* valueAxis = new QValueAxis;
    if (counts) {
        const int most =
            values.isEmpty() ? 0 : int(*std::max_element(values.begin(), values.end()));
        // A tick per student up to ten; above that, ticks at whole tens of students.
        const int top = most <= 10 ? std::max(1, most) : (most + 9) / 10 * 10;
        valueAxis->setRange(0, top);
        valueAxis->setLabelFormat(QStringLiteral("%d"));
        valueAxis->setTickCount(most <= 10 ? top + 1 : 11);
        valueAxis->setTitleText(ClassWindow::tr("Students"));
    } else {
        valueAxis->setRange(0, 100);
        valueAxis->setLabelFormat(QStringLiteral("%d %"));
        valueAxis->setTickCount(6);
        valueAxis->setTitleText(ClassWindow::tr("Students right"));
    }
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    auto* view = new QChartView(chart);
    view->setObjectName(name);
    view->setAccessibleName(title);
    view->setRenderHint(QPainter::Antialiasing);
    // Every label and title whole, at whatever size the text is: the chart is at least as wide
    // as its widest label, with room either side, times the categories (and the axis keeps a
    // category's room at either end), and high enough for the value axis's title and labels
    // beside the bars; it scrolls when the window is smaller.
    const QFontMetrics labels(categoryAxis->labelsFont());
    int widest = 0;
    for (const QString& category : categories)
        widest = std::max(widest, labels.boundingRect(category).width());
    const QFontMetrics ticks(valueAxis->labelsFont());
    const QFontMetrics titles(valueAxis->titleFont());
    const QMargins margins = chart->margins();
    const int perCategory = widest + labels.averageCharWidth() + kLabelRoom;
    const int beside = ticks.boundingRect(QStringLiteral("100 %")).width() + 2 * titles.height() +
                       margins.left() + margins.right() + 4 * kLabelRoom;
    view->setMinimumWidth(beside + int(categories.size() + 2) * perCategory);
    const int plot = std::max(titles.boundingRect(valueAxis->titleText()).width(),
                              valueAxis->tickCount() * (ticks.height() + kLabelRoom / 2)) +
                     4 * kLabelRoom;
    const int below = labels.height() + titles.height() + 4 * kLabelRoom;
    view->setMinimumHeight(std::max(220, margins.top() + margins.bottom() + plot + below));
    return view;
}

// A chart under its title, in a frame of its own that scrolls when the chart is larger than the
// window: the title stays in view.
QWidget* chartPage(QChartView* view) {
    auto* page = new QWidget;
    auto* title = new QLabel(view->accessibleName(), page);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    auto* area = new QScrollArea(page);
    area->setObjectName(view->objectName() + QStringLiteral("Area"));
    area->setAccessibleName(view->accessibleName());
    area->setWidget(view);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addWidget(area, 1);
    return page;
}

}  // namespace

ClassWindow::ClassWindow(marking::ClassResults results, Prompts& prompts, OpenLog openLog,
                         QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      results_(std::move(results)),
      prompts_(prompts),
      openLog_(std::move(openLog)) {
    setObjectName(QStringLiteral("classWindow"));
    setWindowTitle(tr("Class results"));
    positions_ = int(results_.positions.size());
    for (const marking::StudentResult& student : results_.students)
        positions_ = std::max(positions_, int(student.points.size()));

    auto* central = new QWidget(this);
    summary_ = new QLabel(central);
    summary_->setObjectName(QStringLiteral("classSummary"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    const int marked = int(results_.students.size());
    QString summary =
        tr("Answer files marked: %1. Not marked: %2.").arg(marked).arg(results_.unreadable.size());
    if (results_.cancelled)
        summary += QLatin1Char(' ') + tr("The marking was stopped: the first %1 files of the "
                                         "folder are shown.")
                                          .arg(results_.files);
    summary_->setText(summary);
    summary_->setAccessibleName(tr("Summary"));

    model_ = new QStandardItemModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(kSortRole);
    auto* table = new PinnedColumnsTable(central);
    table_ = table;
    table_->setObjectName(QStringLiteral("classTable"));
    table_->setAccessibleName(tr("Students"));
    table_->setAccessibleDescription(
        tr("One row per student: the points per question, the total and the percentage. Enter "
           "opens the student's examination log."));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    // Rows as high as a line of text needs, so that more students show at any text size.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().lineSpacing() + 8);
    fillTable();
    // A page of the tabs never takes the room of the first students: three rows stay in view.
    table_->setMinimumHeight(
        table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth() +
        table_->horizontalScrollBar()->sizeHint().height() +
        std::min(3, model_->rowCount()) * table_->verticalHeader()->defaultSectionSize());
    // The total and the per cent stay in view while the points scroll sideways.
    table->pinLastColumns(2);
    table->pinnedView()->setObjectName(QStringLiteral("classTotals"));
    table->pinnedView()->setAccessibleName(tr("Total and per cent"));
    connect(table_, &QTableView::activated, this,
            [this](const QModelIndex& index) { openStudentAt(index.row()); });

    tabs_ = new QTabWidget(central);
    tabs_->setObjectName(QStringLiteral("classTabs"));
    tabs_->setAccessibleName(tr("Class overview"));
    makeCharts();
    tabs_->addTab(makeWrongAnswers(), tr("&Wrong answers"));
    tabs_->addTab(makeUnreadable(), tr("Files &not marked (%1)").arg(results_.unreadable.size()));
    // Its list and answers scroll each on their own: in a scroll area of its own as well, the
    // page would take the height its wrapped text prefers and leave the answers below the fold.
    tabs_->addTab(new SharedWorkView(results_), tr("&Shared work"));

    auto* splitter = new QSplitter(Qt::Vertical, central);
    splitter_ = splitter;
    splitter->addWidget(table_);
    splitter->addWidget(tabs_);
    // The table keeps the height its students need (set as the window first shows); more room
    // or less is the pages'.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    // Alt+C closes, as in the program's other windows; each export has a letter of its own.
    csvButton_ = new QPushButton(tr("&Export CSV..."), central);
    csvButton_->setObjectName(QStringLiteral("exportCsvButton"));
    csvButton_->setAccessibleName(tr("Export CSV"));
    htmlButton_ = new QPushButton(tr("Export &HTML report..."), central);
    htmlButton_->setObjectName(QStringLiteral("exportHtmlButton"));
    htmlButton_->setAccessibleName(tr("Export HTML report"));
    closeButton_ = new QPushButton(tr("&Close"), central);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setAccessibleName(tr("Close"));
    connect(csvButton_, &QPushButton::clicked, this, [this] { chooseAndExport(true); });
    connect(htmlButton_, &QPushButton::clicked, this, [this] { chooseAndExport(false); });
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Esc closes the window from any part of it, as it does every other window of the program.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("closeShortcut"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(csvButton_);
    buttons->addWidget(htmlButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(summary_);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    setTabOrder(table_, tabs_);
    setTabOrder(tabs_, csvButton_);
    setTabOrder(csvButton_, htmlButton_);
    setTabOrder(htmlButton_, closeButton_);
    table_->setFocus();
    // Wide enough for the table's columns and high enough for a good part of the class at the
    // size the text has, as far as the screen allows.
    int tableWidth = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width() +
                     layout->contentsMargins().left() + layout->contentsMargins().right();
    for (int column = 0; column < model_->columnCount(); ++column)
        tableWidth += table_->columnWidth(column);
    QSize size(std::max(1000, tableWidth), std::max(760, 40 * fontMetrics().height()));
    if (const QScreen* shownOn = screen())
        size = size.boundedTo(shownOn->availableGeometry().size() * 0.95);
    resize(size);
}

void ClassWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    // The table as high as its students need, but no more than half, whatever the tabs' pages
    // would like to have: a tall page would otherwise push students out of view, and room the
    // table does not fill is the charts' and the evidence's.
    const int height = splitter_->height();
    int rows = table_->horizontalHeader()->height() + 2 * table_->frameWidth();
    if (table_->horizontalHeader()->length() > table_->viewport()->width())
        rows += table_->horizontalScrollBar()->sizeHint().height();
    for (int row = 0; row < sorted_->rowCount(); ++row) rows += table_->rowHeight(row);
    const int tableHeight = std::max(table_->minimumHeight(), std::min(rows, height - height / 2));
    splitter_->setSizes({tableHeight, std::max(height - tableHeight, 1)});
}

int ClassWindow::totalColumn() const {
    return kFirstPositionColumn + positions_;
}

void ClassWindow::fillTable() {
    QStringList headings{tr("Student")};
    for (int p = 0; p < positions_; ++p) headings << QString::number(p + 1);
    headings << tr("Total") << tr("Per cent");
    model_->setColumnCount(int(headings.size()));
    model_->setHorizontalHeaderLabels(headings);
    for (int p = 0; p < positions_; ++p)
        model_->horizontalHeaderItem(kFirstPositionColumn + p)
            ->setData(tr("Question %1").arg(p + 1), Qt::AccessibleTextRole);
    for (std::size_t s = 0; s < results_.students.size(); ++s) {
        const marking::StudentResult& student = results_.students[s];
        QList<QStandardItem*> row;
        QString name = text::isolatedName(student.name);
        if (student.incomplete) name += QLatin1Char(' ') + tr("(incomplete)");
        if (!student.impossibleDate.isEmpty())
            name += QLatin1Char(' ') +
                    tr("(the test code's date, %1, does not exist)").arg(student.impossibleDate);
        QStandardItem* nameItem = cell(name, student.name.toLower());
        // The student's place in results, whatever the order on screen.
        nameItem->setData(qulonglong(s), Qt::UserRole + 1);
        row << nameItem;
        for (int p = 0; p < positions_; ++p) {
            const auto& points = std::size_t(p) < student.points.size()
                                     ? student.points[std::size_t(p)]
                                     : std::optional<int>();
            // No answer: an empty cell, sorted below a mark of 0.
            row << (points ? numberCell(QString::number(*points), *points)
                           : numberCell(QString(), -1.0));
        }
        row << numberCell(tr("%1 of %2").arg(student.scored).arg(student.possible), student.scored);
        row << numberCell(percentText(student.percent()), student.percent());
        model_->appendRow(row);
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->sortByColumn(kNameColumn, Qt::AscendingOrder);
}

QWidget* ClassWindow::makeCharts() {
    QStringList positionNames;
    QList<qreal> positionShares;
    for (const marking::QuestionShare& share : results_.positions) {
        positionNames << QString::number(share.position + 1);
        positionShares << 100.0 * share.share();
    }
    tabs_->addTab(
        chartPage(barChart(QStringLiteral("positionChart"),
                           tr("Students right, per question of the test"),
                           tr("Question of the test"), positionNames, positionShares, false)),
        tr("Right per &position"));

    QStringList questionNames;
    QList<qreal> questionShares;
    for (const marking::QuestionShare& share : results_.questions) {
        questionNames << QString::number(share.bankIndex);
        questionShares << 100.0 * share.share();
    }
    tabs_->addTab(
        chartPage(barChart(QStringLiteral("questionChart"), tr("Students right, per bank question"),
                           tr("Bank question (slot)"), questionNames, questionShares, false)),
        tr("Right per &bank question"));

    QStringList bands;
    QList<qreal> counts;
    for (int b = 0; b < marking::kHistogramBands; ++b) {
        const marking::PercentRange percents = marking::histogramBandRange(b);
        bands << QStringLiteral("%1-%2 %").arg(percents.from).arg(percents.to);
        counts << results_.histogram[std::size_t(b)];
    }
    QChartView* histogram = barChart(QStringLiteral("histogramChart"), tr("Totals of the class"),
                                     tr("Total, per cent of the points"), bands, counts, true);
    tabs_->addTab(chartPage(histogram), tr("&Totals"));
    return histogram;
}

QWidget* ClassWindow::makeWrongAnswers() {
    auto* tree = new QTreeWidget;
    tree->setObjectName(QStringLiteral("wrongAnswersView"));
    tree->setAccessibleName(tr("Wrong answers given most often"));
    tree->setColumnCount(2);
    tree->setHeaderLabels({tr("Answer, as executed"), tr("Students")});
    for (const marking::WrongAnswers& question : results_.wrongAnswers) {
        auto* top = new QTreeWidgetItem(
            tree, {tr("Question %1: %2").arg(question.bankIndex).arg(question.question),
                   tr("%1 wrong").arg(question.wrong)});
        for (const marking::WrongAnswer& answer : question.answers)
            new QTreeWidgetItem(top,
                                {answer.executed.isEmpty() ? tr("(no statement)") : answer.executed,
                                 QString::number(answer.count)});
    }
    tree->expandAll();
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    tree->setWordWrap(false);
    return tree;
}

QWidget* ClassWindow::makeUnreadable() {
    auto* tree = new QTreeWidget;
    tree->setObjectName(QStringLiteral("unreadableView"));
    tree->setAccessibleName(tr("Files not marked"));
    tree->setColumnCount(2);
    tree->setHeaderLabels({tr("File"), tr("Why it was not marked")});
    tree->setRootIsDecorated(false);
    for (const marking::UnreadableFile& file : results_.unreadable)
        new QTreeWidgetItem(tree, {text::isolatedName(QDir::toNativeSeparators(file.file)),
                                   text::visibleControls(file.reason)});
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return tree;
}

void ClassWindow::openStudentAt(int row) {
    const QModelIndex index = sorted_->index(row, kNameColumn);
    if (!index.isValid() || !openLog_) return;
    const auto s = std::size_t(index.data(Qt::UserRole + 1).toULongLong());
    if (s >= results_.students.size()) return;
    openLog_(text::isolatedName(results_.students[s].name), results_.students[s].log);
}

bool ClassWindow::exportCsv(const QString& path) {
    QString why;
    if (textfile::writeOutput(
            path, marking::gradeCsv(results_, marking::SummaryColumns::PointsPerQuestion), &why))
        return true;
    prompts_.inform(
        tr("The summary could not be written to %1: %2").arg(QDir::toNativeSeparators(path), why),
        tr("Export CSV"), PromptIcon::Exclamation);
    return false;
}

bool ClassWindow::exportHtml(const QString& path) {
    QString why;
    // The page is ASCII throughout (every other character a reference), as grade writes it.
    const QString html = marking::classReportHtml(results_, QDateTime::currentDateTime());
    if (textfile::writeOutput(path, html, &why)) return true;
    prompts_.inform(
        tr("The report could not be written to %1: %2").arg(QDir::toNativeSeparators(path), why),
        tr("Export HTML report"), PromptIcon::Exclamation);
    return false;
}

void ClassWindow::chooseAndExport(bool csv) {
    const QString folder =
        results_.students.empty() && results_.unreadable.empty()
            ? QDir::homePath()
            : QFileInfo(results_.students.empty() ? results_.unreadable.front().file
                                                  : results_.students.front().file)
                  .absolutePath();
    auto* dialog = new QFileDialog(
        this, csv ? tr("Export CSV") : tr("Export HTML report"),
        QDir(folder).filePath(csv ? QStringLiteral("class.csv") : QStringLiteral("class.html")),
        csv ? tr("CSV files (*.csv)") : tr("HTML pages (*.html *.htm)"));
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(csv ? QStringLiteral("csv") : QStringLiteral("html"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, csv](const QString& path) {
        // After the dialog has gone, so a message box stands over this window.
        QMetaObject::invokeMethod(
            this, [this, csv, path] { csv ? exportCsv(path) : exportHtml(path); },
            Qt::QueuedConnection);
    });
    dialog->open();
}

}  // namespace bsql::classview
