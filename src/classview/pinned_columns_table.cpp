#include "pinned_columns_table.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

namespace bsql::classview {

PinnedColumnsTable::PinnedColumnsTable(QWidget* parent) : QTableView(parent) {}

void PinnedColumnsTable::pinLastColumns(int count) {
    if (pinned_ || !model() || count <= 0) return;
    count_ = count;
    // Sideways by pixels, so that scrolled to the end the table's own last columns lie exactly
    // under the pinned ones.
    setHorizontalScrollMode(ScrollPerPixel);

    pinned_ = new QTableView(this);
    pinned_->setModel(model());
    pinned_->setSelectionModel(selectionModel());
    pinned_->setSelectionBehavior(selectionBehavior());
    pinned_->setSelectionMode(selectionMode());
    pinned_->setEditTriggers(editTriggers());
    pinned_->setFocusPolicy(Qt::NoFocus);
    pinned_->setFrameShape(QFrame::NoFrame);
    pinned_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pinned_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pinned_->setVerticalScrollMode(verticalScrollMode());
    pinned_->setWordWrap(wordWrap());
    pinned_->setTextElideMode(textElideMode());
    pinned_->verticalHeader()->setVisible(verticalHeader()->isVisible());
    pinned_->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    pinned_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    const int columns = model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        pinned_->setColumnHidden(column, !isPinned(column));
        if (isPinned(column)) pinned_->setColumnWidth(column, columnWidth(column));
    }
    pinned_->horizontalHeader()->setStretchLastSection(false);
    edge_ = new QFrame(this);
    edge_->setFrameShape(QFrame::VLine);
    edge_->setFrameShadow(QFrame::Plain);
    edge_->setForegroundRole(QPalette::Dark);

    // One sort for both: a click on a pinned heading sorts the table as a click on its own
    // heading does, and the table's sort shows on the pinned headings.
    QHeaderView* header = horizontalHeader();
    QHeaderView* pinnedHeader = pinned_->horizontalHeader();
    pinnedHeader->setSortIndicatorShown(header->isSortIndicatorShown());
    pinnedHeader->setSectionsClickable(header->sectionsClickable());
    pinnedHeader->setSortIndicator(header->sortIndicatorSection(), header->sortIndicatorOrder());
    connect(pinnedHeader, &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                if (isSortingEnabled()) sortByColumn(column, order);
            });
    connect(header, &QHeaderView::sortIndicatorChanged, pinned_,
            [pinnedHeader](int column, Qt::SortOrder order) {
                const QSignalBlocker quiet(pinnedHeader);
                pinnedHeader->setSortIndicator(column, order);
                pinnedHeader->viewport()->update();
            });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!isPinned(column)) return;
        pinned_->setColumnWidth(column, width);
        placePinned();
    });

    // The rows scroll together.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, pinned_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(pinned_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placePinned(); });
    // A click on the pinned columns leaves the keyboard with the table; a double click (or
    // Enter, which cannot reach it) activates the row as the table does.
    connect(pinned_, &QTableView::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    connect(pinned_, &QTableView::activated, this, &QTableView::activated);
    placePinned();
}

bool PinnedColumnsTable::isPinned(int column) const {
    return model() && column >= model()->columnCount() - count_;
}

int PinnedColumnsTable::pinnedWidth() const {
    int width = 0;
    for (int column = model()->columnCount() - count_; column < model()->columnCount(); ++column)
        if (column >= 0) width += columnWidth(column);
    return width;
}

void PinnedColumnsTable::placePinned() {
    if (!pinned_) return;
    // Only while the columns do not all fit; otherwise the table shows them itself.
    const bool needed = horizontalScrollBar()->maximum() > 0;
    if (!needed) {
        pinned_->hide();
        edge_->hide();
        return;
    }
    const QRect area = viewport()->geometry();
    const QRect heading = horizontalHeader()->geometry();
    const int width = std::min(pinnedWidth(), area.width());
    pinned_->horizontalHeader()->setFixedHeight(heading.height());
    pinned_->setGeometry(area.right() + 1 - width, heading.top(), width,
                         area.bottom() + 1 - heading.top());
    pinned_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    pinned_->show();
    pinned_->raise();
    edge_->setGeometry(pinned_->x() - 1, pinned_->y(), 1, pinned_->height());
    edge_->show();
    edge_->raise();
}

void PinnedColumnsTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!pinned_ || pinned_->isHidden() || !index.isValid() || isPinned(index.column())) return;
    // A cell the pinned columns would cover is scrolled out from under them.
    const QRect cell = visualRect(index);
    const int edge = viewport()->width() - pinned_->width();
    if (cell.right() >= edge)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cell.right() + 1 - edge);
}

void PinnedColumnsTable::updateGeometries() {
    QTableView::updateGeometries();
    placePinned();
}

bool PinnedColumnsTable::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) placePinned();
    return handled;
}

}  // namespace bsql::classview
