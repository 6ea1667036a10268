#include "marking/class_report.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace bsql::marking {
namespace {

// A class whose files and answers hold markup, a Latin-1 letter and a control character.
ClassResults hostileClass() {
    QStringList files = {QStringLiteral("/class/<b>Bold_Eve.txt"),
                         QStringLiteral("/class/Åberg_Öla.txt"),
                         QStringLiteral("/class/x\"><img src=x onerror=alert(1)>.txt")};
    std::vector<FileGrade> grades(3);
    for (std::size_t i = 0; i < 2; ++i) {
        grades[i].grade = Grade{};
        grades[i].grade->scored = 1;
        grades[i].grade->possible = 3;
        grades[i].grade->positions = {
            {3, true, 1, 1, true, QStringLiteral("SELECT * FROM tblTaxArea")},
            {20, true, 2, 0, false,
             QStringLiteral("<script>alert('x')</script> & SELECT '\x01' FROM tblÖ")},
        };
    }
    grades[2].error = QStringLiteral("not an answer file: <iframe src=//evil>");
    return classResults(files, grades);
}

}  // namespace

// Nothing a student or a file name brings can become markup, a script or a fetch: the page
// holds only our own tags, and the texts as text.
TEST(ClassReport, EscapesEveryTextFromAFile) {
    const QString html =
        classReportHtml(hostileClass(), QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
    const QString lower = html.toLower();
    for (const char* tag : {"<script", "<img", "<iframe", "<b>"})
        EXPECT_FALSE(lower.contains(QLatin1String(tag))) << tag;
    // Every "<" left opens one of our own tags, and none of them has an attribute that fetches
    // or runs something.
    static const QRegularExpression kActive(QStringLiteral(R"(<[^>]*\b(src|href|on\w+)\s*=)"),
                                            QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(html.contains(kActive));
    EXPECT_TRUE(
        html.contains(QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; ")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Bold_Eve")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;iframe src=//evil&gt;")));
    // Letters beyond ASCII are references, and a control character the replacement character.
    EXPECT_TRUE(html.contains(QStringLiteral("&#197;berg_&#214;la")));
    EXPECT_TRUE(html.contains(QStringLiteral("SELECT &#39;&#xFFFD;&#39; FROM tbl&#214;")));
    for (QChar c : html)
        ASSERT_TRUE(c.unicode() < 0x7f && (c.unicode() >= 0x20 || c == u'\n' || c == u'\t'))
            << "character " << int(c.unicode());
}

// A name from the file system is isolated, so it cannot turn the text beside it around, and its
// direction marks and control characters are shown; a date no year has stands beside the mark.
TEST(ClassReport, NamesAreIsolatedWithTheirMarksShown) {
    const QStringList files = {QString::fromUtf16(u"/class/Ann\u202Egnp.exe.txt"),
                               QStringLiteral("/class/Berg_Anna.txt"),
                               QString::fromUtf16(u"/class/\u2067evil\x1b[2J.txt")};
    std::vector<FileGrade> grades(3);
    for (std::size_t i = 0; i < 2; ++i) {
        grades[i].grade = Grade{};
        grades[i].grade->scored = 29;
        grades[i].grade->possible = 29;
    }
    grades[0].grade->impossibleDate = QStringLiteral("31 February");
    grades[0].grade->incomplete = true;
    grades[2].error = QString::fromUtf16(u"cannot be read: \u202Eno\x07");
    const QString html =
        classReportHtml(classResults(files, grades), QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
    const std::vector<QString> expected = {
        QStringLiteral("<th scope=\"row\"><bdi>Ann\\u202Egnp.exe</bdi> (incomplete) (the test "
                       "code&#39;s date, 31 February, does not exist)</th>"),
        QStringLiteral("<th scope=\"row\"><bdi>Berg_Anna</bdi></th>"),
        QStringLiteral("<li><code><bdi>/class/\\u2067evil\\x1b[2J.txt</bdi></code>: cannot be "
                       "read: \\u202Eno\\x07</li>"),
    };
    for (const QString& part : expected) EXPECT_TRUE(html.contains(part)) << part.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("&#8238;")));
    EXPECT_FALSE(html.contains(QStringLiteral("&#8295;")));
}

// What the page holds: the date and count, a row per student with empty cells for no answer,
// the files not marked, three charts of the right number of bars, and the wrong answers.
TEST(ClassReport, HoldsTheTableTheChartsAndTheWrongAnswers) {
    const QString html =
        classReportHtml(hostileClass(), QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
    EXPECT_TRUE(
        html.contains(QStringLiteral("Marked on 2026-12-13 10:05. 3 files, 2 marked, 1 "
                                     "could not be read.")));
    const QString table =
        html.section(QStringLiteral("<tbody>"), 1).section(QStringLiteral("</tbody>"), 0, 0);
    EXPECT_EQ(table.count(QStringLiteral("<tr>")), 2);
    EXPECT_EQ(table.count(QStringLiteral("<td class=\"points\"></td>")), 2 * 12);
    EXPECT_EQ(table.count(QStringLiteral("1 of 3")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("<ul id=\"unreadable\">")));
    EXPECT_EQ(html.count(QStringLiteral("<svg ")), 3);
    auto bars = [&](const QString& id) {
        return html.section(QStringLiteral("<figure id=\"%1\">").arg(id), 1)
            .section(QStringLiteral("</figure>"), 0, 0)
            .count(QStringLiteral("class=\"bar\""));
    };
    EXPECT_EQ(bars(QStringLiteral("chart-positions")), 14);
    EXPECT_EQ(bars(QStringLiteral("chart-questions")), 2);
    EXPECT_EQ(bars(QStringLiteral("chart-totals")), kHistogramBands);
    EXPECT_TRUE(html.contains(QStringLiteral("<li>2&#215; <code>")));
    // Nothing that would be fetched: no link, no source, no url() in the style.
    static const QRegularExpression kFetch(QStringLiteral(R"(<[^>]*\b(src|href)\s*=|url\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(html.contains(kFetch));
}

}  // namespace bsql::marking
