#pragma once

#include <QLine>
#include <QWidget>
#include <array>
#include <vector>

#include "schema/vocabulary.h"

class QLabel;

namespace bsql {

// The diagram of the working database: four table boxes, each a header with the table's name
// above its columns, the relationship lines between them and a legend of the column types. The
// names are the drawn ones; a name too long for its label is fitted, and the whole diagram is
// described in words for a screen reader.
class SchemaDiagram : public QWidget {
    Q_OBJECT

public:
    explicit SchemaDiagram(QWidget* parent = nullptr);

    void setCaptions(const std::vector<DiagramCaption>& captions);
    // The whole caption of a label (box 0..3, index 0 the table); the label itself may show it
    // cut short.
    QString caption(int box, int index) const;
    // The label of a table's name (box 0..3), which takes the focus with Tab.
    QWidget* tableLabel(int box) const;

signals:
    // A label was clicked, or Enter or Space was pressed on a table's name.
    void labelClicked(int box, int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A rectangle of the diagram in twips, in pixels of the diagram's scale.
    QRect scaledRect(int left, int top, int width, int height) const;
    void buildLabels();
    void fitCaption(QLabel* label);
    // Each table with its columns and their types, then the relationships.
    void describe();

    qreal scale_ = 1.0;  // the font's size against the one the diagram was drawn for
    std::vector<QLine> lines_;
    // One list per table box, in the diagram's order: the table's header, then its columns.
    std::array<std::vector<QLabel*>, 4> labels_;
};

}  // namespace bsql
