#include "shared_work_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QSet>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/text_util.h"
#include "marking/shared_work.h"
#include "questions/question_bank.h"

namespace bsql::classview {

namespace {

constexpr int kNamesColumnWidth = 280;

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
           "little; a low score is most likely chance. Nothing here changes a mark."),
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
    pairs_->setWordWrap(false);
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
    for (int column = 0; column < kEvidenceColumn; ++column) pairs_->resizeColumnToContents(column);
    // A copied test can use dozens of names; the evidence stays in sight (the whole list is in
    // the cell's tool tip and below).
    pairs_->setColumnWidth(kNamesColumn,
                           std::min(pairs_->columnWidth(kNamesColumn), kNamesColumnWidth));
    if (results_.sharedWork.empty()) {
        auto* none = new QTreeWidgetItem(pairs_, {tr("No answers look shared.")});
        none->setFlags(Qt::NoItemFlags);
    }

    answers_ = new QTextBrowser(this);
    answers_->setObjectName(QStringLiteral("sharedWorkAnswers"));
    answers_->setAccessibleName(tr("The two students' answers side by side"));
    answers_->setOpenLinks(false);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(pairs_);
    splitter->addWidget(answers_);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(splitter, 1);

    connect(pairs_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        showPair(item ? pairs_->indexOfTopLevelItem(item) : -1);
    });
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
