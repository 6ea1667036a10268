#pragma once

#include <QTableView>

class QFrame;

namespace bsql::classview {

// A table whose last columns stay in view at its right edge: when the columns are wider than
// the table, the columns before them scroll sideways under a second view of the same rows that
// shows the last ones. The two share the rows' order, the selection and the sort; the second
// takes no keyboard focus (the table has every column for the keyboard and a screen reader), and
// a double click on it activates the row as on the table.
class PinnedColumnsTable : public QTableView {
public:
    explicit PinnedColumnsTable(QWidget* parent = nullptr);

    // Keeps the last count columns of the model in view. Call once the model is set and the
    // columns have their widths; later changes of the widths are followed.
    void pinLastColumns(int count);
    // The view of the pinned columns; shown only while the table scrolls sideways.
    QTableView* pinnedView() const { return pinned_; }

protected:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;

private:
    bool isPinned(int column) const;
    int pinnedWidth() const;
    void placePinned();

    QTableView* pinned_ = nullptr;
    QFrame* edge_ = nullptr;  // the line between the scrolling columns and the pinned ones
    int count_ = 0;
};

}  // namespace bsql::classview
