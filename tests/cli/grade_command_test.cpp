#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <set>

#include "common/text_file.h"
#include "hostile_files.h"
#include "made_answer_files.h"
#include "questions/question_file.h"
#include "school_questions.h"
#include "test_support.h"

using namespace bsql;
using bsql::testing::answerFixtures;
using bsql::testing::copyAnswerFixture;
using bsql::testing::fixtureLog;
using bsql::testing::MadeAnswerFile;
using bsql::testing::makeAnswerFile;
using bsql::testing::referenceLog;

namespace {

const QString kCli = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli");

using CliRun = bsql::testing::ProcessRun;

// The tool runs with settings of its own, so a time limit stored by another test or by the user
// cannot change what it does.
CliRun runCli(const QStringList& args) {
    return bsql::testing::runIsolated(kCli, args);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QString summaryLine(const MadeAnswerFile& f) {
    return QStringLiteral("%1,%2,%3").arg(f.path).arg(f.scored).arg(f.possible);
}

QStringList lines(const QByteArray& text) {
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const QString kMaster = bsql::testing::masterPath();

}  // namespace

// A class of files, some answers wrong in each: the summary holds every file in the order given
// with its score, and every log is the examination log byte for byte.
TEST(GradeCommand, MarksEachFileAsTheExaminationDoes) {
    QTemporaryDir dir;
    struct Case {
        QString name;
        std::uint64_t seed;
        std::set<int> wrong;
    };
    const std::vector<Case> cases = {
        {"vanBerg_AnnaMaria.txt", 1, {}},
        {"Smith_John.txt", 2, {0, 5, 13}},
        {"Doe_Jane.txt", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0}},
        {"Lund_Eva.answers.txt", 4, {7}},
        {"Berg_Ola.txt", 5, {2, 9}},
    };
    std::vector<MadeAnswerFile> made;
    QStringList paths;
    for (const Case& c : cases) {
        made.push_back(makeAnswerFile(dir.filePath(c.name), c.seed, c.wrong));
        paths << made.back().path;
    }
    // The fixtures, whose logs are known byte for byte, among them.
    for (const auto& fixture : answerFixtures()) {
        MadeAnswerFile f;
        f.path = copyAnswerFixture(fixture.name, dir.filePath(fixture.name + ".txt"));
        f.scored = fixture.scored;
        f.possible = fixture.possible;
        f.wrong = fixture.wrong;
        made.push_back(f);
        paths << f.path;
    }
    const QString out = dir.filePath("logs");
    const CliRun r = runCli(QStringList{"grade", "--master", kMaster, "--out", out} + paths);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    QStringList expected{"file,scored,possible"};
    for (const MadeAnswerFile& f : made) expected << summaryLine(f);
    EXPECT_EQ(lines(r.out), expected);

    QStringList logNames = {"vanBerg_AnnaMaria.log", "Smith_John.log", "Doe_Jane.log",
                            "Lund_Eva.answers.log", "Berg_Ola.log"};
    for (const auto& fixture : answerFixtures()) logNames << fixture.name + ".log";
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(logNames[i].toStdString());
        const QByteArray log = readBytes(QDir(out).filePath(logNames[i]));
        if (i < cases.size())
            EXPECT_EQ(log, referenceLog(made[i].path));
        else
            EXPECT_EQ(log, fixtureLog(answerFixtures()[i - cases.size()].name));
        EXPECT_EQ(log.count("- - - - > "), made[i].wrong);
        EXPECT_TRUE(log.endsWith(QStringLiteral("\r\n\r\nSUM: %1 of %2")
                                     .arg(made[i].scored)
                                     .arg(made[i].possible)
                                     .toLatin1()));
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), logNames.size());
}

// One file and no directory: standard output is the log and nothing else, so it can be
// redirected to a file; the summary goes to standard error.
TEST(GradeCommand, SingleFileWritesItsLogToStandardOutput) {
    QTemporaryDir dir;
    const QString path = copyAnswerFixture("Lund_Eva", dir.filePath("Nilsson_Karin.txt"));
    const CliRun r = runCli({"grade", "--master", kMaster, path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, fixtureLog("Lund_Eva"));
    EXPECT_EQ(lines(r.err), (QStringList{"file,scored,possible", path + ",15,29"}));
}

// Several files without a directory: only the summary.
TEST(GradeCommand, SeveralFilesWithoutADirectoryPrintOnlyTheSummary) {
    QTemporaryDir dir;
    const MadeAnswerFile a = makeAnswerFile(dir.filePath("a.txt"), 21, {1});
    const MadeAnswerFile b = makeAnswerFile(dir.filePath("b,c.txt"), 22, {});
    const CliRun r = runCli({"grade", "--master", kMaster, a.path, b.path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(
        lines(r.out),
        (QStringList{"file,scored,possible", summaryLine(a),
                     QStringLiteral("\"%1\",%2,%3").arg(b.path).arg(b.scored).arg(b.possible)}));
    EXPECT_TRUE(r.err.isEmpty());
}

namespace {

// The points of each position of a made file, as the summary writes them: the question's points
// when answered with its model answer, 0 when wrong, empty when left blank.
QString pointsFields(const MadeAnswerFile& made, const std::set<int>& wrong,
                     const std::set<int>& blank) {
    QString why;
    const auto file = answerlog::readAnswerFile(made.path, {}, &why);
    EXPECT_TRUE(file) << why.toStdString();
    QString fields;
    for (int p = 0; file && p < answerlog::kTestQuestions; ++p) {
        fields += QLatin1Char(',');
        if (blank.count(p)) continue;
        const int bankIndex = file->code.order[std::size_t(p)];
        fields += wrong.count(p)
                      ? QStringLiteral("0")
                      : QString::number(questionPoints(
                            recordFields(bankRecords()[std::size_t(bankIndex)]).value(1)));
    }
    return fields;
}

}  // namespace

// --per-question adds the points of each question of the test after the three columns, wherever
// the summary goes; without it the summary is the three columns as before.
TEST(GradeCommand, PerQuestionAddsThePointsOfEachQuestion) {
    QTemporaryDir dir;
    // Positions 4 and 5 get statements that run or are refused (an empty one would be a blank).
    const std::set<int> wrongA = {4, 5}, blankA = {9};
    const MadeAnswerFile a = makeAnswerFile(dir.filePath("a.txt"), 31, wrongA, {{9, QString()}});
    const MadeAnswerFile b = makeAnswerFile(dir.filePath("b,c.txt"), 32, {13});
    const QString lineA = summaryLine(a);
    const QString lineB = QStringLiteral("\"%1\",%2,%3").arg(b.path).arg(b.scored).arg(b.possible);
    const QString pointsA = pointsFields(a, {4, 5, 9}, blankA);
    const QString pointsB = pointsFields(b, {13}, {});
    const QString threeColumns = QStringLiteral("file,scored,possible");
    QString perQuestion = threeColumns;
    for (int p = 1; p <= answerlog::kTestQuestions; ++p)
        perQuestion += QStringLiteral(",q%1").arg(p);
    struct Case {
        const char* what;
        QStringList options;
        QStringList files;
        bool onStandardError;
        QStringList summary;
    };
    const std::vector<Case> cases = {
        {"three columns by default", {}, {a.path, b.path}, false, {threeColumns, lineA, lineB}},
        {"per question",
         {"--per-question"},
         {a.path, b.path},
         false,
         {perQuestion, lineA + pointsA, lineB + pointsB}},
        {"per question, two at a time, logs written",
         {"--per-question", "--jobs", "2", "--out", dir.filePath("logs")},
         {a.path, b.path},
         false,
         {perQuestion, lineA + pointsA, lineB + pointsB}},
        {"one file: its log on standard output, the summary on standard error",
         {"--per-question"},
         {a.path},
         true,
         {perQuestion, lineA + pointsA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = runCli(QStringList{"grade", "--master", kMaster} + c.options + c.files);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(lines(c.onStandardError ? r.err : r.out), c.summary);
        if (c.onStandardError) {
            EXPECT_EQ(r.out, referenceLog(a.path));
        }
    }
    // Blank, wrong and right all among the columns.
    EXPECT_TRUE(pointsA.contains(QStringLiteral(",,")));
    EXPECT_TRUE(pointsA.contains(QStringLiteral(",0,0,")));
}

// A file that cannot be marked is reported with its reason, the others are still marked and
// keep their places, and the exit status is 1.
TEST(GradeCommand, AFileThatCannotBeReadLeavesTheOthersMarked) {
    QTemporaryDir dir;
    const MadeAnswerFile first = makeAnswerFile(dir.filePath("first.txt"), 31, {2});
    const MadeAnswerFile last = makeAnswerFile(dir.filePath("last.txt"), 32, {});

    QString good;
    {
        const auto text = textfile::readLines(first.path);
        ASSERT_TRUE(text);
        good = text->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    QStringList goodLines = good.split(QStringLiteral("\r\n"));
    auto withLine = [&](int index, const QString& line) {
        QStringList changed = goodLines;
        changed[index] = line;
        return changed.join(QStringLiteral("\r\n"));
    };
    struct Case {
        QString name;
        std::optional<QString> content;  // none: the file does not exist
        QString reason;                  // a piece of the message
    };
    const std::vector<Case> cases = {
        {"missing.txt", std::nullopt, "cannot be read"},
        {"empty.txt", QString(), "0 lines"},
        {"short.txt", goodLines.mid(0, 10).join(QStringLiteral("\r\n")), "10 lines"},
        {"badcode.txt", withLine(16, QStringLiteral("ABC")), "test code"},
        {"nodot.txt", withLine(17, QStringLiteral("no number here")), "Line 18"},
        {"position15.txt", withLine(17, QStringLiteral("15. Too far")), "question 15"},
        {"directory", std::nullopt, "cannot be read"},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir("directory"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString bad = dir.filePath(c.name);
        if (c.content) {
            ASSERT_TRUE(textfile::writeWhole(bad, *c.content));
        }
        const QString out = dir.filePath("logs-" + c.name);
        const CliRun r =
            runCli({"grade", "--master", kMaster, "--out", out, first.path, bad, last.path});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(lines(r.out),
                  (QStringList{"file,scored,possible", summaryLine(first), summaryLine(last)}));
        const QStringList err = lines(r.err);
        ASSERT_EQ(err.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(err[0].startsWith("brenvals-sql-cli grade: " + bad + ": "))
            << err[0].toStdString();
        EXPECT_TRUE(err[0].contains(c.reason)) << err[0].toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"first.log", "last.log"}));
    }

    // Alone: nothing on standard output, the reason and an empty summary on standard error.
    const CliRun alone = runCli({"grade", "--master", kMaster, dir.filePath("missing.txt")});
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.out.isEmpty());
    EXPECT_TRUE(alone.err.contains("missing.txt: cannot be read")) << alone.err.toStdString();
    EXPECT_TRUE(alone.err.endsWith("file,scored,possible\n")) << alone.err.toStdString();
}

// A file whose code no test can have, or whose questions are not the ones its code names, is
// not marked: its reason on standard error, no summary line, and the others marked. A date no
// year has is said beside a mark that stands.
TEST(GradeCommand, OnlyTheTestTheCodeNamesIsMarked) {
    QTemporaryDir dir;
    const MadeAnswerFile first = makeAnswerFile(dir.filePath("first.txt"), 31, {2});
    struct Case {
        QString path;
        QString says;  // the whole message after the file's name
        bool marked;
    };
    const std::vector<Case> cases = {
        {bsql::testing::writeSlotZeroEverywhereFile(dir.filePath("zero.txt")),
         "The test code names bank slot 0 twice, at positions 1 and 2; a test asks each question "
         "once.",
         false},
        {bsql::testing::writeOtherQuestionsFile(dir.filePath("other.txt")),
         "the questions in this file are not the questions its code names", false},
        {bsql::testing::writeFirstVariantsFile(dir.filePath("feb31.txt"), 2, 31),
         "the date in its test code, 31 February, does not exist; the answers are marked", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CliRun r = runCli({"grade", "--master", kMaster, first.path, c.path});
        EXPECT_EQ(r.exitCode, c.marked ? 0 : 1);
        QStringList expected = {"file,scored,possible", summaryLine(first)};
        if (c.marked) expected << c.path + ",29,29";
        EXPECT_EQ(lines(r.out), expected);
        EXPECT_EQ(lines(r.err), QStringList{"brenvals-sql-cli grade: " + c.path + ": " + c.says});
    }
}

// The points fields of a test with the school's questions: each position's points, empty where
// it was left unanswered, then empty fields up to columns.
QString schoolPointsFields(const QStringList& school, const std::vector<int>& order,
                           const std::set<int>& unanswered, int columns) {
    QString fields;
    for (int p = 0; p < columns; ++p) {
        fields += QLatin1Char(',');
        if (p >= int(order.size()) || unanswered.count(p)) continue;
        const int slot = order[std::size_t(p)];
        const QString record =
            isSchoolSlot(slot) ? school[slot - kFirstSchoolSlot] : bankRecords()[std::size_t(slot)];
        fields += QString::number(questionPoints(recordFields(record).value(1)));
    }
    return fields;
}

void writeQuestionFile(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

// Tests that asked the school's questions are marked with the question file that held them
// (--questions): the school's points count and the columns per question go on past q14. A file
// written with another school's questions, or whose code names a school question the file does
// not hold, is not marked and says why; the others are. A question file with a fault marks
// nothing.
TEST(GradeCommand, QuestionsMarksWithTheSchoolsQuestionFile) {
    using namespace bsql::testing;
    QTemporaryDir dir;
    const QString ours = dir.filePath("ours.questions");
    writeQuestionFile(
        ours, QStringLiteral("# Our school's questions\n\n") + questionFileText(schoolRecords()));
    const QString theirs = dir.filePath("theirs.questions");
    writeQuestionFile(theirs, questionFileText(otherSchoolRecords()));
    const QString faulty = dir.filePath("faulty.questions");
    writeQuestionFile(faulty, schoolRecord(schoolQuestions()[0]) +
                                  QStringLiteral("\n0::2::Too few fields::SELECT\n"));

    const std::vector<int> order = firstVariantsAndSchool({56, 58});
    const std::set<int> unanswered = {5, 2};
    const MadeAnswerFile school =
        writeSchoolTestFile(dir.filePath("Berg_Anna.txt"), schoolRecords(), order, unanswered);
    const MadeAnswerFile plain = makeAnswerFile(dir.filePath("Lund_Eva.txt"), 31, {});
    const QString forged = writeSchoolTestFile(dir.filePath("Ek_Sara.txt"), schoolRecords(),
                                               firstVariantsAndSchool({56, 60}))
                               .path;
    QString heading = QStringLiteral("file,scored,possible");
    for (int p = 1; p <= answerlog::kTestQuestions + 2; ++p)
        heading += QStringLiteral(",q%1").arg(p);
    const QString schoolLine =
        summaryLine(school) + schoolPointsFields(schoolRecords(), order, unanswered, 16);
    const auto plainOrder = answerlog::readAnswerFile(plain.path, {}, nullptr)->code.order;
    const QString plainLine = summaryLine(plain) + schoolPointsFields({}, plainOrder, {}, 16);
    EXPECT_TRUE(plainLine.endsWith(QStringLiteral(",,"))) << plainLine.toStdString();

    struct Case {
        const char* what;
        QStringList args;
        int exitCode;
        QStringList summary;
        QString says;  // a part of standard error; empty: nothing said
    };
    const std::vector<Case> cases = {
        {"the school's question file",
         {"--questions", ours, school.path, plain.path},
         0,
         {heading, schoolLine, plainLine},
         {}},
        {"another school's question file",
         {"--questions", theirs, school.path, plain.path},
         1,
         {heading, plainLine},
         school.path + ": the questions in this file are not the questions its code names"},
        {"no question file",
         {school.path, plain.path},
         1,
         {heading.section(QLatin1Char(','), 0, 2 + answerlog::kTestQuestions),
          plainLine.chopped(2)},
         school.path +
             ": The test code names school question 3 at position 3, but there are no school "
             "questions."},
        {"a code naming school question 5 of 3",
         {"--questions", ours, forged, plain.path},
         1,
         {heading, plainLine},
         forged + ": The test code names school question 5 at position 3, but the school's "
                  "questions hold only 3."},
        {"a question file with a fault",
         {"--questions", faulty, school.path, plain.path},
         2,
         {},
         "brenvals-sql-cli grade: the question file " + faulty +
             " has faults; no file is marked:\n  line 2: "},
        {"a question file that is not there",
         {"--questions", dir.filePath("none.questions"), school.path},
         2,
         {},
         "the question file " + dir.filePath("none.questions") + " cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r =
            runCli(QStringList{"grade", "--master", kMaster, "--per-question"} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(lines(r.out), c.summary);
        if (c.says.isEmpty())
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        else
            EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.says)) << r.err.toStdString();
    }
}

// A log that cannot be written is reported and counts as a failure, but the file's marks are in
// the summary and the other logs are written.
TEST(GradeCommand, ALogThatCannotBeWrittenIsReported) {
    QTemporaryDir dir;
    const MadeAnswerFile blocked = makeAnswerFile(dir.filePath("blocked.txt"), 71, {1});
    MadeAnswerFile clear;
    clear.path = copyAnswerFixture("Berg_Anna", dir.filePath("clear.txt"));
    clear.scored = 21;
    clear.possible = 29;
    const QString out = dir.filePath("logs");
    ASSERT_TRUE(QDir().mkpath(QDir(out).filePath("blocked.log")));  // a directory in the way
    const CliRun r = runCli({"grade", "--master", kMaster, "--out", out, blocked.path, clear.path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lines(r.out),
              (QStringList{"file,scored,possible", summaryLine(blocked), summaryLine(clear)}));
    const QStringList err = lines(r.err);
    ASSERT_EQ(err.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(err[0].contains("blocked.log cannot be written")) << err[0].toStdString();
    EXPECT_EQ(readBytes(QDir(out).filePath("clear.log")), fixtureLog("Berg_Anna"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"clear.log"});
}

// Two threads give what one gives, byte for byte and in the same order.
TEST(GradeCommand, JobsChangeNothingButTheSpeed) {
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 24; ++i)
        paths << makeAnswerFile(dir.filePath(QStringLiteral("student%1.txt").arg(i)), 100 + i,
                                {i % 14, (i * 5) % 14})
                     .path;
    const QString one = dir.filePath("one"), two = dir.filePath("two");
    const CliRun a =
        runCli(QStringList{"grade", "--master", kMaster, "--jobs", "1", "--out", one} + paths);
    const CliRun b =
        runCli(QStringList{"grade", "--master", kMaster, "--jobs", "2", "--out", two} + paths);
    EXPECT_EQ(a.exitCode, 0) << a.err.toStdString();
    EXPECT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(lines(a.out).size(), paths.size() + 1);
    for (int i = 0; i < paths.size(); ++i) {
        const QString name = QStringLiteral("student%1.log").arg(i);
        EXPECT_EQ(readBytes(QDir(one).filePath(name)), readBytes(QDir(two).filePath(name)))
            << name.toStdString();
    }
}

// A statement that would run for hours is stopped by the time limit and marked wrong; the
// positions after it and the next file are marked as usual.
TEST(GradeCommand, AnEndlessStatementIsStoppedAndMarkedWrong) {
    QTemporaryDir dir;
    // Only words the normaliser knows, so that the statement runs: the highest company name
    // over the company table joined with the salary table six times, some 24 billion rows.
    SeededRandom random(41);
    NameList display, schema;
    drawVocabulary(display, schema, random);
    QStringList tables{display[0]};
    for (int i = 0; i < 6; ++i) tables << display[3];
    const QString endless =
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(display[2], tables.join(QLatin1Char(',')));

    const MadeAnswerFile slow = makeAnswerFile(dir.filePath("slow.txt"), 41, {}, {{6, endless}});
    MadeAnswerFile next;
    next.path = copyAnswerFixture("Holm_Per", dir.filePath("next.txt"));
    next.scored = next.possible = 29;
    const QString out = dir.filePath("logs");
    const CliRun r = runCli(
        {"grade", "--master", kMaster, "--time-limit", "1", "--out", out, slow.path, next.path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(lines(r.out),
              (QStringList{"file,scored,possible", summaryLine(slow), summaryLine(next)}));
    const QByteArray log = readBytes(QDir(out).filePath("slow.log"));
    EXPECT_EQ(log.count("- - - - > "), 1);
    EXPECT_TRUE(log.contains("- - - - > 7. ")) << log.toStdString();
    EXPECT_EQ(log, referenceLog(slow.path, 1));
    EXPECT_EQ(readBytes(QDir(out).filePath("next.log")), fixtureLog("Holm_Per"));
}

// A statement that fills the engine's memory fails on its own file; the memory bound is shared
// by the threads, so with two jobs such a file is marked again alone and the others' marks never
// depend on it. Two jobs still give what one gives.
TEST(GradeCommand, AFileThatFillsTheMemoryMarksAsWithOneJob) {
    QTemporaryDir dir;
    SeededRandom random(61);
    NameList display, schema;
    drawVocabulary(display, schema, random);
    QStringList tables{display[0]};
    for (int i = 0; i < 4; ++i) tables << display[3];
    // The company names of 18 million rows, sorted: far more than the bound holds.
    const QString filler = QStringLiteral("SELECT %2 FROM %1 ORDER BY %2")
                               .arg(tables.join(QLatin1Char(',')), display[2]);
    QStringList files;
    files << makeAnswerFile(dir.filePath("filler.txt"), 61, {}, {{3, filler}}).path;
    for (int i = 0; i < 3; ++i)
        files << makeAnswerFile(dir.filePath(QStringLiteral("f%1.txt").arg(i)), 70 + i, {i}).path;
    const QString one = dir.filePath("one"), two = dir.filePath("two");
    const CliRun r1 =
        runCli(QStringList{"grade", "--master", kMaster, "--jobs", "1", "--out", one} + files);
    const CliRun r2 =
        runCli(QStringList{"grade", "--master", kMaster, "--jobs", "2", "--out", two} + files);
    EXPECT_EQ(r1.exitCode, 0) << r1.err.toStdString();
    EXPECT_EQ(r2.out, r1.out);
    const QByteArray fillerLog = readBytes(QDir(one).filePath("filler.log"));
    EXPECT_TRUE(fillerLog.contains("- - - - > 4. ")) << fillerLog.toStdString();
    EXPECT_TRUE(fillerLog.contains(filler.toLatin1())) << fillerLog.toStdString();
    for (const QString& file : files) {
        const QString log = QFileInfo(file).completeBaseName() + QStringLiteral(".log");
        EXPECT_EQ(readBytes(QDir(two).filePath(log)), readBytes(QDir(one).filePath(log)))
            << log.toStdString();
    }
}

TEST(GradeCommand, BadUsageExitsWithTwo) {
    QTemporaryDir dir;
    const MadeAnswerFile f = makeAnswerFile(dir.filePath("a.txt"), 51, {});
    ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
    const MadeAnswerFile same = makeAnswerFile(dir.filePath("other/a.txt"), 52, {});
    const QString notDatabase = dir.filePath("not.mdb");
    ASSERT_TRUE(textfile::writeWhole(notDatabase, QStringLiteral("hello\r\n")));
    const std::vector<QStringList> cases = {
        {"grade"},
        {"grade", "--master", kMaster},
        {"grade", "--jobs", "0", f.path},
        {"grade", "--jobs", "65", f.path},
        {"grade", "--jobs", "two", f.path},
        {"grade", "--jobs"},
        {"grade", "--time-limit", "-1", f.path},
        {"grade", "--time-limit", "soon", f.path},
        {"grade", "--master", dir.filePath("missing.mdb"), f.path},
        {"grade", "--master", notDatabase, f.path},
        {"grade", "--verbose", f.path},
        // Two logs of one name would overwrite each other.
        {"grade", "--out", dir.filePath("logs"), f.path, same.path},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(lines(r.err).size(), 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("logs")));
}

// Without --master the tool marks on the master beside it, as the desktop program would.
TEST(GradeCommand, DefaultsToTheProgramsMasterAndExplainsItself) {
    QTemporaryDir dir;
    const QString path = copyAnswerFixture("Berg_Anna", dir.filePath("a.txt"));
    const CliRun r = runCli({"grade", path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, fixtureLog("Berg_Anna"));

    const CliRun help = runCli({"grade", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--master <PATH>", "--out <DIR>", "--jobs <N>", "--time-limit <SECONDS>",
          "--per-question", "FILE...", "Exit status"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    EXPECT_TRUE(runCli({"--help"}).out.contains("grade"));
}

// Input no answer file comes near: a file over the bound and a device without end are refused
// unread, with the reason, and the other files are still marked.
TEST(GradeCommand, AFileOverTheBoundIsRefusedUnread) {
    QTemporaryDir dir;
    const QString big = dir.filePath("big.txt");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize((1 << 20) + 1));
    }
    MadeAnswerFile good;
    good.path = copyAnswerFixture("Berg_Anna", dir.filePath("good.txt"));
    good.scored = 21;
    good.possible = 29;
    const CliRun r = runCli({"grade", "--master", kMaster, big, "/dev/zero", good.path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lines(r.out), (QStringList{"file,scored,possible", summaryLine(good)}));
    const QStringList err = lines(r.err);
    ASSERT_EQ(err.size(), 2) << r.err.toStdString();
    EXPECT_EQ(err[0],
              "brenvals-sql-cli grade: " + big + ": cannot be read: it is larger than 1 MB");
    EXPECT_EQ(err[1],
              "brenvals-sql-cli grade: /dev/zero: cannot be read: it is a device, not a file");
}

// Answer files that are no files are refused at once, each with what it is, and the files after
// them are marked: the run neither waits on a named pipe nor reads a device or a huge file.
TEST(GradeCommand, FilesThatAreNoFilesAreRefusedAndTheRunGoesOn) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    MadeAnswerFile first;
    first.path = copyAnswerFixture("Berg_Anna", dir.filePath("first.txt"));
    first.scored = 21;
    first.possible = 29;
    QStringList args{"grade", "--master", kMaster, "--out", dir.filePath("logs"), first.path};
    QStringList expected;
    for (const auto& c : bsql::testing::hostileFiles()) {
        const QString path = dir.filePath(QString::fromLatin1(c.name).replace('/', '_') + ".txt");
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, path));
        args << path;
        const QString says = c.kind == Hostile::Huge     ? "it is larger than 1 MB"
                             : c.kind == Hostile::Folder ? "it is a folder, not a file"
                             : c.kind == Hostile::LinkToZero
                                 ? "it is a device, not a file"
                                 : "it is a named pipe (FIFO), not a file";
        expected << "brenvals-sql-cli grade: " + path + ": cannot be read: " + says;
    }
    MadeAnswerFile last = first;
    last.path = copyAnswerFixture("Berg_Anna", dir.filePath("last.txt"));
    args << last.path;
    // The time-out only ends a run that waits for ever; a right one takes a second.
    const CliRun r = bsql::testing::runIsolated(kCli, args, 60000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(lines(r.out),
              (QStringList{"file,scored,possible", summaryLine(first), summaryLine(last)}));
    EXPECT_EQ(lines(r.err), expected);
}

// A master that is no file, or larger than a working copy may grow, is refused before a byte of
// it is read, and nothing is marked.
TEST(GradeCommand, AMasterThatIsNoFileIsRefusedUnread) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    const QString answers = copyAnswerFixture("Berg_Anna", dir.filePath("a.txt"));
    const QString master = dir.filePath("taxreg000.mdb");
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            bsql::testing::makeHostileFile(c.kind, master, QByteArray("SQLite format 3\0", 16)));
        const CliRun r =
            bsql::testing::runIsolated(kCli, {"grade", "--master", master, answers}, 60000);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        const char* says =
            c.kind == Hostile::Huge ? "is 300 MB, larger than the 4 MB the program can work with"
            : c.kind == Hostile::Folder     ? "it is a folder, not a file"
            : c.kind == Hostile::LinkToZero ? "it is a device, not a file"
                                            : "it is a named pipe (FIFO), not a file";
        EXPECT_TRUE(r.err.contains(says)) << r.err.toStdString();
    }
}

// The report, like each log, is a new file in place of a link of its name: the file the link led
// to is left as it was.
TEST(GradeCommand, TheReportReplacesALinkAsTheLogsDo) {
    QTemporaryDir dir;
    const QString answers = copyAnswerFixture("Berg_Anna", dir.filePath("anna.txt"));
    const QString elsewhere = dir.filePath("elsewhere.txt");
    ASSERT_TRUE(textfile::writeWhole(elsewhere, QStringLiteral("keep me\r\n")));
    const QString logs = dir.filePath("logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    const QString report = dir.filePath("class.html");
    ASSERT_TRUE(QFile::link(elsewhere, report));
    ASSERT_TRUE(QFile::link(elsewhere, dir.filePath("logs/anna.log")));
    const CliRun r =
        runCli({"grade", "--master", kMaster, "--out", logs, "--report", report, answers});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readBytes(elsewhere), QByteArray("keep me\r\n"));
    for (const QString& written : {report, dir.filePath("logs/anna.log")}) {
        SCOPED_TRACE(written.toStdString());
        EXPECT_FALSE(QFileInfo(written).isSymLink());
        EXPECT_TRUE(QFileInfo(written).isFile());
    }
    EXPECT_TRUE(readBytes(report).startsWith("<!DOCTYPE html>"));
    EXPECT_EQ(readBytes(dir.filePath("logs/anna.log")), fixtureLog("Berg_Anna"));
}

// A log is never written over an input: the run is refused before anything is marked.
TEST(GradeCommand, ALogOverAnInputFileIsRefused) {
    QTemporaryDir dir;
    const QString input = copyAnswerFixture("Berg_Anna", dir.filePath("bob.log"));
    const QByteArray before = readBytes(input);
    const QString other = copyAnswerFixture("Ek_Sara", dir.filePath("sara.txt"));
    for (const QStringList& files : {QStringList{input}, QStringList{other, input}}) {
        SCOPED_TRACE(files.join(' ').toStdString());
        const CliRun r =
            runCli(QStringList{"grade", "--master", kMaster, "--out", dir.path()} + files);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("would be written over the input file")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(readBytes(input), before);
        EXPECT_FALSE(QFile::exists(dir.filePath("sara.log")));
    }
}

// The same file under another name is still the input: a symbolic link, a hard link, a path
// spelt another way. Neither a log nor the report is written over it.
TEST(GradeCommand, AnOutputThatIsAnInputUnderAnotherNameIsRefused) {
    QTemporaryDir dir;
    const QString input = copyAnswerFixture("Berg_Anna", dir.filePath("anna.txt"));
    const QByteArray before = readBytes(input);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("logs")));
    ASSERT_TRUE(QFile::link(input, dir.filePath("logs/soft.log")));
    ASSERT_EQ(::link(QFile::encodeName(input).constData(),
                     QFile::encodeName(dir.filePath("logs/hard.log")).constData()),
              0);
    struct Case {
        const char* name;
        QStringList options;  // after grade --master
        QStringList files;
        QString refusal;
    };
    const QString logs = dir.filePath("logs");
    const std::vector<Case> cases = {
        {"log over a symbolic link", {"--out", logs}, {dir.filePath("soft.txt")}, "the log of"},
        {"log over a hard link", {"--out", logs}, {dir.filePath("hard.txt")}, "the log of"},
        {"report over another spelling",
         {"--report", dir.path() + "/logs/../anna.txt"},
         {input},
         "the report would be written over the input file " + input},
        {"report over a hard link", {"--report", logs + "/hard.log"}, {input}, "the report"},
    };
    // The logs are named for the inputs: soft.txt gives soft.log, the link to anna.txt.
    ASSERT_TRUE(QFile::link(input, dir.filePath("soft.txt")));
    ASSERT_TRUE(QFile::link(input, dir.filePath("hard.txt")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = runCli(QStringList{"grade", "--master", kMaster} + c.options + c.files);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.refusal.toUtf8())) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("would be written over the input file")) << r.err.toStdString();
        EXPECT_EQ(readBytes(input), before);
    }
}

// A run stopped by kill -9 leaves the part of a log; the next run into the folder removes it,
// but not the part of a run still going beside it.
TEST(GradeCommand, StalePartsOfEndedRunsAreRemoved) {
    QTemporaryDir dir;
    const QString out = dir.filePath("logs");
    ASSERT_TRUE(QDir().mkpath(out));
    // 4194999 is above the largest process id Linux hands out; this test's own process runs.
    const QString stale = ".bob.log.4194999-k3x9q0.part";
    const QString running =
        QStringLiteral(".eve.log.%1-k3x9q0.part").arg(QCoreApplication::applicationPid());
    for (const QString& name : {stale, running}) {
        QFile file(QDir(out).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString answers = copyAnswerFixture("Berg_Anna", dir.filePath("anna.txt"));
    const CliRun r = runCli({"grade", "--master", kMaster, "--out", out, answers});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{running, "anna.log"}));
}

// What an answer file says reaches the terminal escaped: an escape sequence in a question line
// is shown as \x1b, not sent raw.
TEST(GradeCommand, ControlCharactersInMessagesAreShownEscaped) {
    QTemporaryDir dir;
    const QString path = copyAnswerFixture("Berg_Anna", dir.filePath("evil.txt"));
    QByteArray bytes = readBytes(path);
    bytes += "\x1b]0;owned\x07\x1b[2J. not a question\r\nSELECT 1\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    const CliRun r = runCli({"grade", "--master", kMaster, path, path + "\x1b[1m"});
    EXPECT_EQ(r.exitCode, 1);
    for (char c = 0; c < 0x20; ++c) {
        if (c != '\n') {
            EXPECT_FALSE(r.err.contains(c)) << "control character " << int(c);
        }
    }
    EXPECT_TRUE(r.err.contains("\\x1b]0;owned\\x07\\x1b[2J")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("evil.txt\\x1b[1m: cannot be read")) << r.err.toStdString();
}

// A file cut inside a question block is marked as far as it goes, and the teacher is told.
TEST(GradeCommand, AFileCutInsideABlockIsReportedIncomplete) {
    QTemporaryDir dir;
    const QByteArray whole = readBytes(bsql::testing::fixturePath("Berg_Anna.txt"));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool incomplete;
    };
    const std::vector<Case> cases = {
        {"whole", whole, false},
        {"cut inside the last statement", whole.left(whole.size() - 5), true},
        {"cut after the last question line",
         whole.left(whole.lastIndexOf("\r\n", whole.size() - 3) + 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const CliRun r =
            runCli({"grade", "--master", kMaster, "--out", dir.filePath("logs"), path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(lines(r.out).size(), 2) << "the file is marked";
        EXPECT_EQ(r.err.contains(": the file is incomplete"), c.incomplete) << r.err.toStdString();
    }
}
