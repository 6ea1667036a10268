/*
 * Shows, in a scrolling window of its own, a small database on which a student's statement and the
 * answer return different rows: each non-empty table of the example, then the two results with the
 * differing rows marked. showSearch builds a fresh content widget from an ExampleSearch, or shows
 * only its note when it carries no example; fitToScreen then sizes and places the window within
 * availableRoom. resultHeadings shortens result headings by the drawn table names, and fitToRows
 * makes every table exactly as large as its cells, so the scroll area scrolls and the tables do
 * not.
 */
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

// The room the window manager's frame takes at the sides and the bottom, allowed for before it
// is known.
constexpr int kFrameAllowance = 8;
// The smallest the window opens, when its content needs less.
constexpr QSize kSmallestSize(560, 360);

// A light tint behind the marked rows; the mark and the bold type carry the meaning on their own.
const QColor kDifferingRow(255, 236, 179);

// Every table is read-only and selects whole rows. Tab leaves the table instead of moving between
// cells. It has a fixed height and no vertical scroll bar, since fitToRows sizes it to all of its
// rows.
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
    // Example: a 24-pixel header, three 30-pixel rows and a 1-pixel frame give 24 + 90 + 2 = 116
    // pixels.
    int height = table->horizontalHeader()->sizeHint().height() + frame;
    for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
    const int width = table->horizontalHeader()->length() + frame;
    // The window scrolls when the tables are wider than it is.
    table->setFixedSize(width, height);
}

QTableWidgetItem* valueItem(const QVariant& value) {
    auto* item = new QTableWidgetItem;
    // A database null shows as an italic word, so it is told apart from an empty string.
    if (value.isNull()) {
        item->setText(ExampleWindow::tr("Null"));
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
    } else {
        item->setText(value.toString());
    }
    // Integers and doubles are right-aligned; every other type keeps the default alignment.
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

// Qt::Window makes this a window of its own even with a parent; fitToScreen centres it over that
// parent.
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
    resize(kSmallestSize);
}

void ExampleWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc closes; Esc with a modifier goes on to the base handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QStringList ExampleWindow::resultHeadings(const QStringList& headings, const QStringList& tables) {
    struct Heading {
        QString table;  // empty: the heading as it came
        QString column;
    };
    std::vector<Heading> split;
    // Of the tables whose name and a space begin the heading (case ignored) with text after them,
    // the longest wins. With the tables Person and Person Tax, the heading Person Tax Amount
    // splits into Person Tax and Amount. A heading that matches no table keeps its whole text as
    // the column.
    for (const QString& heading : headings) {
        Heading part{QString(), heading};
        for (const QString& table : tables) {
            const QString prefix = table + QLatin1Char(' ');
            // Empty table names are skipped, and a prefix with nothing after it is no match. A
            // table no longer than the one already found cannot replace it, so the result does not
            // depend on the order of tables.
            if (table.isEmpty() || heading.size() <= prefix.size() ||
                !heading.startsWith(prefix, Qt::CaseInsensitive) ||
                table.size() <= part.table.size())
                continue;
            part = {table, heading.mid(prefix.size())};
        }
        split.push_back(part);
    }
    QStringList shown;
    // A column name that no other heading shares (case ignored) is shown alone; a shared one keeps
    // its table as table.column. A Id and B Id become A.Id and B.Id, while A Name becomes Name.
    for (const Heading& part : split) {
        const auto sameName = [&](const Heading& other) {
            return other.column.compare(part.column, Qt::CaseInsensitive) == 0;
        };
        const bool shared = std::count_if(split.begin(), split.end(), sameName) > 1;
        shown << (shared && !part.table.isEmpty() ? part.table + QLatin1Char('.') + part.column
                                                  : part.column);
    }
    return shown;
}

QTableWidget* ExampleWindow::resultTable(const ExampleResult& result, const QString& name,
                                         const QStringList& tables) {
    auto* table = newTable(content_, QString(), name);
    // The first column marks each row the other result does not hold, in a sign and a word.
    QStringList headings{tr("Differs")};
    headings += resultHeadings(result.headings, tables);
    table->setColumnCount(int(headings.size()));
    table->setHorizontalHeaderLabels(headings);
    // The heading as the statement's result has it, where the window shortened it.
    for (int c = 1; c < int(headings.size()); ++c)
        if (headings[c] != result.headings.value(c - 1))
            table->horizontalHeaderItem(c)->setToolTip(result.headings.value(c - 1));
    table->setRowCount(int(result.rows.size()));
    for (int r = 0; r < int(result.rows.size()); ++r) {
        // A row beyond the end of differs counts as not differing.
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
            // The text is set to black so it stays readable on the light tint under any palette.
            item->setForeground(QColor(Qt::black));
        }
    }
    fitToRows(table);
    return table;
}

void ExampleWindow::showSearch(const ExampleSearch& search, const NameList& displayNames,
                               const NameList& schemaNames) {
    // Each call builds a new content widget, which setWidget hands to the scroll area once it is
    // complete.
    content_ = new QWidget;
    contentLayout_ = new QVBoxLayout(content_);
    // With no example, only the search's note is shown, above an empty area.
    if (!search.example) {
        introLabel_->setText(search.note);
        contentLayout_->addStretch();
        scroll_->setWidget(content_);
        fitToScreen();
        closeButton_->setFocus();
        return;
    }
    const WrongAnswerExample& example = *search.example;
    introLabel_->setText(
        tr("On these rows of the database your statement and the answer return different rows. "
           "Every other table is empty."));

    QStringList drawnTables;
    // Only slots whose schema name begins with tbl give the display names that resultHeadings may
    // strip from result headings.
    for (int slot = 0; slot < kVocabularySlots; ++slot)
        if (schemaNames[std::size_t(slot)].startsWith(QLatin1String("tbl")))
            drawnTables << displayNames[std::size_t(slot)];

    int tableNumber = 0;
    for (const ExampleTable& table : example.tables) {
        // Empty tables are not drawn, and tableNumber counts only the drawn ones, so their object
        // names run exampleTable0, exampleTable1 and on without gaps.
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
    const std::pair<const ExampleResult*, QString> sides[] = {
        {&example.yours, tr("Your statement returns")},
        {&example.key, tr("The answer returns")},
    };
    std::vector<QVBoxLayout*> columns;
    int sideBySide = 0;
    for (const auto& [result, caption] : sides) {
        auto* column = new QVBoxLayout;
        QLabel* label = heading(caption, content_);
        QTableWidget* view = resultTable(*result, caption, drawnTables);
        // The first side, the student's, is named yourRows; the second is named keyRows.
        view->setObjectName(columns.empty() ? QStringLiteral("yourRows")
                                            : QStringLiteral("keyRows"));
        label->setBuddy(view);
        column->addWidget(label);
        column->addWidget(view);
        if (result->rows.empty()) {
            auto* none = new QLabel(tr("(no rows)"), content_);
            column->addWidget(none);
        }
        // Each side takes the wider of its table and its caption.
        sideBySide += std::max(view->width(), label->sizeHint().width());
        columns.push_back(column);
    }
    // Side by side where the screen has the room for both, one above the other where it has
    // not: a wide join is then read without scrolling sideways.
    const QMargins margins = layout()->contentsMargins() + contentLayout_->contentsMargins();
    // One spacing, the window's and the content's side margins and a vertical scroll bar's width
    // are added to both sides. Example: sides 400 and 350, spacing 6, margins 40 and a scroll bar
    // 15 give 811, which fits a room 1264 wide but not one 800 wide.
    sideBySide += contentLayout_->spacing() + margins.left() + margins.right() +
                  scroll_->verticalScrollBar()->sizeHint().width();
    const bool across = sideBySide <= availableRoom().width();
    auto* results = across ? static_cast<QBoxLayout*>(new QHBoxLayout)
                           : static_cast<QBoxLayout*>(new QVBoxLayout);
    results->setObjectName(across ? QStringLiteral("resultsSideBySide")
                                  : QStringLiteral("resultsOneAboveTheOther"));
    for (QVBoxLayout* column : columns) {
        results->addLayout(column);
        results->setAlignment(column, across ? Qt::AlignTop : Qt::AlignLeft);
        // Across, both columns hang from the top; stacked, each starts at the left, with 6 pixels
        // after it.
        if (!across) results->addSpacing(6);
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
    fitToScreen();
    closeButton_->setFocus();
}

QRect ExampleWindow::availableRoom() const {
    // The window manager's frame is not known before the window is shown: a title bar and a
    // border are allowed for.
    const QRect screen = this->screen()->availableGeometry();
    // The title bar is allowed two lines of the window's font; the sides and the bottom get
    // kFrameAllowance each.
    const int title = 2 * fontMetrics().height();
    return screen.adjusted(kFrameAllowance, title, -kFrameAllowance, -kFrameAllowance);
}

// Sizes the window to its content, with room for a vertical scroll bar, never below kSmallestSize
// nor beyond availableRoom, and then centres it.
void ExampleWindow::fitToScreen() {
    const QRect room = availableRoom();
    const QMargins margins = layout()->contentsMargins();
    const QSize content = content_->sizeHint();
    const int width =
        std::max(kSmallestSize.width(), content.width() + margins.left() + margins.right() +
                                            scroll_->verticalScrollBar()->sizeHint().width());
    // The height adds the intro wrapped at the inner width, the content, the Close button, the top
    // and bottom margins, and the two gaps between the layout's three items.
    const int height =
        std::max(kSmallestSize.height(),
                 introLabel_->heightForWidth(width - margins.left() - margins.right()) +
                     content.height() + closeButton_->sizeHint().height() + margins.top() +
                     margins.bottom() + 2 * layout()->spacing());
    // Bounding the size by the room keeps both clamps below valid: the upper end of each is never
    // less than its lower end.
    const QSize size = QSize(width, height).boundedTo(room.size());
    resize(size);
    // Over the middle of the window it belongs to, but never past the screen's edges.
    const QRect over = parentWidget() ? parentWidget()->frameGeometry() : room;
    QPoint at = over.center() - QPoint(size.width() / 2, size.height() / 2);
    at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - size.width()));
    at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - size.height()));
    // room leaves out the frame, so at is where the inside of the window goes. Moving it back by
    // the side allowance and by the title allowance (room's top minus the screen's top) gives
    // where the frame starts. Example: a screen top of 0 and a 16-pixel font make the title
    // allowance 32, so a client top clamped to 32 moves to 0.
    move(at - QPoint(kFrameAllowance, room.top() - this->screen()->availableGeometry().top()));
}

}  // namespace bsql
