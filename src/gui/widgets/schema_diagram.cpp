#include "widgets/schema_diagram.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "schema/database_schema.h"
#include "widgets/label_palette.h"
#include "widgets/twips.h"

namespace bsql {

namespace {

const QColor kHeaderColour(255, 255, 0);

using schema::ColumnType;

QColor columnColour(ColumnType type) {
    switch (type) {
        case ColumnType::Counter:
            return {224, 224, 224};
        case ColumnType::Text:
            return {192, 255, 192};
        case ColumnType::Number:
            return {255, 255, 192};
        case ColumnType::Date:
            return {128, 255, 255};
    }
    return Qt::white;
}

// The word the legend uses for a column's type.
QString typeWord(ColumnType type) {
    switch (type) {
        case ColumnType::Counter:
            return QCoreApplication::translate("bsql::SchemaDiagram", "Counter");
        case ColumnType::Text:
            return QCoreApplication::translate("bsql::SchemaDiagram", "Text");
        case ColumnType::Number:
            return QCoreApplication::translate("bsql::SchemaDiagram", "Number");
        case ColumnType::Date:
            return QCoreApplication::translate("bsql::SchemaDiagram", "Date");
    }
    return {};
}

// A table's box: where it stands, and what the tooltips of its header and of each of its columns
// (in the schema's order) say.
struct Box {
    int left;  // twips
    const char* headerTip;
    std::vector<const char*> columnTips;
};

const std::array<Box, 4>& boxes() {
    static const std::array<Box, 4> kTable = {{
        {0, "Table of companies paying salary", {"Identity number of company", "Name of company"}},
        {2160,
         "Table of salaries from companies to persons",
         {"Salary paid from a company to a person", "The year the salary was paid",
          "Foregin key for company paying the salary Id",
          "Foregin key for person receiving the salary"}},
        {4320,
         "Table of persons",
         {"Identity number for person", "First name of person", "Last name of person",
          "Id number of person the person is married to",
          "Foreign key for tax area in which a person lives", "Date for last tax raid"}},
        {6480,
         "Table of tax district areas",
         {"Id of tax area", "Name of tax area", "Tax in taxarea"}},
    }};
    return kTable;
}

constexpr int kHeaderWidth = 1935, kHeaderHeight = 300;
constexpr int kColumnIndent = 120, kColumnWidth = 1695, kColumnHeight = 300, kColumnStep = 360;
constexpr int kMarkSize = 255;

// Middle of the left or right edge of a column label, in twips of the diagram.
int columnMiddle(int index) {
    return kColumnStep * index + kColumnHeight / 2;
}
int columnLeft(int box) {
    return boxes()[box].left + kColumnIndent;
}
int columnRight(int box) {
    return columnLeft(box) + kColumnWidth;
}

struct TwipLine {
    int x1, y1, x2, y2;
};

// Each relationship runs out of the side of one column, along the gap between the boxes and
// into the side of the other: three lines apiece. Right of the person box the married-to loop
// runs inside the line to the tax area, with room for the marks between them.
constexpr int kLoopOffset = 195;  // from the right edge of the person columns
constexpr int kAreaOffset = 405;

std::array<TwipLine, 12> relationshipLines() {
    auto elbow = [](int x1, int y1, int x2, int y2, int xMid) {
        return std::array<TwipLine, 3>{
            {{x1, y1, xMid, y1}, {xMid, y1, xMid, y2}, {xMid, y2, x2, y2}}};
    };
    const auto companySalary = elbow(columnRight(0), columnMiddle(1), columnLeft(1),
                                     columnMiddle(3), (columnRight(0) + columnLeft(1)) / 2);
    const auto salaryPerson = elbow(columnRight(1), columnMiddle(4), columnLeft(2), columnMiddle(1),
                                    (columnRight(1) + columnLeft(2)) / 2);
    const auto personArea = elbow(columnRight(2), columnMiddle(5), columnLeft(3), columnMiddle(1),
                                  columnRight(2) + kAreaOffset);
    const auto married = elbow(columnRight(2), columnMiddle(4), columnRight(2), columnMiddle(1),
                               columnRight(2) + kLoopOffset);
    std::array<TwipLine, 12> lines{};
    int i = 0;
    for (const auto* group : {&companySalary, &salaryPerson, &personArea, &married})
        for (const TwipLine& l : *group) lines[i++] = l;
    return lines;
}

struct Mark {
    const char* text;
    int left, top;  // twips
};

// "1" and "N" at the ends of the relationships, just above or below the line beside the column
// they belong to.
std::array<Mark, 8> relationshipMarks() {
    const int below = 15, above = -kMarkSize - 15;
    return {{
        {QT_TRANSLATE_NOOP("bsql::SchemaDiagram", "1"), columnRight(0) + 15,
         columnMiddle(1) + below},
        {QT_TRANSLATE_NOOP("bsql::SchemaDiagram", "N"), columnLeft(1) - kMarkSize - 10,
         columnMiddle(3) + above},
        {QT_TRANSLATE_NOOP("bsql::SchemaDiagram", "N"), columnRight(1) + 15,
         columnMiddle(4) + below},
        {QT_TRANSLATE_NOOP("bsql::SchemaDiagram", "1"), columnLeft(2) - kMarkSize - 10,
         columnMiddle(1) + below},
        {QT_TRANSLATE_NOOP("bsql::SchemaDiagram", "N"), columnRight(2), columnMiddle(5) + below},
        {QT_TRANSLATE_NOOP("bsql::SchemaDiagram", "1"), columnRight(2) + 180,
         columnMiddle(1) + above},
        {QT_TRANSLATE_NOOP("bsql::SchemaDiagram", "1"), columnRight(2) - 30,
         columnMiddle(1) + below},
        {QT_TRANSLATE_NOOP("bsql::SchemaDiagram", "N"), columnRight(2) - 30,
         columnMiddle(4) + above},
    }};
}

}  // namespace

SchemaDiagram::SchemaDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("schemaDiagram"));
    // The diagram is drawn for fonts of 96 dots an inch; a larger font (with the screen's
    // scaling off) enlarges it alike, so its names keep their room.
    scale_ = std::max<qreal>(1.0, logicalDpiY() / 96.0);
    for (const TwipLine& l : relationshipLines())
        lines_.emplace_back(px(l.x1), px(l.y1), px(l.x2), px(l.y2));
    setFixedSize(scaledRect(0, 0, 8535, 2535).size());
    setAutoFillBackground(true);
    QPalette canvas = palette();
    canvas.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    setPalette(canvas);
    buildLabels();
    setAccessibleName(tr("Database diagram"));
    describe();
}

// The relationship lines lie beneath the labels.
void SchemaDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.scale(scale_, scale_);
    painter.setPen(QPen(Qt::black, 1));
    for (const QLine& line : lines_) painter.drawLine(line);
}

QRect SchemaDiagram::scaledRect(int left, int top, int width, int height) const {
    // Edges, not sizes, are scaled, so labels that meet in the design meet at every scale.
    auto scaled = [this](int twips) { return qRound(px(twips) * scale_); };
    const int x = scaled(left), y = scaled(top);
    return {x, y, scaled(left + width) - x, scaled(top + height) - y};
}

void SchemaDiagram::buildLabels() {
    const QColor ink = Qt::black;
    for (int b = 0; b < 4; ++b) {
        const Box& box = boxes()[b];
        const schema::Table& table = schema::tables()[std::size_t(b)];
        auto* header = new QLabel(QLatin1Char(' ') + table.name(), this);
        header->setGeometry(scaledRect(box.left, 0, kHeaderWidth, kHeaderHeight));
        header->setToolTip(QString::fromUtf8(box.headerTip));
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        header->setCursor(Qt::PointingHandCursor);
        paintLabel(header, kHeaderColour, ink);
        labels_[b].push_back(header);
        int index = 1;
        for (const schema::Column& column : table.columns) {
            auto* label = new QLabel(QLatin1Char(' ') + column.name(), this);
            label->setGeometry(scaledRect(box.left + kColumnIndent, kColumnStep * index,
                                          kColumnWidth, kColumnHeight));
            label->setToolTip(QString::fromUtf8(box.columnTips[std::size_t(index - 1)]));
            label->setProperty("type", typeWord(column.type));
            paintLabel(label, columnColour(column.type), ink);
            labels_[b].push_back(label);
            ++index;
        }
        for (int i = 0; i < int(labels_[b].size()); ++i) {
            labels_[b][i]->setObjectName(
                i == 0 ? QStringLiteral("tableLabel%1").arg(b + 1)
                       : QStringLiteral("columnLabel%1_%2").arg(b + 1).arg(i));
            labels_[b][i]->setProperty("box", b);
            labels_[b][i]->setProperty("index", i);
            labels_[b][i]->installEventFilter(this);
            if (i == 0) labels_[b][i]->setFocusPolicy(Qt::TabFocus);
            labels_[b][i]->setProperty("baseFont", labels_[b][i]->font());
            labels_[b][i]->setProperty("caption", labels_[b][i]->text());
            labels_[b][i]->setProperty("tip", labels_[b][i]->toolTip());
            fitCaption(labels_[b][i]);
        }
    }

    const std::array<ColumnType, 4> legend = {ColumnType::Number, ColumnType::Text,
                                              ColumnType::Date, ColumnType::Counter};
    const std::array<int, 4> legendLeft = {960, 1800, 2640, 120};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(typeWord(legend[i]), this);
        label->setGeometry(scaledRect(legendLeft[i], 2160, 840, 300));
        label->setAlignment(Qt::AlignCenter);
        paintLabel(label, columnColour(legend[i]), ink);
    }

    for (const Mark& mark : relationshipMarks()) {
        auto* label = new QLabel(tr(mark.text), this);
        label->setGeometry(scaledRect(mark.left, mark.top, kMarkSize, kMarkSize));
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// A drawn name a little longer than its label is set a little smaller; one longer still
// ("Tax districtPercentage") is cut short in the middle, where the names of one table repeat
// their prefix. Every label's tooltip gives the whole name above what the label stands for;
// every other label keeps its size.
void SchemaDiagram::fitCaption(QLabel* label) {
    constexpr qreal kSmallestShare = 0.78;  // of the diagram's own size: 7 points of 9
    const QString caption = label->property("caption").toString();
    const QString tip = label->property("tip").toString();
    const QFont base = label->property("baseFont").value<QFont>();
    const int room = label->width() - 2 * label->margin() - 4;
    QFont font = base;
    while (QFontMetrics(font).horizontalAdvance(caption) > room &&
           font.pointSizeF() - 0.5 >= base.pointSizeF() * kSmallestShare)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    const QString shown = QFontMetrics(font).elidedText(caption, Qt::ElideMiddle, room);
    label->setText(shown);
    // One rule for every label, cut or not: the whole name, then what it stands for.
    label->setToolTip(tip.isEmpty() ? caption.trimmed()
                                    : caption.trimmed() + QLatin1Char('\n') + tip);
    // A screen reader hears the whole name and its type (or that it is a table), then the tip.
    const QString type = label->property("type").toString();
    label->setAccessibleName(caption.trimmed() + QStringLiteral(", ") +
                             (type.isEmpty() ? tr("table") : type));
    label->setAccessibleDescription(tip);
}

void SchemaDiagram::setCaptions(const std::vector<DiagramCaption>& captions) {
    for (const DiagramCaption& c : captions) {
        if (c.box < 1 || c.box > 4) continue;
        auto& labels = labels_[c.box - 1];
        if (c.index < 0 || c.index >= int(labels.size())) continue;
        labels[c.index]->setProperty("caption", c.caption);
        fitCaption(labels[c.index]);
    }
    describe();
}

QString SchemaDiagram::caption(int box, int index) const {
    return labels_[box][index]->property("caption").toString();
}

void SchemaDiagram::describe() {
    QStringList parts;
    for (const auto& labels : labels_) {
        QStringList columns;
        for (std::size_t i = 1; i < labels.size(); ++i)
            columns << labels[i]->property("caption").toString().trimmed() + QStringLiteral(" (") +
                           labels[i]->property("type").toString() + QLatin1Char(')');
        parts << tr("Table %1: %2.")
                     .arg(labels.front()->property("caption").toString().trimmed(),
                          columns.join(QStringLiteral(", ")));
    }
    // The relationships in words: the table and column of the one side, then those of the many
    // (a label's index is its column's plus one, the header being 0).
    for (const schema::Link& link : schema::links()) {
        auto name = [this](int box, int index) {
            return labels_[box][index]->property("caption").toString().trimmed();
        };
        parts << tr("Each %1 has many %2 (%1.%3 to %2.%4).")
                     .arg(name(link.oneTable, 0), name(link.manyTable, 0),
                          name(link.oneTable, link.oneColumn + 1),
                          name(link.manyTable, link.manyColumn + 1));
    }
    setAccessibleDescription(parts.join(QLatin1Char(' ')));
}

QWidget* SchemaDiagram::tableLabel(int box) const {
    return labels_[box].front();
}

bool SchemaDiagram::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label || !label->property("box").isValid()) return QWidget::eventFilter(watched, event);
    const int box = label->property("box").toInt(), index = label->property("index").toInt();
    if (index == 0) {
        // A table's name takes the focus with Tab; Enter or Space there shows its rows, as a
        // click does, and the focused name is framed.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                emit labelClicked(box, 0);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            const bool focused = event->type() == QEvent::FocusIn;
            label->setFrameStyle(focused ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
            label->setLineWidth(focused ? 2 : 1);
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            emit labelClicked(box, index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace bsql
