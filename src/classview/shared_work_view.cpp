#include "shared_work_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "common/text_util.h"
#include "marking/shared_work.h"
#include "questions/question_bank.h"

namespace bsql::classview {

namespace {

// The shares of the list's width the students' and the names' columns take at most, so that
// the evidence keeps the most room at any width and text size; longer texts wrap.
constexpr double kStudentsShare = 0.22;
constexpr double kNamesShare = 0.26;

// Row heights for text wrapped at the width its column has: the tree measures a row without
// its columns' widths, and a wrapped text would be cut to one line.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QHeaderView* header = tree_->header();
        const bool spanned = tree_->isFirstColumnSpanned(index.row(), index.parent());
        QStyleOptionViewItem wrapped(option);
        wrapped.rect =
            QRect(0, 0, spanned ? header->length() : header->sectionSize(index.column()), 1);
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QTreeWidget* tree_;
};

// The text of the question a mark is for: its own, or the bank's for a bank question.
QString questionText(const marking::PositionMark& mark) {
    if (!mark.question.isEmpty()) return mark.question;
    if (mark.bankIndex < 0 || mark.bankIndex >= kBankRecordCount) return {};
    return recordFields(bankRecords()[static_cast<std::size_t>(mark.bankIndex)]).value(2);
}

// Text from a file as HTML: control characters shown, markup escaped.
QString shown(const QString& text) {
    return text::visibleControls(text).toHtmlEscaped();
}

// A statement as HTML, each name the other student drew underlined and bold.
QString markedStatement(const QString& statement, const QSet<QString>& foreign) {
    QString html;
    for (const marking::StatementPiece& piece : marking::statementPieces(statement)) {
        const QString text = shown(piece.text);
        html += !piece.name.isEmpty() && foreign.contains(piece.name.toUpper())
                    ? QStringLiteral("<b><u>%1</u></b>").arg(text)
                    : text;
    }
    return html;
}

QString answerCell(const marking::StudentWork& student, int position,
                   const QSet<QString>& foreign) {
    if (position < 0 || std::size_t(position) >= student.marks.size())
        return SharedWorkView::tr("(none)").toHtmlEscaped();
    const marking::PositionMark& mark = student.marks[std::size_t(position)];
    const QString verdict = !mark.answered ? SharedWorkView::tr("no answer")
                            : mark.points > 0 && mark.scored == mark.points
                                ? SharedWorkView::tr("right")
                                : SharedWorkView::tr("wrong");
    return QStringLiteral("<p><b>%1</b> %2 (%3)</p><p><code>%4</code></p>")
        .arg(SharedWorkView::tr("Answer %1:").arg(position + 1).toHtmlEscaped(),
             shown(questionText(mark)), verdict.toHtmlEscaped(),
             markedStatement(mark.statement, foreign));
}

}  // namespace

SharedWorkView::SharedWorkView(const marking::ClassResults& results, QWidget* parent)
    : QWidget(parent), results_(results) {
    setObjectName(QStringLiteral("sharedWorkView"));
    auto* about = new QLabel(
        tr("Pairs of students whose work looks shared, the strongest evidence first: names one "
           "of them drew found in the other's answers, and odd wrong answers the two gave "
           "alike. A name many drew, the database's own name or a wrong answer many gave weighs "
           "little. A score of %1 or more is more than chance gives and worth a look. Nothing "
           "here changes a mark.")
            .arg(QString::number(marking::kScoreWorthALook)),
        this);
    about->setWordWrap(true);
    about->setTextFormat(Qt::PlainText);

    pairs_ = new QTreeWidget(this);
    pairs_->setObjectName(QStringLiteral("sharedWorkPairs"));
    pairs_->setAccessibleName(tr("Pairs whose work looks shared"));
    pairs_->setRootIsDecorated(false);
    pairs_->setColumnCount(5);
    pairs_->setHeaderLabels({tr("Students"), tr("Score"), tr("Names drawn by the other"),
                             tr("Wrong answers alike"), tr("Evidence")});
    // The evidence and a long list of names wrap in their cells rather than being cut; the
    // whole evidence is also listed over the answers below.
    pairs_->setWordWrap(true);
    pairs_->setUniformRowHeights(false);
    pairs_->setTextElideMode(Qt::ElideNone);
    pairs_->setItemDelegate(new WrappingDelegate(pairs_));
    // A pair with much evidence is taller than the list: it scrolls by the pixel to be read.
    pairs_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (const marking::SharedPair& pair : results_.sharedWork) {
        const marking::StudentWork& first = results_.work[std::size_t(pair.first)];
        const marking::StudentWork& second = results_.work[std::size_t(pair.second)];
        QStringList names;
        for (const QString& name : pair.foreignNames())
            names << text::visibleControls(marking::writtenName(name));
        auto* item = new QTreeWidgetItem(
            pairs_,
            {tr("%1 and %2")
                 .arg(text::visibleControls(first.name), text::visibleControls(second.name)),
             QString::number(pair.score, 'f', 2), names.join(QLatin1Char(' ')),
             QString::number(pair.sharedWrong.size()),
             text::visibleControls(pair.evidence(results_.work).join(QStringLiteral("; ")))});
        item->setTextAlignment(kScoreColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(kWrongColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(
            kEvidenceColumn,
            text::visibleControls(pair.evidence(results_.work).join(QLatin1Char('\n'))));
    }
    // A word is never cut: a column is at least as wide as its heading and its longest word.
    const int margins =
        2 * (pairs_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pairs_) + 1) + 2;
    const QFontMetrics metrics = pairs_->fontMetrics();
    for (int column = 0; column < kEvidenceColumn; ++column) {
        // Measured on the texts: the tree's own measure would wrap them at the column's width.
        int whole = pairs_->header()->sectionSizeHint(column);
        // Headings do not wrap.
        int longest = whole;
        for (int i = 0; i < pairs_->topLevelItemCount(); ++i) {
            const QString text = pairs_->topLevelItem(i)->text(column);
            whole = std::max(whole, metrics.horizontalAdvance(text) + margins);
            for (const QString& word : text.split(QLatin1Char(' ')))
                longest = std::max(longest, metrics.horizontalAdvance(word) + margins);
        }
        wantedWidths_[std::size_t(column)] = whole;
        wordWidths_[std::size_t(column)] = longest;
    }
    if (results_.sharedWork.empty()) {
        auto* none = new QTreeWidgetItem(pairs_, {tr("No answers look shared.")});
        // Read in the text colour, never chosen.
        none->setFlags(Qt::ItemIsEnabled);
        none->setFirstColumnSpanned(true);
    }
    // Rows take the height their wrapped text needs at the columns' new widths.
    connect(pairs_->header(), &QHeaderView::sectionResized, pairs_, &QTreeView::doItemsLayout);

    answers_ = new QTextBrowser(this);
    answers_->setObjectName(QStringLiteral("sharedWorkAnswers"));
    answers_->setAccessibleName(tr("The two students' answers side by side"));
    answers_->setOpenLinks(false);

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("sharedWorkSplitter"));
    splitter_->addWidget(pairs_);
    splitter_->addWidget(answers_);
    splitter_->setChildrenCollapsible(false);
    // A taller window gives the answers side by side the room, not the list.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(splitter_, 1);

    connect(pairs_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        showPair(item ? pairs_->indexOfTopLevelItem(item) : -1);
    });
    // The strongest pair's answers are in view from the start; with none, there is nothing to
    // set side by side.
    if (!results_.sharedWork.empty()) showPair(0);
    answers_->setVisible(!results_.sharedWork.empty());
}

void SharedWorkView::fitColumns() {
    // The numbers as wide as they are; the students and a copied test's dozens of names up to
    // their shares, wrapped beyond; the evidence the rest.
    const int width = pairs_->viewport()->width();
    const int numbers = wantedWidths_[kScoreColumn] + wantedWidths_[kWrongColumn];
    const int rest = std::max(width - numbers, 0);
    pairs_->setColumnWidth(kScoreColumn, wantedWidths_[kScoreColumn]);
    pairs_->setColumnWidth(kWrongColumn, wantedWidths_[kWrongColumn]);
    for (const auto& [column, share] :
         {std::pair{kStudentsColumn, kStudentsShare}, std::pair{kNamesColumn, kNamesShare}})
        pairs_->setColumnWidth(
            column, std::min(wantedWidths_[std::size_t(column)],
                             std::max(wordWidths_[std::size_t(column)], int(rest * share))));
}

void SharedWorkView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitColumns();
}

void SharedWorkView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (std::exchange(sized_, true)) return;
    fitColumns();
    // The list as high as its rows, up to half the room; the answers the rest.
    pairs_->doItemsLayout();
    const int total = splitter_->height();
    int rows = 0;
    for (int i = 0; i < pairs_->topLevelItemCount(); ++i)
        rows += pairs_->visualItemRect(pairs_->topLevelItem(i)).height();
    const int lines = pairs_->fontMetrics().lineSpacing();
    const int least = pairs_->header()->height() + 3 * lines;
    const int wanted = pairs_->header()->height() + rows + 2 * pairs_->frameWidth() +
                       pairs_->horizontalScrollBar()->sizeHint().height();
    const int list = std::max(least, std::min(wanted, total / 2));
    splitter_->setSizes({list, std::max(total - list, 1)});
}

void SharedWorkView::showPair(int row) {
    if (row < 0 || std::size_t(row) >= results_.sharedWork.size()) {
        answers_->clear();
        return;
    }
    if (pairs_->currentItem() != pairs_->topLevelItem(row))
        pairs_->setCurrentItem(pairs_->topLevelItem(row));
    const marking::SharedPair& pair = results_.sharedWork[std::size_t(row)];
    const marking::StudentWork& first = results_.work[std::size_t(pair.first)];
    const marking::StudentWork& second = results_.work[std::size_t(pair.second)];
    // The names each drew that the other used.
    QSet<QString> drawnByFirst, drawnBySecond;
    for (const marking::ForeignNames& item : pair.foreign)
        for (const QString& name : item.names)
            (item.owner == pair.first ? drawnByFirst : drawnBySecond).insert(name.toUpper());
    QString html =
        QStringLiteral("<p>%1</p>")
            .arg(tr(
                "Names drawn by the other student are shown <b><u>bold and underlined</u></b>."));
    html += QStringLiteral("<ul>");
    for (const QString& sentence : pair.evidence(results_.work))
        html += QStringLiteral("<li>%1</li>").arg(shown(sentence));
    html += QStringLiteral("</ul>");
    html += QStringLiteral(
                "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">"
                "<tr><th width=\"50%\">%1</th><th width=\"50%\">%2</th></tr>")
                .arg(shown(first.name), shown(second.name));
    for (const marking::SharedPair::Answers& answers : pair.answers(results_.work))
        html += QStringLiteral("<tr><td valign=\"top\">%1</td><td valign=\"top\">%2</td></tr>")
                    .arg(answerCell(first, answers.first, drawnBySecond),
                         answerCell(second, answers.second, drawnByFirst));
    html += QStringLiteral("</table>");
    answers_->setHtml(html);
}

}  // namespace bsql::classview
