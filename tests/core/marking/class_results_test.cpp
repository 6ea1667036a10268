#include "marking/class_results.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "hostile_files.h"
#include "made_answer_files.h"
#include "test_support.h"

namespace bsql::marking {
namespace {

using answerlog::kAnswerLogFileName;
using answerlog::kTestQuestions;
using answerlog::readAnswerFile;
using bsql::testing::answerFixtures;
using bsql::testing::copyAnswerFixture;
using bsql::testing::fixtureLog;
using bsql::testing::makeAnswerFile;

QByteArray master() {
    QString why;
    const auto image = readMasterImage(bsql::testing::masterPath(), &why);
    EXPECT_TRUE(image) << why.toStdString();
    return image.value_or(QByteArray());
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

}  // namespace

// A folder as a class leaves it: good files (the Latin-1 fixtures among them), a damaged one,
// an empty one, one cut off inside a question, and the program's own log. Every file is marked
// as grade marks it, the two that cannot be read are listed with their reason, and the points
// per position add up to the total.
// A file's name in the summary is text to a spreadsheet and to a terminal: a leading formula
// character is neutralised, control characters and direction marks are shown, and a comma or a
// quote is quoted.
TEST(GradeCsv, NamesAreWrittenAsTextThatRunsNothing) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"class/Berg_Anna.txt", "class/Berg_Anna.txt,21,29\n"},
        {"=HYPERLINK(\"http://x\").txt", "\"'=HYPERLINK(\"\"http://x\"\").txt\",21,29\n"},
        {"+1.txt", "'+1.txt,21,29\n"},
        {"-2.txt", "'-2.txt,21,29\n"},
        {"@sum.txt", "'@sum.txt,21,29\n"},
        {"a,b.txt", "\"a,b.txt\",21,29\n"},
        {"\x1b[2Jx.txt", "\\x1b[2Jx.txt,21,29\n"},
        {QString::fromUtf16(u"Ann\u202Egnp.exe"), "Ann\\u202Egnp.exe,21,29\n"},
        {"line\nbreak.txt", "line\\x0abreak.txt,21,29\n"},
    };
    for (const auto& [file, line] : cases) EXPECT_EQ(gradeCsvLine(file, 21, 29), line);
}

// The summary's columns: the three of today by default; with the points per question one column
// per position of the test, an empty field where there is no answer (a position left blank, or
// past the end of a file cut short), and the name written as in the three columns.
TEST(GradeCsv, ThePointsOfEachQuestionFollowTheTotals) {
    const QString perQuestionHeading =
        QStringLiteral("file,scored,possible,q1,q2,q3,q4,q5,q6,q7,q8,q9,q10,q11,q12,q13,q14\n");
    EXPECT_EQ(gradeCsvHeading(), QStringLiteral("file,scored,possible\n"));
    EXPECT_EQ(gradeCsvHeading(SummaryColumns::Totals), QStringLiteral("file,scored,possible\n"));
    EXPECT_EQ(gradeCsvHeading(SummaryColumns::PointsPerQuestion), perQuestionHeading);

    using Points = std::vector<std::optional<int>>;
    const Points all = {2, 2, 1, 3, 2, 2, 1, 3, 2, 2, 1, 3, 2, 3};
    Points gaps = all;
    gaps[0] = std::nullopt;
    gaps[6] = 0;
    gaps[13] = std::nullopt;
    struct Case {
        const char* what;
        QString file;
        int scored;
        SummaryColumns columns;
        Points points;
        QString line;
    };
    const std::vector<Case> cases = {
        {"totals only", "a.txt", 29, SummaryColumns::Totals, all, "a.txt,29,29\n"},
        {"every question answered", "a.txt", 29, SummaryColumns::PointsPerQuestion, all,
         "a.txt,29,29,2,2,1,3,2,2,1,3,2,2,1,3,2,3\n"},
        {"no answer and a wrong one", "a.txt", 23, SummaryColumns::PointsPerQuestion, gaps,
         "a.txt,23,29,,2,1,3,2,2,0,3,2,2,1,3,2,\n"},
        {"a file cut short",
         "a.txt",
         5,
         SummaryColumns::PointsPerQuestion,
         {2, 0, 3},
         "a.txt,5,29,2,0,3,,,,,,,,,,,\n"},
        {"nothing answered",
         "a.txt",
         0,
         SummaryColumns::PointsPerQuestion,
         {},
         "a.txt,0,29,,,,,,,,,,,,,,\n"},
        {"a formula", "=1+1.txt", 29, SummaryColumns::PointsPerQuestion, all,
         "'=1+1.txt,29,29,2,2,1,3,2,2,1,3,2,2,1,3,2,3\n"},
        {"a comma and a control character", "b,\x1b.txt", 29, SummaryColumns::PointsPerQuestion,
         all, "\"b,\\x1b.txt\",29,29,2,2,1,3,2,2,1,3,2,2,1,3,2,3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gradeCsvLine(c.file, c.scored, 29, c.columns, c.points), c.line);
    }

    // The class's summary, the students in the order of the files.
    ClassResults results;
    StudentResult first;
    first.file = QStringLiteral("class/@Berg_Anna.txt");
    first.scored = 23;
    first.possible = 29;
    first.points = gaps;
    StudentResult second;
    second.file = QStringLiteral("class/Holm_Per.txt");
    second.scored = 29;
    second.possible = 29;
    second.points = all;
    results.students = {first, second};
    EXPECT_EQ(gradeCsv(results), QByteArray("file,scored,possible\nclass/@Berg_Anna.txt,23,29\n"
                                            "class/Holm_Per.txt,29,29\n"));
    EXPECT_EQ(gradeCsv(results, SummaryColumns::PointsPerQuestion),
              perQuestionHeading.toUtf8() +
                  "class/@Berg_Anna.txt,23,29,,2,1,3,2,2,0,3,2,2,1,3,2,\n"
                  "class/Holm_Per.txt,29,29,2,2,1,3,2,2,1,3,2,2,1,3,2,3\n");
}

// A class whose tests asked the school's questions: a column per position of the longest test
// (a test of 14 leaves the others empty), and the school's questions counted under their own
// slots with their own texts.
TEST(ClassResults, TheSchoolsQuestionsHaveTheirColumnsAndShares) {
    using namespace bsql::testing;
    QTemporaryDir dir;
    const QStringList school = schoolRecords();
    const auto right = writeSchoolTestFile(dir.filePath("Berg_Anna.txt"), school,
                                           firstVariantsAndSchool({56, 58}));
    // The school's question at position 3 left unanswered.
    const auto wrongOne = writeSchoolTestFile(dir.filePath("Holm_Per.txt"), school,
                                              firstVariantsAndSchool({57, 58}), {2});
    const auto plain =
        writeSchoolTestFile(dir.filePath("Lund_Eva.txt"), school, firstVariantsAndSchool({}));
    GradeJob job;
    job.master = master();
    job.schoolQuestions = school;
    const QStringList files = {right.path, wrongOne.path, plain.path};
    const ClassResults results = markClass(files, job);
    ASSERT_TRUE(results.unreadable.empty()) << results.unreadable[0].reason.toStdString();
    ASSERT_EQ(results.students.size(), 3u);
    EXPECT_EQ(results.students[0].scored, right.scored);
    EXPECT_EQ(results.students[1].scored, wrongOne.scored);
    EXPECT_EQ(results.students[1].possible, wrongOne.possible);
    EXPECT_EQ(results.students[2].points.size(), std::size_t(kTestQuestions));
    ASSERT_EQ(results.positions.size(), std::size_t(kTestQuestions + 2));
    EXPECT_EQ(results.positions[2].asked, 3);
    EXPECT_EQ(results.positions[2].right, 2);
    EXPECT_EQ(results.positions[15].asked, 2);

    std::map<int, QuestionShare> shares;
    for (const QuestionShare& share : results.questions) shares[share.bankIndex] = share;
    ASSERT_EQ(shares.count(58), 1u);
    EXPECT_EQ(shares[58].question, schoolQuestions()[2].text);
    EXPECT_EQ(shares[58].asked, 2);
    EXPECT_EQ(shares[58].right, 1);
    EXPECT_EQ(shares[56].asked, 1);
    EXPECT_EQ(shares[57].question, schoolQuestions()[1].text);
    EXPECT_EQ(results.questions.back().bankIndex, 58);

    const QString csv = QString::fromUtf8(gradeCsv(results, SummaryColumns::PointsPerQuestion));
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",q14,q15,q16"))) << lines[0].toStdString();
    for (const QString& line : lines) EXPECT_EQ(line.count(QLatin1Char(',')), 2 + 16);
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(",,"))) << lines[3].toStdString();
    EXPECT_FALSE(results.students[1].points[2]);
}

TEST(ClassResults, MarksAFolderAsGradeDoes) {
    QTemporaryDir dir;
    for (const auto& fixture : answerFixtures())
        copyAnswerFixture(fixture.name, dir.filePath(fixture.name + ".txt"));
    makeAnswerFile(dir.filePath("Nyberg_Ola.txt"), 41, {1, 5});
    makeAnswerFile(dir.filePath("Strand_Lisa.txt"), 42, {});
    writeBytes(dir.filePath("Damaged_File.txt"), QByteArray("not an answer file\r\n", 20));
    writeBytes(dir.filePath("Empty_File.txt"), QByteArray());
    {
        QFile whole(dir.filePath("Nyberg_Ola.txt"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        // Cut in the middle of the last statement: what is there is still marked.
        writeBytes(dir.filePath("Cut_Off.txt"), bytes.left(bytes.size() - 8));
    }
    copyAnswerFixture(answerFixtures()[0].name, dir.filePath(kAnswerLogFileName));

    const QStringList files = answerFilesIn(dir.path());
    ASSERT_EQ(files.size(), 9);
    EXPECT_FALSE(files.contains(dir.filePath(kAnswerLogFileName)));

    GradeJob job;
    job.master = master();
    job.jobs = 2;
    const ClassResults results = markClass(files, job);
    GradeJob alone = job;
    alone.jobs = 1;
    const std::vector<FileGrade> grades = gradeAnswerFiles(files, alone);

    EXPECT_EQ(results.files, 9);
    ASSERT_EQ(results.unreadable.size(), 2u);
    EXPECT_EQ(results.unreadable[0].file, dir.filePath("Damaged_File.txt"));
    EXPECT_EQ(results.unreadable[1].file, dir.filePath("Empty_File.txt"));
    for (const UnreadableFile& file : results.unreadable)
        EXPECT_FALSE(file.reason.isEmpty()) << file.file.toStdString();

    ASSERT_EQ(results.students.size(), 7u);
    std::size_t s = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!grades[std::size_t(i)].grade) continue;
        const StudentResult& student = results.students[s++];
        SCOPED_TRACE(student.name.toStdString());
        const Grade& grade = *grades[std::size_t(i)].grade;
        EXPECT_EQ(student.file, files[i]);
        EXPECT_EQ(student.scored, grade.scored);
        EXPECT_EQ(student.possible, grade.possible);
        EXPECT_EQ(student.log, grade.log);
        EXPECT_EQ(student.incomplete, student.name == QLatin1String("Cut_Off"));
        ASSERT_EQ(student.points.size(), std::size_t(kTestQuestions));
        int sum = 0;
        for (const auto& points : student.points) sum += points.value_or(0);
        EXPECT_EQ(sum, student.scored);
    }
    for (const auto& fixture : answerFixtures()) {
        const auto found =
            std::find_if(results.students.begin(), results.students.end(),
                         [&](const StudentResult& st) { return st.name == fixture.name; });
        ASSERT_NE(found, results.students.end()) << fixture.name.toStdString();
        EXPECT_EQ(found->scored, fixture.scored);
        EXPECT_EQ(textfile::encode(found->log), fixtureLog(fixture.name));
    }
    int inBands = 0;
    for (int count : results.histogram) inBands += count;
    EXPECT_EQ(inBands, 7);
    EXPECT_EQ(results.histogram[kHistogramBands - 1], 2) << "Holm_Per and Strand_Lisa, all right";
}

// The test's bank indices, position 0 first.
std::vector<int> slotsOf(const QString& path) {
    QString why;
    const auto file = readAnswerFile(path, {}, &why);
    EXPECT_TRUE(file) << why.toStdString();
    return file ? std::vector<int>(file->code.order.begin(), file->code.order.end())
                : std::vector<int>();
}

// The same wrong answer from two students who drew different names is one answer, in the
// database's names; an answer not given is no wrong answer, and an empty cell.
TEST(ClassResults, GroupsWrongAnswersAsExecuted) {
    QTemporaryDir dir;
    const QString one = dir.filePath("A_One.txt");
    const QString two = dir.filePath("B_Two.txt");
    // Two tests of other names that share a bank question, at whatever positions.
    const NameList firstNames = makeAnswerFile(one, 81, {}).names;
    const std::vector<int> firstSlots = slotsOf(one);
    NameList secondNames;
    std::uint64_t secondSeed = 0;
    int bankIndex = -1, at = -1, atOther = -1;
    for (std::uint64_t seed = 82; bankIndex < 0 && seed < 120; ++seed) {
        secondNames = makeAnswerFile(two, seed, {}).names;
        secondSeed = seed;
        const std::vector<int> other = slotsOf(two);
        for (int p = 0; p < kTestQuestions && bankIndex < 0; ++p) {
            const auto found = std::find(other.begin(), other.end(), firstSlots[std::size_t(p)]);
            if (found == other.end()) continue;
            bankIndex = firstSlots[std::size_t(p)];
            at = p;
            atOther = int(found - other.begin());
        }
    }
    ASSERT_GE(bankIndex, 0);
    ASSERT_NE(firstNames, secondNames);
    // Both answer it with the key of another group, each in the names drawn; the first leaves
    // another position empty.
    const int other = (bankIndex + kGroupSize) % kBankRecordCount;
    const int empty = (at + 1) % kTestQuestions;
    makeAnswerFile(one, 81, {}, {{at, renderModelAnswer(other, firstNames)}, {empty, QString()}});
    makeAnswerFile(two, secondSeed, {}, {{atOther, renderModelAnswer(other, secondNames)}});

    GradeJob job;
    job.master = master();
    const ClassResults results = markClass(answerFilesIn(dir.path()), job);
    ASSERT_EQ(results.students.size(), 2u);
    EXPECT_FALSE(results.students[0].points[std::size_t(empty)].has_value());
    EXPECT_EQ(results.students[0].points[std::size_t(at)], 0);
    EXPECT_EQ(results.students[1].points[std::size_t(atOther)], 0);

    const auto question =
        std::find_if(results.wrongAnswers.begin(), results.wrongAnswers.end(),
                     [&](const WrongAnswers& w) { return w.bankIndex == bankIndex; });
    ASSERT_NE(question, results.wrongAnswers.end());
    EXPECT_EQ(question->wrong, 2);
    ASSERT_EQ(question->answers.size(), 1u) << question->answers[1].executed.toStdString();
    EXPECT_EQ(question->answers[0].count, 2);
    EXPECT_TRUE(question->answers[0].executed.contains(QLatin1String("tbl")))
        << question->answers[0].executed.toStdString();
    EXPECT_FALSE(question->question.isEmpty());
    // The position left empty is no wrong answer.
    const int unanswered = results.students[0].bankIndices[std::size_t(empty)];
    EXPECT_TRUE(std::none_of(results.wrongAnswers.begin(), results.wrongAnswers.end(),
                             [&](const WrongAnswers& w) { return w.bankIndex == unanswered; }));
}

// The putting together alone, on grades made by hand: shares per position and per bank
// question, the bands of the totals at their edges, and the most frequent wrong answers first,
// at most five of them, blanks aside.
TEST(ClassResults, CountsSharesBandsAndTheMostFrequentWrongAnswers) {
    auto student = [](int scored, int possible, std::vector<PositionMark> marks) {
        FileGrade file;
        file.grade = Grade{};
        file.grade->scored = scored;
        file.grade->possible = possible;
        file.grade->positions = std::move(marks);
        return file;
    };
    auto mark = [](int bankIndex, int points, int scored, const char* executed = "") {
        return PositionMark{bankIndex, true, points, scored, true, QString::fromLatin1(executed)};
    };
    const std::vector<const char*> wrong = {
        "SELECT a FROM t", "SELECT  a FROM t", "SELECT b FROM t", "SELECT c FROM t",
        "SELECT d FROM t", "SELECT e FROM t",  "SELECT f FROM t"};
    QStringList files;
    std::vector<FileGrade> grades;
    for (std::size_t i = 0; i < wrong.size(); ++i) {
        files << QStringLiteral("s%1.txt").arg(i);
        grades.push_back(student(int(i) * 4, 29, {mark(3, 1, 0, wrong[i]), mark(9, 2, 2)}));
    }
    files << QStringLiteral("all.txt") << QStringLiteral("broken.txt");
    grades.push_back(student(29, 29, {mark(3, 1, 1), mark(10, 2, 0, "SELECT x FROM t")}));
    FileGrade broken;
    broken.error = QStringLiteral("not an answer file");
    grades.push_back(broken);

    const ClassResults results = classResults(files, grades);
    ASSERT_EQ(results.unreadable.size(), 1u);
    EXPECT_EQ(results.unreadable[0].reason, QStringLiteral("not an answer file"));
    EXPECT_EQ(results.positions[0].right, 1);
    EXPECT_EQ(results.positions[0].asked, 8);
    EXPECT_EQ(results.positions[1].right, 7);
    ASSERT_EQ(results.questions.size(), 3u);
    EXPECT_EQ(results.questions[0].bankIndex, 3);
    EXPECT_EQ(results.questions[1].bankIndex, 9);
    EXPECT_EQ(results.questions[1].right, 7);
    EXPECT_EQ(results.questions[2].bankIndex, 10);
    EXPECT_EQ(results.questions[2].right, 0);
    // Totals 0, 4, ..., 24 of 29 and 29 of 29: 0 % in the first band, 100 % in the last.
    const std::array<int, kHistogramBands> bands = {1, 1, 1, 0, 1, 1, 1, 0, 1, 1};
    EXPECT_EQ(results.histogram, bands);
    // Each band's label holds the per cents of the students counted in it.
    std::array<int, kHistogramBands> byLabel{};
    for (const StudentResult& one : results.students)
        for (int b = 0; b < kHistogramBands; ++b)
            if (const PercentRange r = histogramBandRange(b);
                r.from <= int(one.percent()) && int(one.percent()) <= r.to)
                ++byLabel[std::size_t(b)];
    EXPECT_EQ(byLabel, bands);
    ASSERT_EQ(results.wrongAnswers.size(), 2u);
    const WrongAnswers& three = results.wrongAnswers[0];
    EXPECT_EQ(three.bankIndex, 3);
    EXPECT_EQ(three.wrong, 7);
    ASSERT_EQ(three.answers.size(), std::size_t(kWrongAnswersShown));
    EXPECT_EQ(three.answers[0].executed, QStringLiteral("SELECT a FROM t"));
    EXPECT_EQ(three.answers[0].count, 2);
    EXPECT_EQ(three.answers[1].executed, QStringLiteral("SELECT b FROM t"));
    EXPECT_EQ(three.answers[1].count, 1);
}

}  // namespace bsql::marking

namespace bsql::marking {

// A run stopped after its first file (Cancel in the class window) keeps that file, marked as a
// whole run marks it, says it was stopped and counts only the files it got to; with more than
// one thread the files marked beside the stop are left out too. Asked to stop after the last
// file, nothing is left out and the run is whole.
TEST(ClassResults, AStoppedMarkingKeepsWhatItFinished) {
    QTemporaryDir dir;
    for (const auto& fixture : answerFixtures())
        copyAnswerFixture(fixture.name, dir.filePath(fixture.name + ".txt"));
    const QStringList files = answerFilesIn(dir.path());
    ASSERT_EQ(files.size(), 4);
    GradeJob whole;
    whole.master = master();
    const ClassResults all = markClass(files, whole);
    ASSERT_FALSE(all.cancelled);
    ASSERT_EQ(all.students.size(), 4u);

    struct Case {
        const char* what;
        int jobs;
        qsizetype stopAfter;
        std::size_t students;
        bool cancelled;
    };
    const Case cases[] = {
        {"one thread, after the first", 1, 1, 1, true},
        {"two threads, after the first", 2, 1, 1, true},
        {"after the last", 1, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GradeJob job = whole;
        job.jobs = c.jobs;
        std::vector<std::pair<qsizetype, qsizetype>> told;
        job.progress = [&](qsizetype done, qsizetype total) {
            told.emplace_back(done, total);
            return done < c.stopAfter;
        };
        const ClassResults results = markClass(files, job);
        EXPECT_EQ(results.cancelled, c.cancelled);
        EXPECT_EQ(results.files, int(c.students));
        ASSERT_EQ(results.students.size(), c.students);
        for (std::size_t s = 0; s < c.students; ++s) {
            EXPECT_EQ(results.students[s].file, all.students[s].file);
            EXPECT_EQ(results.students[s].scored, all.students[s].scored);
            EXPECT_EQ(results.students[s].log, all.students[s].log);
        }
        // Told once per file, in order, and never again after asking to stop.
        ASSERT_EQ(told.size(), std::size_t(c.stopAfter));
        for (std::size_t i = 0; i < told.size(); ++i)
            EXPECT_EQ(told[i], std::make_pair(qsizetype(i + 1), qsizetype(4)));
    }
}

}  // namespace bsql::marking

namespace bsql::marking {

// Every entry of a class folder that bears an answer file's name is listed, what is no file
// too, so that the marking names each one not marked with why: nothing is left out unsaid.
TEST(ClassResults, EveryEntryOfTheFolderIsMarkedOrSaidWhyNot) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    bsql::testing::copyAnswerFixture(bsql::testing::answerFixtures()[0].name,
                                     dir.filePath("Berg_Anna.txt"));
    ASSERT_TRUE(bsql::testing::makeHostileFile(Hostile::Fifo, dir.filePath("Pipe.txt")));
    ASSERT_TRUE(bsql::testing::makeHostileFile(Hostile::Folder, dir.filePath("Folder.txt")));
    ASSERT_TRUE(bsql::testing::makeHostileFile(Hostile::LinkToZero, dir.filePath("Zero.txt")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("Dangling.txt")));

    const QStringList files = answerFilesIn(dir.path());
    EXPECT_EQ(files, (QStringList{dir.filePath("Berg_Anna.txt"), dir.filePath("Dangling.txt"),
                                  dir.filePath("Folder.txt"), dir.filePath("Pipe.txt"),
                                  dir.filePath("Zero.txt")}));
    GradeJob job;
    job.master = master();
    const ClassResults results = markClass(files, job);
    EXPECT_EQ(results.students.size(), 1u);
    std::map<QString, QString> notMarked;
    for (const UnreadableFile& file : results.unreadable)
        notMarked[QFileInfo(file.file).fileName()] = file.reason;
    const std::map<QString, QString> expected = {
        {"Dangling.txt", "No such file"},
        {"Folder.txt", "it is a folder, not a file"},
        {"Pipe.txt", "it is a named pipe (FIFO), not a file"},
        {"Zero.txt", "it is a device, not a file"},
    };
    ASSERT_EQ(notMarked.size(), expected.size());
    for (const auto& [name, says] : expected)
        EXPECT_TRUE(notMarked[name].contains(says))
            << name.toStdString() << ": " << notMarked[name].toStdString();
}

}  // namespace bsql::marking
