/*
 * Builds one self-contained HTML page for a marked class from ClassResults: a student table, the
 * files not marked, three SVG bar charts, the most frequent wrong answers per bank question and
 * the section sharedWorkHtml adds. Text taken from results goes through htmlEscaped or nameHtml
 * before it enters markup, while ids, captions and bar fields are inserted as given. The style
 * sheet is embedded, and the page's content security policy allows only inline style and data
 * images.
 */
#include "marking/class_report.h"

#include <QLocale>
#include <algorithm>

#include "answerlog/answer_log.h"
#include "common/text_util.h"

namespace bsql::marking {

using answerlog::kTestQuestions;

namespace {

// The print rules keep charts, question sections and table rows whole across pages and force the
// cell and bar colours to be printed.
const QString kStyle = QStringLiteral(R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 11pt; color: #1a1a1a;
       margin: 2em auto; max-width: 62em; padding: 0 1em; }
h1 { font-size: 1.6em; margin-bottom: 0.2em; }
h2 { font-size: 1.25em; margin-top: 1.6em; border-bottom: 1px solid #999; }
h3 { font-size: 1em; margin-bottom: 0.3em; }
p.made { color: #444; margin-top: 0; }
table { border-collapse: collapse; font-size: 0.92em; }
th, td { border: 1px solid #999; padding: 0.2em 0.45em; }
th { background: #e8e8e8; }
td.points, td.total, td.percent { text-align: right; }
td.wrong { background: #f6dcdc; }
td.right { background: #dcefdc; }
tr.share td { font-style: italic; background: #f4f4f4; text-align: right; }
code { font-family: "DejaVu Sans Mono", monospace; font-size: 0.92em; white-space: pre-wrap;
       word-break: break-all; }
ol.answers li { margin-bottom: 0.25em; }
figure { margin: 1em 0; }
figcaption { font-weight: bold; margin-bottom: 0.3em; }
svg text { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 11px; fill: #1a1a1a; }
svg.chart { max-width: 100%; height: auto; }
svg .bar { fill: #3b6ea5; }
svg text.value { font-size: 9px; }
svg .axis { stroke: #555; stroke-width: 1; }
svg .grid { stroke: #ccc; stroke-width: 1; }
@media print {
  body { margin: 0; max-width: none; font-size: 9.5pt; }
  h2 { break-after: avoid; }
  figure, section.question, tr { break-inside: avoid; }
  th, td.wrong, td.right, tr.share td, svg .bar { print-color-adjust: exact;
       -webkit-print-color-adjust: exact; }
}
)");

QString number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// Rounds half up to a whole per cent joined by a non-breaking space: a share of 0.625 gives 62.5 +
// 0.5, truncated to "63 %".
QString percentText(double share) {
    return QString::number(int(share * 100.0 + 0.5)) + QStringLiteral("&#160;%");
}

// A bar chart: one bar per value, values from 0 to top, each bar labelled below and titled
// (shown when the pointer rests on it).
struct Bar {
    // label, title and valueText arrive already escaped, because barChart puts them into the
    // markup as they are.
    QString label;  // escaped
    QString title;  // escaped
    double value = 0;
    QString valueText;  // escaped
};

QString barChart(const QString& id, const QString& caption, const std::vector<Bar>& bars,
                 double top, const QString& axisText) {
    // With 14 bars each bar is 30 wide with gaps of 10, so the width is 44 + 10 + 14 * 40 + 10 =
    // 624 and the height 12 + 180 + 40 = 232; more than 20 bars use 18 and 6 to stay narrower.
    const int left = 44, right = 10, topMargin = 12, plot = 180, bottom = 40;
    const int barWidth = bars.size() > 20 ? 18 : 30;
    const int gap = bars.size() > 20 ? 6 : 10;
    const int width = left + right + int(bars.size()) * (barWidth + gap) + gap;
    const int height = topMargin + plot + bottom;
    QString svg;
    svg += QStringLiteral("<figure id=\"%1\"><figcaption>%2</figcaption>\n").arg(id, caption);
    svg += QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"%1\" "
               "height=\"%2\" viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3\">\n")
               .arg(width)
               .arg(height)
               .arg(caption);
    // Grid lines at quarters of the top value.
    for (int q = 0; q <= 4; ++q) {
        // SVG y grows downwards, so q = 0 lies on the baseline at 192 and q = 4 at the top margin,
        // 12.
        const double y = topMargin + plot - plot * q / 4.0;
        svg += QStringLiteral("<line class=\"grid\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\"/>")
                   .arg(left)
                   .arg(number(y, 1))
                   .arg(width - right);
        const double tick = top * q / 4.0;
        // A top of 1 or less is read as a share and labelled in per cent; otherwise whole ticks
        // print as integers and others with one decimal, so a top of 6 gives 0, 1.5, 3, 4.5 and 6.
        const QString tickText =
            top <= 1.0 ? percentText(tick)
                       : (tick == int(tick) ? QString::number(int(tick)) : number(tick, 1));
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\">%3</text>\n")
                   .arg(left - 4)
                   .arg(number(y + 4, 1))
                   .arg(tickText);
    }
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        // The bar is scaled to the plot and clamped to it, so a value above top stops at the top
        // edge; a top of 0 or less draws every bar flat. A value of 0.5 with top 1 is 90 high, its
        // rect starting at y = 102.
        const double h = top > 0 ? plot * std::clamp(bar.value / top, 0.0, 1.0) : 0.0;
        // Bar i starts after the left margin and one gap, then a bar and a gap for each bar before
        // it.
        const int x = left + gap + int(i) * (barWidth + gap);
        svg += QStringLiteral(
                   "<g><title>%1</title><rect class=\"bar\" x=\"%2\" y=\"%3\" "
                   "width=\"%4\" height=\"%5\"/>")
                   .arg(bar.title)
                   .arg(x)
                   .arg(number(topMargin + plot - h, 1))
                   .arg(barWidth)
                   .arg(number(h, 1));
        // The value sits 3 above the top of its bar, centred over it.
        svg += QStringLiteral(
                   "<text class=\"value\" x=\"%1\" y=\"%2\" "
                   "text-anchor=\"middle\">%3</text>")
                   .arg(number(x + barWidth / 2.0, 1))
                   .arg(number(topMargin + plot - h - 3, 1))
                   .arg(bar.valueText);
        // The label sits 14 below the axis, inside the same group as the bar so they share the
        // title.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text></g>\n")
                   .arg(number(x + barWidth / 2.0, 1))
                   .arg(topMargin + plot + 14)
                   .arg(bar.label);
    }
    svg += QStringLiteral("<line class=\"axis\" x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\"/>\n")
               .arg(left)
               .arg(topMargin + plot)
               .arg(width - right);
    // The axis caption is centred under the plot area, not under the whole width.
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\">%3</text>\n")
               .arg(number(left + (width - left - right) / 2.0, 1))
               .arg(height - 6)
               .arg(axisText);
    svg += QStringLiteral("</svg></figure>\n");
    return svg;
}

// What is said beside a student's mark: an answer file cut short, a date no year has.
QString remarks(const StudentResult& student) {
    // The fixed text already carries its apostrophe as an entity; only the date from the file is
    // escaped.
    QString text;
    if (student.incomplete) text += QStringLiteral(" (incomplete)");
    if (!student.impossibleDate.isEmpty())
        text += QStringLiteral(" (the test code&#39;s date, %1, does not exist)")
                    .arg(htmlEscaped(student.impossibleDate));
    return text;
}

QString studentTable(const ClassResults& results) {
    QString html =
        QStringLiteral("<table id=\"students\">\n<thead><tr><th scope=\"col\">Student</th>");
    // A column per position: 14, or more when the school's questions were asked too.
    const int positions = std::max(int(results.positions.size()), kTestQuestions);
    for (int p = 1; p <= positions; ++p) html += QStringLiteral("<th scope=\"col\">%1</th>").arg(p);
    html += QStringLiteral(
        "<th scope=\"col\">Total</th><th scope=\"col\">%</th></tr></thead>\n<tbody>\n");
    for (const StudentResult& student : results.students) {
        html += QStringLiteral("<tr><th scope=\"row\">%1%2</th>")
                    .arg(nameHtml(student.name), remarks(student));
        for (int p = 0; p < positions; ++p) {
            // An absent entry means no answer and gets an empty cell; 0 points is marked wrong and
            // any positive number right.
            const std::optional<int> points = std::size_t(p) < student.points.size()
                                                  ? student.points[std::size_t(p)]
                                                  : std::nullopt;
            if (!points) {
                html += QStringLiteral("<td class=\"points\"></td>");
                continue;
            }
            html += QStringLiteral("<td class=\"points %1\">%2</td>")
                        .arg(*points > 0 ? QStringLiteral("right") : QStringLiteral("wrong"))
                        .arg(*points);
        }
        html +=
            QStringLiteral("<td class=\"total\">%1 of %2</td><td class=\"percent\">%3</td></tr>\n")
                .arg(student.scored)
                .arg(student.possible)
                .arg(number(student.percent(), 0));
    }
    // The footer's first cell sits under the student names; one share follows for each entry of
    // results.positions.
    html += QStringLiteral("</tbody>\n<tfoot><tr class=\"share\"><td>Right</td>");
    for (const QuestionShare& share : results.positions)
        html += QStringLiteral("<td>%1</td>").arg(percentText(share.share()));
    html += QStringLiteral("<td></td><td></td></tr></tfoot>\n</table>\n");
    return html;
}

}  // namespace

// Control characters are made visible before escaping, and bdi isolates the name's writing
// direction from the text around it.
QString nameHtml(const QString& name) {
    return QStringLiteral("<bdi>") + htmlEscaped(text::visibleControls(name)) +
           QStringLiteral("</bdi>");
}

// Works on code points, so a character outside the basic plane becomes one reference. The five
// markup characters become entities; tab and newline pass; other controls below 0x20, 0x7f to
// 0x9f, surrogate values and anything above 0x10ffff become the replacement character; every other
// code point from 0xa0 up becomes a decimal reference, "é" giving "&#233;", so the result is plain
// ASCII.
QString htmlEscaped(const QString& text) {
    QString out;
    // Reserves a quarter more than the input as room for entities.
    out.reserve(text.size() + text.size() / 4);
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
            case U'&':
                out += QStringLiteral("&amp;");
                continue;
            case U'<':
                out += QStringLiteral("&lt;");
                continue;
            case U'>':
                out += QStringLiteral("&gt;");
                continue;
            case U'"':
                out += QStringLiteral("&quot;");
                continue;
            case U'\'':
                out += QStringLiteral("&#39;");
                continue;
            default:
                break;
        }
        if (c == U'\t' || c == U'\n') {
            out += QChar(char16_t(c));
        } else if (c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0xd800 && c < 0xe000) ||
                   c > 0x10ffff) {
            out += QStringLiteral("&#xFFFD;");
        } else if (c >= 0x7f) {
            out += QStringLiteral("&#%1;").arg(quint32(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

QString classReportHtml(const ClassResults& results, const QDateTime& made) {
    QString html;
    html += QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'; img-src data:\">\n"
        "<title>Class results</title>\n<style>");
    html += kStyle;
    html += QStringLiteral("</style>\n</head>\n<body>\n<h1>Class results</h1>\n");
    const int marked = int(results.students.size());
    // Files counts every file given, marked the students that have a row, so the two differ when
    // files could not be read.
    html += QStringLiteral("<p class=\"made\">Marked on %1. %2 %3, %4 marked")
                .arg(made.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                .arg(results.files)
                .arg(results.files == 1 ? QStringLiteral("file") : QStringLiteral("files"))
                .arg(marked);
    if (!results.unreadable.empty())
        html += QStringLiteral(", %1 could not be read").arg(results.unreadable.size());
    html += QStringLiteral(".</p>\n");

    html += QStringLiteral(
        "<h2>Students</h2>\n<p>Points per question of the test; an empty "
        "cell: no answer.</p>\n");
    html += studentTable(results);

    if (!results.unreadable.empty()) {
        html += QStringLiteral("<h2>Files not marked</h2>\n<ul id=\"unreadable\">\n");
        for (const UnreadableFile& file : results.unreadable)
            html += QStringLiteral("<li><code>%1</code>: %2</li>\n")
                        .arg(nameHtml(file.file), htmlEscaped(text::visibleControls(file.reason)));
        html += QStringLiteral("</ul>\n");
    }

    html += QStringLiteral("<h2>How the class did</h2>\n");
    // Positions are numbered from 1 and the value text is the whole per cent without a sign; a top
    // of 1.0 makes the ticks per cent.
    std::vector<Bar> positionBars;
    for (const QuestionShare& share : results.positions)
        positionBars.push_back({QString::number(share.position + 1),
                                QStringLiteral("Question %1: %2 of %3 right")
                                    .arg(share.position + 1)
                                    .arg(share.right)
                                    .arg(share.asked),
                                share.share(), QString::number(int(share.share() * 100.0 + 0.5))});
    html += barChart(QStringLiteral("chart-positions"),
                     QStringLiteral("Students right, per question of the test"), positionBars, 1.0,
                     QStringLiteral("Question of the test"));
    std::vector<Bar> questionBars;
    // The whole title is escaped because the question text comes from the bank, while the label is
    // only the slot number.
    for (const QuestionShare& share : results.questions)
        questionBars.push_back(
            {QString::number(share.bankIndex),
             htmlEscaped(QStringLiteral("Slot %1, %2: %3 of %4 right")
                             .arg(QString::number(share.bankIndex), share.question,
                                  QString::number(share.right), QString::number(share.asked))),
             share.share(), QString::number(int(share.share() * 100.0 + 0.5))});
    html += barChart(QStringLiteral("chart-questions"),
                     QStringLiteral("Students right, per bank question"), questionBars, 1.0,
                     QStringLiteral("Bank question (slot)"));
    std::vector<Bar> bands;
    // Starting at 1 keeps the scale above zero when no student is in any band.
    int most = 1;
    for (int count : results.histogram) most = std::max(most, count);
    for (int b = 0; b < kHistogramBands; ++b) {
        const int count = results.histogram[std::size_t(b)];
        const PercentRange percents = histogramBandRange(b);
        const QString range = QStringLiteral("%1-%2").arg(percents.from).arg(percents.to);
        bands.push_back(
            {range,
             QStringLiteral("%1&#160;%: %2 %3")
                 .arg(range)
                 .arg(count)
                 .arg(count == 1 ? QStringLiteral("student") : QStringLiteral("students")),
             double(count), QString::number(count)});
    }
    // The scale goes up in whole students.
    const double top = most <= 4 ? 4.0 : double((most + 3) / 4 * 4);
    html += barChart(QStringLiteral("chart-totals"), QStringLiteral("Totals of the class"), bands,
                     top, QStringLiteral("Total, per cent of the points (number of students)"));

    html += QStringLiteral(
        "<h2>Wrong answers given most often</h2>\n<p>Per bank question, as "
        "run, in the database's own names (every student drew other "
        "names).</p>\n<div id=\"wrong-answers\">\n");
    if (results.wrongAnswers.empty()) html += QStringLiteral("<p>No wrong answers.</p>\n");
    for (const WrongAnswers& question : results.wrongAnswers) {
        html +=
            QStringLiteral(
                "<section class=\"question\"><h3>Slot %1: %2</h3>\n<p>%3 wrong "
                "%4.</p>\n<ol class=\"answers\">\n")
                .arg(QString::number(question.bankIndex), htmlEscaped(question.question),
                     QString::number(question.wrong),
                     question.wrong == 1 ? QStringLiteral("answer") : QStringLiteral("answers"));
        for (const WrongAnswer& answer : question.answers)
            html += QStringLiteral("<li>%1&#215; <code>%2</code></li>\n")
                        .arg(QString::number(answer.count), answer.executed.isEmpty()
                                                                ? QStringLiteral("(empty)")
                                                                : htmlEscaped(answer.executed));
        html += QStringLiteral("</ol></section>\n");
    }
    html += QStringLiteral("</div>\n");
    html += sharedWorkHtml(results);
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

}  // namespace bsql::marking
