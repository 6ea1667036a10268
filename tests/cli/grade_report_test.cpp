#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "common/text_file.h"
#include "made_answer_files.h"
#include "test_support.h"

using namespace bsql;
using bsql::testing::answerFixtures;
using bsql::testing::copyAnswerFixture;
using bsql::testing::makeAnswerFile;

namespace {

const QString kCli = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli");
const QString kHostile = QStringLiteral("<script>document.title='run'</script>");

using bsql::testing::ProcessRun;

ProcessRun run(const QString& program, const QStringList& args, int timeoutMs = 120000) {
    return bsql::testing::runIsolated(program, args, timeoutMs);
}

// A class folder: the fixtures, a made file with a hostile answer, and a damaged file.
QStringList gradeArgs(const QStringList& options, const QStringList& files) {
    return QStringList{QStringLiteral("grade"), QStringLiteral("--master"),
                       bsql::testing::masterPath(), QStringLiteral("--time-limit"),
                       QStringLiteral("0")} +
           options + files;
}

QStringList classFiles(const QTemporaryDir& dir) {
    QStringList files;
    for (const auto& fixture : answerFixtures())
        files << copyAnswerFixture(fixture.name, dir.filePath(fixture.name + ".txt"));
    files << makeAnswerFile(dir.filePath("Hacker_Hal.txt"), 5, {}, {{0, kHostile}}).path;
    const QString damaged = dir.filePath("Broken_Bo.txt");
    QFile file(damaged);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an answer file\r\n");
    file.close();
    return files << damaged;
}

}  // namespace

// grade --report writes the page beside what it always did: the summary is unchanged, the
// damaged file is reported and the exit status says so, and the page holds every student.
TEST(GradeReport, WritesThePageBesideTheSummary) {
    QTemporaryDir dir;
    const QStringList files = classFiles(dir);
    const QString report = dir.filePath("class.html");
    const ProcessRun plain = run(kCli, gradeArgs({}, files));
    const ProcessRun withReport = run(kCli, gradeArgs({QStringLiteral("--report"), report}, files));
    EXPECT_EQ(withReport.out, plain.out);
    EXPECT_EQ(withReport.exitCode, 1);
    EXPECT_EQ(plain.exitCode, 1);
    QFile page(report);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(page.readAll());
    for (const auto& fixture : answerFixtures()) EXPECT_TRUE(html.contains(fixture.name));
    EXPECT_TRUE(html.contains(QStringLiteral("Broken_Bo.txt")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;")));
}

// What a student wrote is shown as written: a name that turns its text around is isolated with
// its mark visible, and a wrong answer without FROM is the statement, not "(empty)".
TEST(GradeReport, ShowsNamesAndAnswersAsWritten) {
    QTemporaryDir dir;
    const QString turned = dir.filePath(QString::fromUtf16(u"Ann\u202Egnp.exe.txt"));
    const auto order = bsql::testing::firstVariantOrder();
    bsql::testing::writeHandMadeAnswerFile(turned, order, 3, 5,
                                           {{1, order[0], QStringLiteral("SELECT 'hello'")}});
    const QString report = dir.filePath("class.html");
    const ProcessRun r = run(kCli, gradeArgs({QStringLiteral("--report"), report}, {turned}));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile page(report);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromLatin1(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<bdi>Ann\\u202Egnp.exe</bdi>")));
    EXPECT_FALSE(html.contains(QStringLiteral("&#8238;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<code>SELECT &#39;hello&#39;</code>")));
    EXPECT_FALSE(html.contains(QStringLiteral("(empty)")));
}

// The report may not replace an answer file it reports on.
TEST(GradeReport, RefusesToWriteOverAnInputFile) {
    QTemporaryDir dir;
    const QString file =
        copyAnswerFixture(QStringLiteral("Lund_Eva"), dir.filePath("Lund_Eva.txt"));
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const ProcessRun refused = run(kCli, gradeArgs({QStringLiteral("--report"), file}, {file}));
    EXPECT_EQ(refused.exitCode, 2);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

// The page as a browser shows it: the table with a row per student, the three charts drawn with
// their bars, the hostile answer as text (no script ran: the title is the page's own).
TEST(GradeReport, ShowsInABrowser) {
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/setup adds it)";
    QTemporaryDir dir;
    const QStringList files = classFiles(dir);
    const QString report = dir.filePath("class.html");
    run(kCli, gradeArgs({QStringLiteral("--report"), report}, files));
    ASSERT_TRUE(QFile::exists(report));
    const ProcessRun shown =
        run(chromium,
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
             QStringLiteral("--user-data-dir=") + dir.filePath("profile"),
             QStringLiteral("--dump-dom"), QUrl::fromLocalFile(report).toString()},
            90000);
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QString dom = QString::fromUtf8(shown.out);
    ASSERT_TRUE(dom.contains(QStringLiteral("<table id=\"students\">")))
        << dom.left(400).toStdString();
    const QString body =
        dom.section(QStringLiteral("<tbody>"), 1).section(QStringLiteral("</tbody>"), 0, 0);
    EXPECT_EQ(body.count(QStringLiteral("<tr>")), 5) << "the four fixtures and the made file";
    EXPECT_EQ(dom.count(QStringLiteral("<svg ")), 3);
    EXPECT_EQ(
        dom.count(QStringLiteral("class=\"bar\"")), 14 + 10 + [&] {
            // One bar per bank question asked, as the page lists them.
            static const QRegularExpression kQuestionBar(QStringLiteral("<title>Slot \\d+, "));
            return int(dom.count(kQuestionBar));
        }());
    EXPECT_TRUE(dom.contains(QStringLiteral("<title>Class results</title>")));
    EXPECT_TRUE(dom.contains(QStringLiteral("&lt;script&gt;document.title=")));
}

// Under a limit on the size of a file (ulimit -f), a report that would pass it is refused with
// the reason; the program is not ended by the signal, and the summary is still printed.
TEST(GradeReport, AReportPastTheFileSizeLimitIsReported) {
    QTemporaryDir dir;
    const QStringList files = classFiles(dir);
    const QString report = dir.filePath("class.html");
    // 8 blocks of 512 bytes: the page is larger.
    const ProcessRun r = run(
        QStringLiteral("/bin/sh"),
        QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -f 8; exec \"$0\" \"$@\""), kCli} +
            gradeArgs({QStringLiteral("--report"), report}, files));
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("as large as this system lets it grow")) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("file,scored,possible\n")) << r.out.toStdString();
}
