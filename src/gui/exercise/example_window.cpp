#include "exercise/example_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/visible_focus.h"

namespace bsql {

namespace {

// A light tint behind the marked rows; the mark and the bold type carry the meaning on their own.
const QColor kDifferingRow(255, 236, 179);

QTableWidget* newTable(QWidget* parent, const QString& objectName, const QString& name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(objectName);
    table->setAccessibleName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    showFocusClearly(table);
    return table;
}

// A table as large as its rows and columns: the few rows of an example never need a scroll bar
// of their own, and no empty space follows them.
void fitToRows(QTableWidget* table) {
    table->resizeColumnsToContents();
    const int frame = 2 * table->frameWidth();
    int height = table->horizontalHeader()->sizeHint().height() + frame;
    for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
    const int width = table->horizontalHeader()->length() + frame;
    // The window scrolls when the tables are wider than it is.
    table->setFixedSize(width, height);
}

QTableWidgetItem* valueItem(const QVariant& value) {
    auto* item = new QTableWidgetItem;
    if (value.isNull()) {
        item->setText(ExampleWindow::tr("Null"));
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
    } else {
        item->setText(value.toString());
    }
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::Double)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

ExampleWindow::ExampleWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("exampleWindow"));
    setWindowTitle(tr("An example"));
    setAccessibleName(tr("An example"));

    introLabel_ = new QLabel(this);
    introLabel_->setObjectName(QStringLiteral("exampleIntro"));
    introLabel_->setWordWrap(true);
    introLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);

    closeButton_ = new QPushButton(tr("&Close"), this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(introLabel_);
    layout->addWidget(scroll_, 1);
    layout->addLayout(buttons);
    resize(760, 560);
}

void ExampleWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QTableWidget* ExampleWindow::resultTable(const ExampleResult& result, const QString& name) {
    auto* table = newTable(content_, QString(), name);
    // The first column marks each row the other result does not hold, in a sign and a word.
    QStringList headings{tr("Differs")};
    headings += result.headings;
    table->setColumnCount(int(headings.size()));
    table->setHorizontalHeaderLabels(headings);
    table->setRowCount(int(result.rows.size()));
    for (int r = 0; r < int(result.rows.size()); ++r) {
        const bool differs = r < int(result.differs.size()) && result.differs[std::size_t(r)];
        auto* mark = new QTableWidgetItem(differs ? tr("\u2260 yes") : QString());
        table->setItem(r, 0, mark);
        const QVariantList& row = result.rows[std::size_t(r)];
        for (int c = 0; c < int(row.size()); ++c) table->setItem(r, c + 1, valueItem(row[c]));
        if (!differs) continue;
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem* item = table->item(r, c);
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            item->setBackground(kDifferingRow);
            item->setForeground(QColor(Qt::black));
        }
    }
    fitToRows(table);
    return table;
}

void ExampleWindow::showSearch(const ExampleSearch& search, const NameList& displayNames,
                               const NameList& schemaNames) {
    content_ = new QWidget;
    contentLayout_ = new QVBoxLayout(content_);
    if (!search.example) {
        introLabel_->setText(search.note);
        contentLayout_->addStretch();
        scroll_->setWidget(content_);
        closeButton_->setFocus();
        return;
    }
    const WrongAnswerExample& example = *search.example;
    introLabel_->setText(
        tr("On these rows of the database your statement and the answer return different rows. "
           "Every other table is empty."));

    int tableNumber = 0;
    for (const ExampleTable& table : example.tables) {
        if (table.rows.empty()) continue;
        const QString name = drawnTableName(table.name, displayNames, schemaNames);
        QLabel* label = heading(name, content_);
        QTableWidget* view = newTable(content_, QStringLiteral("exampleTable%1").arg(tableNumber++),
                                      tr("Table %1").arg(name));
        label->setBuddy(view);
        QStringList columns;
        for (const QString& column : table.columns)
            columns.append(drawnColumnName(table.name, column, displayNames, schemaNames));
        view->setColumnCount(int(columns.size()));
        view->setHorizontalHeaderLabels(columns);
        view->setRowCount(int(table.rows.size()));
        for (int r = 0; r < int(table.rows.size()); ++r)
            for (int c = 0; c < int(table.rows[std::size_t(r)].size()); ++c)
                view->setItem(r, c, valueItem(table.rows[std::size_t(r)][c]));
        fitToRows(view);
        contentLayout_->addWidget(label);
        contentLayout_->addWidget(view);
        contentLayout_->addSpacing(6);
    }

    contentLayout_->addSpacing(12);
    auto* results = new QHBoxLayout;
    const std::pair<const ExampleResult*, QString> sides[] = {
        {&example.yours, tr("Your statement returns")},
        {&example.key, tr("The answer returns")},
    };
    int side = 0;
    for (const auto& [result, caption] : sides) {
        auto* column = new QVBoxLayout;
        QLabel* label = heading(caption, content_);
        QTableWidget* view = resultTable(*result, caption);
        view->setObjectName(side++ == 0 ? QStringLiteral("yourRows") : QStringLiteral("keyRows"));
        label->setBuddy(view);
        column->addWidget(label);
        column->addWidget(view);
        if (result->rows.empty()) {
            auto* none = new QLabel(tr("(no rows)"), content_);
            column->addWidget(none);
        }
        results->addLayout(column);
        results->setAlignment(column, Qt::AlignTop);
    }
    results->addStretch();
    contentLayout_->addLayout(results);
    auto* legend = new QLabel(
        tr("Rows marked \u2260 are in one result and not in the other, or stand in another "
           "place of the order."),
        content_);
    legend->setObjectName(QStringLiteral("exampleLegend"));
    legend->setWordWrap(true);
    contentLayout_->addWidget(legend);
    contentLayout_->addStretch();
    scroll_->setWidget(content_);
    // Wide enough for the two results side by side, as far as the screen allows.
    const int wanted = content_->sizeHint().width() + 2 * layout()->contentsMargins().left() +
                       scroll_->verticalScrollBar()->sizeHint().width();
    const QRect screen = this->screen()->availableGeometry();
    resize(std::clamp(wanted, width(), std::max(width(), screen.width() - 40)), height());
    closeButton_->setFocus();
}

}  // namespace bsql
