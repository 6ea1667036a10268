/*
 * Exercises reading and writing question files. parseQuestionFile splits text into records, keeps
 * the comment lines, gives each kept record its line number and lists faults as a line and a
 * reason; questionFileText writes records back one per line, with any comments first.
 * readQuestionFile adds the file layer: it decodes UTF-8 and refuses paths it cannot or should not
 * read. The cases are built from one sound SELECT record and one sound INSERT record, and they
 * check that faults, records and line numbers stay in step.
 */
#include "questions/question_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/text_file.h"
#include "questions/question_bank.h"

using namespace bsql;

namespace {

// Nine fields split by "::", led by category 0, points 1, the text and the kind. Cases below alter
// it by position: "7" + mid(1) swaps the category, and "0::x" + mid(4) swaps the points.
const QString kSelect = QStringLiteral(
    "0::1::Fetch the names of the companies!::SELECT::§tblCompany.Name½::FROM::tblCompany::-::-");
const QString kInsert = QStringLiteral(
    "5::2::Register the company Ferris Wheels!::INSERT::tblCompany::Name='Ferris Wheels'::-::-::-");

// Gathers the fault line numbers in the order the parser reported them, so a case can compare them
// as one vector.
std::vector<int> linesOf(const std::vector<QuestionFileFault>& faults) {
    std::vector<int> lines;
    for (const QuestionFileFault& fault : faults) lines.push_back(fault.line);
    return lines;
}

// A file of count copies of the SELECT record, used to reach the 45-record bound.
QString manyRecords(int count) {
    QStringList records;
    for (int i = 0; i < count; ++i) records << kSelect;
    return questionFileText(records);
}

}  // namespace

// Each faulty line is named with its number (every line counted, blank and comment lines
// too) and a reason that says what is wrong; a sound line beside it is still a record.
TEST(QuestionFile, FaultsNameTheirLines) {
    // reasonHolds is a piece of text that the last fault's reason must contain; it is unchecked
    // when empty. records is how many records must be kept.
    struct Case {
        const char* name;
        QString text;
        std::vector<int> faultLines;
        QString reasonHolds;
        int records;
    };
    const std::vector<Case> cases = {
        {"a sound record after a comment and a blank line",
         "# ours\n\n" + kSelect + "\n",
         {},
         "",
         1},
        {"too few fields",
         "# ours\n\n0::1::Text::SELECT::x::FROM::tblCompany::-\n",
         {3},
         "this one has 8",
         0},
        {"too many fields", kSelect + "::-\n", {1}, "this one has 10", 0},
        {"category 7", "7" + kSelect.mid(1), {1}, "from 0 to 6, not \"7\"", 0},
        {"points x", "0::x" + kSelect.mid(4), {1}, "from 1 to 9, not \"x\"", 0},
        {"points 0", "0::0" + kSelect.mid(4), {1}, "from 1 to 9, not \"0\"", 0},
        {"points 100", "0::100" + kSelect.mid(4), {1}, "from 1 to 9, not \"100\"", 0},
        {"an empty text",
         "0::1:: ::SELECT::§tblCompany.Name½::FROM::tblCompany::-::-",
         {1},
         "text is empty",
         0},
        {"an unknown kind",
         "0::1::Text::MERGE::§tblCompany.Name½::FROM::tblCompany::-::-",
         {1},
         "not \"MERGE\"",
         0},
        {"a control character",
         "0::1::Text\x1b[2J::SELECT::§tblCompany.Name½::FROM::tblCompany::-::-",
         {1},
         "control character",
         0},
        {"a fault between two sound records", kSelect + "\n9::1::x\n" + kInsert + "\n", {2}, "", 2},
        {"46 records", manyRecords(46), {46}, "at most 45 questions; this is question 46", 45},
        {"47 records", manyRecords(47), {46, 47}, "this is question 47", 45},
        {"45 records and comments", "#a\n" + manyRecords(45) + "#b\n", {}, "", 45},
        {"CR LF line ends", kSelect + "\r\n" + kInsert + "\r\n", {}, "", 2},
        {"a word processor's quotes and dashes in the text",
         QString::fromUtf16(u"0::1::The \u201cfirm\u201d\u2019s name \u2013 all\u2026::SELECT::"
                            u"\u00a7tblCompany.Name\u00bd::FROM::tblCompany::-::-\n"),
         {},
         "",
         1},
        {"a character Latin-1 has no room for in the text",
         QString::fromUtf16(u"#\n0::1::\u7a0e\u7387::SELECT::\u00a7tblCompany.Name\u00bd::FROM::"
                            u"tblCompany::-::-\n"),
         {2},
         QString::fromUtf16(u"\u7a0e (U+7A0E) at character 7, which an answer file cannot hold"),
         0},
        {"a curly quote in a key",
         QString::fromUtf16(u"0::1::Q::SELECT::\u00a7tblCompany.Name\u00bd::FROM::tblCompany::"
                            u"1a\u00bdName=\u2019A\u2019::-\n"),
         {1},
         "(U+2019)",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionFile file = parseQuestionFile(c.text);
        EXPECT_EQ(linesOf(file.faults), c.faultLines);
        if (!c.reasonHolds.isEmpty()) {
            ASSERT_FALSE(file.faults.empty());
            // Only the last fault is checked, which in the 47-record case is the one naming
            // question 47.
            EXPECT_TRUE(file.faults.back().reason.contains(c.reasonHolds))
                << file.faults.back().reason.toStdString();
        }
        EXPECT_EQ(file.records.size(), c.records);
        // Each kept record has exactly one line number, so the two lists always have the same
        // length.
        EXPECT_EQ(file.lines.size(), std::size_t(c.records));
    }
}

// A question's text pasted from a word processor is read in the plain forms an answer file can
// hold; the rest of the record and a text already Latin-1 are read as they stand.
TEST(QuestionFile, AWordProcessorsTextIsReadInPlainForms) {
    // Curly quotes become straight ones, the dash becomes "-" and the ellipsis becomes "...". The
    // é, the guillemets and the no-break space, which Latin-1 holds, pass through unchanged.
    const QuestionFile file = parseQuestionFile(QString::fromUtf16(
        u"0::1::The \u201cfirm\u201d\u2019s name \u2013 all\u2026::SELECT::\u00a7tblCompany.Name"
        u"\u00bd::FROM::tblCompany::-::-\n"
        u"0::1::Caf\u00e9 "
        u"\u00ab\u00a0\u00bb::SELECT::\u00a7tblCompany.Name\u00bd::FROM::tblCompany::-::-\n"));
    ASSERT_EQ(file.records.size(), 2);
    EXPECT_EQ(file.records[0],
              QString::fromUtf16(u"0::1::The \"firm\"'s name - all...::SELECT::"
                                 u"\u00a7tblCompany.Name\u00bd::FROM::tblCompany::-::-"));
    EXPECT_EQ(recordFields(file.records[1]).value(2),
              QString::fromUtf16(u"Caf\u00e9 \u00ab\u00a0\u00bb"));
}

TEST(QuestionFile, RecordsKeepTheirLinesInFileOrder) {
    const QuestionFile file = parseQuestionFile("# school\n" + kInsert + "\n\n" + kSelect);
    EXPECT_TRUE(file.faults.empty());
    EXPECT_EQ(file.records, (QStringList{kInsert, kSelect}));
    EXPECT_EQ(file.lines, (std::vector<int>{2, 4}));
}

// A teacher's notes survive a file written again from what was read.
TEST(QuestionFile, CommentLinesAreKeptAndWrittenFirst) {
    const QuestionFile file =
        parseQuestionFile("# year 2\n" + kInsert + "\n\n  # joins\n" + kSelect + "\n");
    EXPECT_EQ(file.comments, (QStringList{"# year 2", "  # joins"}));
    // Comments come out first, in order and with their leading blanks, and the blank line is not
    // written back. Reading the result gives the same records and comments.
    const QString again = questionFileText(file.records, file.comments);
    EXPECT_EQ(again, "# year 2\n  # joins\n" + kInsert + "\n" + kSelect + "\n");
    const QuestionFile back = parseQuestionFile(again);
    EXPECT_EQ(back.records, file.records);
    EXPECT_EQ(back.comments, file.comments);
}

TEST(QuestionFile, EveryRecordOfTheBankHasTheFormat) {
    QStringList records;
    for (const QString& record : bankRecords()) records << record;
    // Only the first 45 bank records fit in one file. Every record is also checked on its own with
    // recordFormatFaults, whose list is empty for a sound record.
    const QuestionFile file = parseQuestionFile(questionFileText(records.mid(0, 45)));
    EXPECT_TRUE(file.faults.empty());
    for (const QString& record : bankRecords())
        EXPECT_TRUE(recordFormatFaults(record).isEmpty()) << record.toStdString();
}

TEST(QuestionFile, TextIsOneRecordALineEndedByLineFeed) {
    EXPECT_EQ(questionFileText({kSelect, kInsert}), kSelect + "\n" + kInsert + "\n");
    // No records give an empty text, not a lone line feed.
    EXPECT_EQ(questionFileText({}), QString());
    const QuestionFile back = parseQuestionFile(questionFileText({kSelect, kInsert}));
    EXPECT_EQ(back.records, (QStringList{kSelect, kInsert}));
}

TEST(QuestionFile, ReadsUtf8AndNamesTheLineOfBytesThatAreNot) {
    QTemporaryDir dir;
    const QString path = dir.filePath("questions.txt");
    QByteArray bytes = "\xEF\xBB\xBF# Fragen f\xC3\xBCr die Klasse\n" + kSelect.toUtf8() +
                       "\n0::1::Caf\xE9 names::SELECT::x::FROM::tblCompany::-::-\n" +
                       kInsert.toUtf8() + "\r\n";
    ASSERT_TRUE(textfile::writeWhole(path, bytes));
    QString error;
    const auto file = readQuestionFile(path, &error);
    // A line that is not UTF-8 does not fail the read. It becomes a fault, and the lines around it
    // are still records.
    ASSERT_TRUE(file) << error.toStdString();
    ASSERT_EQ(file->faults.size(), 1u);
    EXPECT_EQ(file->faults[0].line, 3);
    EXPECT_TRUE(file->faults[0].reason.contains("UTF-8"));
    EXPECT_EQ(file->records, (QStringList{kSelect, kInsert}));
    EXPECT_EQ(file->lines, (std::vector<int>{2, 4}));
}

TEST(QuestionFile, ReadingRefusesWhatIsNoFileWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    // Opening a named pipe for reading blocks until a writer appears, so this case passes only if
    // the reader refuses the path before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.filePath("large.txt");
    // One byte past kMaxQuestionFileBytes, the smallest size that must be refused.
    ASSERT_TRUE(textfile::writeWhole(large, QByteArray(kMaxQuestionFileBytes + 1, '#')));
    struct Case {
        const char* name;
        QString path;
        QString why;
    };
    const std::vector<Case> cases = {
        {"a named pipe", fifo, "named pipe"},
        {"a folder", dir.path(), "folder"},
        {"a missing file", dir.filePath("none.txt"), "No such file"},
        {"a file past the bound", large, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // Each refusal gives an empty result and an error message that names the cause.
        EXPECT_FALSE(readQuestionFile(c.path, &error));
        EXPECT_TRUE(error.contains(c.why)) << error.toStdString();
    }
}
