/*
 * Builds the class report's section on shared work as HTML: a heading and explanation that quotes
 * kScoreWorthALook, then either a line saying nothing looks shared or a table with one row per
 * pair, in the order results.sharedWork holds them. Each row shows both students, the score, the
 * names one drew that the other used, the count of wrong answers alike, and the evidence sentences
 * as a list.
 */
#include "common/text_util.h"
#include "marking/class_report.h"

namespace bsql::marking {

QString sharedWorkHtml(const ClassResults& results) {
    QString html =
        QStringLiteral(
            "<h2>Answers that look shared</h2>\n<p>Pairs of students whose work looks shared, the "
            "strongest evidence first: names one of them drew found in the other's answers, and "
            "odd "
            "wrong answers the two gave alike. A name many drew, or the database's own name, "
            "weighs "
            "little, and so does a wrong answer many gave; right answers do not count. A pair is "
            "listed only with evidence chance seldom gives; a score of %1 or more is more than "
            "chance gives a class without a copy, and is worth a look. The evidence is for the "
            "teacher to look at; it changes no mark.</p>\n")
            .arg(QString::number(kScoreWorthALook));
    // With no pairs the section ends after the explanation, and no empty table is written.
    if (results.sharedWork.empty())
        return html + QStringLiteral("<p>No answers look shared.</p>\n");
    html += QStringLiteral(
        "<table id=\"shared-work\">\n<thead><tr><th scope=\"col\">Students</th><th "
        "scope=\"col\">Score</th><th scope=\"col\">Names drawn by the other</th><th "
        "scope=\"col\">Wrong answers alike</th><th scope=\"col\">Evidence</th></tr></thead>\n"
        "<tbody>\n");
    for (const SharedPair& pair : results.sharedWork) {
        QStringList names;
        // writtenName brackets a name holding a blank before it is escaped, so the name reads as
        // it would in a statement.
        for (const QString& name : pair.foreignNames())
            names << QStringLiteral("<code>%1</code>").arg(nameHtml(writtenName(name)));
        QString evidence;
        for (const QString& sentence : pair.evidence(results.work))
            // A sentence names students and drawn names: shown as the names are.
            evidence +=
                QStringLiteral("<li>%1</li>").arg(htmlEscaped(text::visibleControls(sentence)));
        // pair.first and pair.second index results.work, so sharedWork must come from
        // findSharedWork run on that same vector of students. The score is shown with two
        // decimals. The fifth column counts the shared wrong answers and does not show their
        // weight.
        html += QStringLiteral(
                    "<tr><th scope=\"row\">%1 and %2</th><td class=\"total\">%3</td><td>%4</td>"
                    "<td class=\"total\">%5</td><td><ul>%6</ul></td></tr>\n")
                    .arg(nameHtml(results.work[std::size_t(pair.first)].name),
                         nameHtml(results.work[std::size_t(pair.second)].name),
                         QString::number(pair.score, 'f', 2), names.join(QLatin1Char(' ')),
                         QString::number(pair.sharedWrong.size()), evidence);
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

}  // namespace bsql::marking
