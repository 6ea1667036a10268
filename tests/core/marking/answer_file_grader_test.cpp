#include "marking/answer_file_grader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "hostile_files.h"
#include "made_answer_files.h"
#include "questions/model_answers.h"
#include "test_support.h"

namespace bsql::marking {
namespace {

using bsql::testing::answerFixtures;
using bsql::testing::copyAnswerFixture;
using bsql::testing::fixtureLog;
using bsql::testing::fixturePath;
using bsql::testing::makeAnswerFile;
using bsql::testing::referenceLog;

QByteArray master() {
    QString why;
    const auto image = readMasterImage(bsql::testing::masterPath(), &why);
    EXPECT_TRUE(image) << why.toStdString();
    return image.value_or(QByteArray());
}

std::unique_ptr<AnswerFileGrader> makeGrader(int timeLimitSeconds = 0) {
    QString why;
    auto grader = AnswerFileGrader::create(master(), timeLimitSeconds, &why);
    EXPECT_TRUE(grader) << why.toStdString();
    return grader;
}

}  // namespace

// Many tests, one grader: each is marked as on a fresh working copy on disk, byte for byte.
TEST(AnswerFileGrader, MarksAsTheExaminationOnAFreshWorkingCopy) {
    QTemporaryDir dir;
    auto grader = makeGrader();
    ASSERT_TRUE(grader);
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        std::set<int> wrong;
        for (int k = 0; k < int(seed % 4); ++k) wrong.insert(int(seed * 3 + k * 5) % 14);
        const auto made =
            makeAnswerFile(dir.filePath(QStringLiteral("s%1.txt").arg(seed)), seed, wrong);
        QString why;
        const auto grade = grader->gradeFile(made.path, &why);
        ASSERT_TRUE(grade) << why.toStdString();
        EXPECT_EQ(textfile::encode(grade->log), referenceLog(made.path));
        EXPECT_EQ(grade->scored, made.scored);
        EXPECT_EQ(grade->possible, made.possible);
    }
}

// The fixtures marked in memory give their logs byte for byte.
TEST(AnswerFileGrader, MarksEachFixtureAsItsLogSays) {
    auto grader = makeGrader();
    ASSERT_TRUE(grader);
    for (const auto& fixture : answerFixtures()) {
        SCOPED_TRACE(fixture.name.toStdString());
        QString why;
        const auto grade = grader->gradeFile(fixturePath(fixture.name + ".txt"), &why);
        ASSERT_TRUE(grade) << why.toStdString();
        EXPECT_EQ(textfile::encode(grade->log), fixtureLog(fixture.name));
        EXPECT_EQ(grade->scored, fixture.scored);
        EXPECT_EQ(grade->possible, fixture.possible);
    }
}

// What one file's statements do to the database is gone before the next file: here the first
// drops every table its questions use, and the second still gets full marks.
TEST(AnswerFileGrader, OneFilesChangesNeverReachTheNext) {
    QTemporaryDir dir;
    NameList names = makeAnswerFile(dir.filePath("probe.txt"), 7, {}).names;
    std::map<int, QString> drops;
    for (int p = 0; p < 4; ++p)
        drops[p] = QStringLiteral("DROP TABLE ") + names[std::array{0, 3, 6, 12}[p]];
    const auto vandal = makeAnswerFile(dir.filePath("vandal.txt"), 7, {}, drops);
    const QString next = copyAnswerFixture("Holm_Per", dir.filePath("next.txt"));

    auto grader = makeGrader();
    ASSERT_TRUE(grader);
    QString why;
    const auto first = grader->gradeFile(vandal.path, &why);
    ASSERT_TRUE(first) << why.toStdString();
    EXPECT_EQ(textfile::encode(first->log), referenceLog(vandal.path));
    const auto second = grader->gradeFile(next, &why);
    ASSERT_TRUE(second) << why.toStdString();
    EXPECT_EQ(second->scored, 29);
    EXPECT_EQ(textfile::encode(second->log), fixtureLog("Holm_Per"));
}

// Nor can a file leave anything on the connection that the next file would meet: views named
// TEMP and BEGIN make those words known to the normaliser, then a temporary view hides the
// company table and a transaction is left open.
TEST(AnswerFileGrader, OneFileLeavesNothingOnTheConnection) {
    QTemporaryDir dir;
    const NameList names = makeAnswerFile(dir.filePath("probe.txt"), 9, {}).names;
    const QString company = names[0], companyId = names[1];
    const std::map<int, QString> crafted = {
        {0, QStringLiteral("CREATE VIEW TEMP AS SELECT * FROM ") + company},
        {1, QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %1 WHERE %2=0")
                .arg(company, companyId)},
        {2, QStringLiteral("CREATE VIEW BEGIN AS SELECT * FROM ") + company},
        {3, QStringLiteral("BEGIN")},
    };
    const auto crafty = makeAnswerFile(dir.filePath("crafty.txt"), 9, {}, crafted);
    const QString next = copyAnswerFixture("Lund_Eva", dir.filePath("next.txt"));

    auto grader = makeGrader();
    ASSERT_TRUE(grader);
    QString why;
    const auto first = grader->gradeFile(crafty.path, &why);
    ASSERT_TRUE(first) << why.toStdString();
    const auto second = grader->gradeFile(next, &why);
    ASSERT_TRUE(second) << why.toStdString();
    EXPECT_EQ(second->scored, 15);
    EXPECT_EQ(textfile::encode(second->log), fixtureLog("Lund_Eva"));
}

// A file is marked only as the test its code names could have been: a code no test has is
// refused with its reason, blocks that ask other questions than the code names with the one
// reason, and a date no year has is told beside the mark.
TEST(AnswerFileGrader, MarksOnlyTheTestTheCodeNames) {
    QTemporaryDir dir;
    using namespace bsql::testing;
    auto twoOfGroupZero = [] {
        auto order = firstVariantOrder();
        order[1] = 1;
        return order;
    }();
    struct Case {
        const char* name;
        QString path;
        QString refused;  // a part of the reason; empty: marked
        int scored = 0;
        QString impossibleDate;
    };
    const std::vector<Case> cases = {
        {"every position names slot 0, answered right once",
         writeSlotZeroEverywhereFile(dir.filePath("zero.txt")),
         "bank slot 0 twice",
         0,
         {}},
        {"two questions of group 0",
         writeHandMadeAnswerFile(dir.filePath("group.txt"), twoOfGroupZero, 3, 5,
                                 {{1, 0, renderModelAnswer(0, handMadeNames())},
                                  {2, 1, renderModelAnswer(1, handMadeNames())}}),
         "two questions of group 0",
         0,
         {}},
        {"blocks that ask the next variant",
         writeOtherQuestionsFile(dir.filePath("other.txt")),
         answerlog::kQuestionsNotTheCodes,
         0,
         {}},
        {"31 February",
         writeFirstVariantsFile(dir.filePath("feb31.txt"), 2, 31),
         {},
         29,
         "31 February"},
        {"31 April", writeFirstVariantsFile(dir.filePath("apr31.txt"), 4, 31), {}, 29, "31 April"},
        {"29 February", writeFirstVariantsFile(dir.filePath("feb29.txt"), 2, 29), {}, 29, {}},
    };
    auto grader = makeGrader();
    ASSERT_TRUE(grader);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        const auto grade = grader->gradeFile(c.path, &why);
        if (!c.refused.isEmpty()) {
            EXPECT_FALSE(grade) << "marked " << (grade ? grade->scored : 0) << " of "
                                << (grade ? grade->possible : 0);
            EXPECT_TRUE(why.contains(c.refused)) << why.toStdString();
            continue;
        }
        ASSERT_TRUE(grade) << why.toStdString();
        EXPECT_EQ(grade->scored, c.scored);
        EXPECT_EQ(grade->possible, 29);
        EXPECT_EQ(grade->impossibleDate, c.impossibleDate);
    }
    // The reason is the whole of it, as grade and the class window show it.
    QString why;
    EXPECT_FALSE(grader->gradeFile(cases[2].path, &why));
    EXPECT_EQ(why, QStringLiteral("the questions in this file are not the questions its code "
                                  "names"));
}

// A test with the school's questions is marked with them: each answer earns its question's
// points, the school's included, and the marks say which question was asked.
TEST(AnswerFileGrader, MarksTheSchoolsQuestionsOfATest) {
    using namespace bsql::testing;
    QTemporaryDir dir;
    const QStringList school = schoolRecords();
    const std::vector<int> order = firstVariantsAndSchool({56, 58});
    QString why;
    auto grader = AnswerFileGrader::create(master(), 0, &why, school);
    ASSERT_TRUE(grader) << why.toStdString();
    struct Case {
        const char* name;
        std::set<int> wrong;  // positions from 0 left unanswered
    };
    const std::vector<Case> cases = {
        {"every answer right", {}},
        {"the school's question at position 3 unanswered", {2}},
        {"a bank question unanswered", {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto made =
            writeSchoolTestFile(dir.filePath(QStringLiteral("school.txt")), school, order, c.wrong);
        const auto grade = grader->gradeFile(made.path, &why);
        ASSERT_TRUE(grade) << why.toStdString();
        EXPECT_EQ(grade->scored, made.scored);
        EXPECT_EQ(grade->possible, made.possible);
        ASSERT_EQ(grade->positions.size(), order.size());
        const PositionMark& asked = grade->positions[2];
        EXPECT_EQ(asked.bankIndex, 58);
        EXPECT_EQ(asked.question, schoolQuestions()[2].text);
        const int points = questionPoints(recordFields(school[2]).value(1));
        EXPECT_EQ(asked.points, points);
        EXPECT_EQ(asked.scored, c.wrong.count(2) ? 0 : points);
        EXPECT_EQ(grade->positions[14].bankIndex, 56);
        EXPECT_EQ(grade->positions[14].scored, grade->positions[14].points);
        EXPECT_TRUE(grade->log.contains(QStringLiteral("15. ") + schoolQuestions()[0].text))
            << grade->log.toStdString();
        EXPECT_TRUE(grade->log.endsWith(
            QStringLiteral("SUM: %1 of %2").arg(made.scored).arg(made.possible)));
    }
}

// A file is never marked with other school questions than it was written with: blocks that ask
// other texts, or a code naming a school question there is none of, are refused with the reason.
TEST(AnswerFileGrader, AFileOfOtherSchoolQuestionsIsNotMarked) {
    using namespace bsql::testing;
    QTemporaryDir dir;
    const QString written = writeSchoolTestFile(dir.filePath(QStringLiteral("school.txt")),
                                                schoolRecords(), firstVariantsAndSchool({56, 58}))
                                .path;
    const QString forged = writeSchoolTestFile(dir.filePath(QStringLiteral("forged.txt")),
                                               schoolRecords(), firstVariantsAndSchool({56, 60}))
                               .path;
    struct Case {
        const char* name;
        QString path;
        QStringList school;  // the school's questions at hand when marking
        QString reason;
    };
    const std::vector<Case> cases = {
        {"another school's questions", written, otherSchoolRecords(),
         answerlog::kQuestionsNotTheCodes},
        {"fewer school questions than the code names", written, schoolRecords(2),
         "the test code names school question 3 at position 3, but the school's questions hold "
         "only 2"},
        {"no school questions", written, {}, "but there are no school questions"},
        {"a forged code naming slot 60", forged, schoolRecords(2),
         "the test code names school question 5 at position 3, but the school's questions hold "
         "only 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        auto grader = AnswerFileGrader::create(master(), 0, &why, c.school);
        ASSERT_TRUE(grader) << why.toStdString();
        const auto grade = grader->gradeFile(c.path, &why);
        EXPECT_FALSE(grade);
        EXPECT_TRUE(why.contains(c.reason, Qt::CaseInsensitive)) << why.toStdString();
    }
    // A file read with the school's questions is still refused by a grader that has fewer.
    QString why;
    const auto file = answerlog::readAnswerFile(written, schoolRecords(), &why);
    ASSERT_TRUE(file) << why.toStdString();
    auto grader = AnswerFileGrader::create(master(), 0, &why, schoolRecords(1));
    ASSERT_TRUE(grader) << why.toStdString();
    EXPECT_FALSE(grader->grade(*file, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("school question 3"))) << why.toStdString();
}

TEST(AnswerFileGrader, NamesTheLogAfterTheFile) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"class/vanBerg_AnnaMaria.txt", "vanBerg_AnnaMaria.log"},
        {"/tmp/Lund_Eva.answers.txt", "Lund_Eva.answers.log"},
        {"answers", "answers.log"},
        {"C_D.TXT", "C_D.log"},
    };
    for (const auto& [path, log] : cases) EXPECT_EQ(examinationLogName(path), log);
}

TEST(AnswerFileGrader, ReadsOnlyADatabaseAsMaster) {
    QTemporaryDir dir;
    const QString text = dir.filePath("text.mdb");
    ASSERT_TRUE(textfile::writeWhole(text, QStringLiteral("no database\r\n")));
    struct Case {
        QString path;
        QString says;
    };
    const std::vector<Case> cases = {
        {dir.filePath("missing.mdb"), "does not exist"},
        {dir.path(), "cannot be read: it is a folder, not a file"},
        {text, "is not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString why;
        EXPECT_FALSE(readMasterImage(c.path, &why));
        EXPECT_TRUE(why.contains(c.says)) << why.toStdString();
    }
    EXPECT_FALSE(master().isEmpty());
}

// A master that is no file is refused at once, and one larger than a working copy may grow is
// refused by its size before it is read.
TEST(AnswerFileGrader, AMasterThatIsNoFileIsRefusedWithoutWaiting) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    const QString path = dir.filePath("taxreg000.mdb");
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, path));
        const QString why = bsql::testing::endsWithoutWaiting(dir.path(), [&] {
            QString reason;
            EXPECT_FALSE(readMasterImage(path, &reason));
            return reason;
        });
        const QString says = c.kind == Hostile::Huge
                                 ? QStringLiteral(
                                       "is 300 MB, larger than the 4 MB the program "
                                       "can work with")
                             : c.kind == Hostile::Folder     ? QStringLiteral("a folder")
                             : c.kind == Hostile::LinkToZero ? QStringLiteral("a device")
                                                             : QStringLiteral("a named pipe");
        EXPECT_TRUE(why.contains(says)) << why.toStdString();
    }
}

// Files are marked on several threads, each with its own connection; the results keep the order
// of the files, a file that cannot be read has its reason, and logs go where asked.
TEST(AnswerFileGrader, SpreadsFilesOverThreadsInTheirOrder) {
    QTemporaryDir dir;
    QStringList paths;
    std::vector<bsql::testing::MadeAnswerFile> made;
    QStringList fixtureOf;
    for (int i = 0; i < 9; ++i) {
        if (i == 4) {
            paths << dir.filePath("missing.txt");
            made.emplace_back();
            fixtureOf << QString();
            continue;
        }
        const auto& fixture = answerFixtures()[i % answerFixtures().size()];
        bsql::testing::MadeAnswerFile f;
        f.path = copyAnswerFixture(fixture.name, dir.filePath(QStringLiteral("f%1.txt").arg(i)));
        f.scored = fixture.scored;
        made.push_back(f);
        fixtureOf.push_back(fixture.name);
        paths << f.path;
    }
    for (int jobs : {1, 3}) {
        SCOPED_TRACE(jobs);
        GradeJob job;
        job.master = master();
        job.jobs = jobs;
        job.logDirectory = dir.filePath(QStringLiteral("logs%1").arg(jobs));
        ASSERT_TRUE(QDir().mkpath(job.logDirectory));
        // Each file is told once, in the order given, with what the result will hold.
        std::vector<std::pair<qsizetype, std::optional<int>>> told;
        job.marked = [&](qsizetype i, const FileGrade& result) {
            told.emplace_back(
                i, result.grade ? std::optional<int>(result.grade->scored) : std::nullopt);
        };
        const std::vector<FileGrade> results = gradeAnswerFiles(paths, job);
        ASSERT_EQ(results.size(), size_t(paths.size()));
        ASSERT_EQ(told.size(), size_t(paths.size()));
        for (int i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(told[i].first, i);
            EXPECT_EQ(told[i].second, results[i].grade
                                          ? std::optional<int>(results[i].grade->scored)
                                          : std::nullopt);
        }
        for (int i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(paths[i].toStdString());
            if (i == 4) {
                EXPECT_FALSE(results[i].grade);
                EXPECT_TRUE(results[i].error.contains("cannot be read"))
                    << results[i].error.toStdString();
                continue;
            }
            ASSERT_TRUE(results[i].grade) << results[i].error.toStdString();
            EXPECT_TRUE(results[i].error.isEmpty());
            EXPECT_EQ(results[i].grade->scored, made[i].scored);
            QFile log(QDir(job.logDirectory).filePath(QStringLiteral("f%1.log").arg(i)));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_EQ(log.readAll(), fixtureLog(fixtureOf[i]));
        }
        // Nothing half-written is left beside the logs.
        EXPECT_EQ(QDir(job.logDirectory).entryList(QDir::Files | QDir::Hidden).size(), 8);
    }
}

}  // namespace bsql::marking
