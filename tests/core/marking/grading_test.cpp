#include "marking/grading.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "answer_file_lines.h"
#include "made_answer_files.h"
#include "questions/model_answers.h"
#include "schema/vocabulary.h"
#include "test_support.h"

namespace bsql::marking {
namespace {

using answerlog::answerFileText;
using answerlog::kTestQuestions;
using answerlog::parseAnswerFile;
using answerlog::readAnswerFile;
using bsql::testing::answerFixtures;
using bsql::testing::codeFor;
using bsql::testing::firstVariants;
using bsql::testing::fixtureLog;
using bsql::testing::fixturePath;
using bsql::testing::linesOf;

// Each fixture marked on a fresh working copy on disk, as "Examine answers" marks it, gives its
// log byte for byte: right and wrong answers, an empty one, one in the database's own names that
// the spelling check rejects, a refused statement, a view, and the INSERT, UPDATE and DELETE
// questions.
TEST(Grading, MarksEachFixtureAsItsLogSays) {
    for (const auto& fixture : answerFixtures()) {
        SCOPED_TRACE(fixture.name.toStdString());
        QString why;
        const auto file =
            readAnswerFile(fixturePath(fixture.name + QStringLiteral(".txt")), {}, &why);
        ASSERT_TRUE(file) << why.toStdString();
        QTemporaryDir dir;
        DbError error;
        auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
        ASSERT_TRUE(database) << error.display().toStdString();
        const Grade grade = gradeAnswerFile(*file, *database);
        EXPECT_EQ(textfile::encode(grade.log), fixtureLog(fixture.name));
        EXPECT_EQ(grade.scored, fixture.scored);
        EXPECT_EQ(grade.possible, fixture.possible);
        EXPECT_FALSE(grade.outOfMemory);
    }
}

TEST(Grading, ThreeWrongThreePointAnswersScoreTwentyOfTwentyNine) {
    QuestionSet set = firstVariants();
    NameList names, schema;
    SeededRandom random(7);
    drawVocabulary(names, schema, random);
    int wrongThreePointers = 0;
    for (int p = 0; p < kTestQuestions; ++p) {
        const int bankIndex = set.questionOrder[p];
        const bool threePoints = recordFields(set.questionBank[bankIndex]).value(1) == "3";
        if (threePoints && wrongThreePointers < 3) {
            set.savedSql[bankIndex] = QStringLiteral("SELECT * FROM %1").arg(names[0]);
            ++wrongThreePointers;
        } else {
            set.savedSql[bankIndex] = renderModelAnswer(bankIndex, names);
        }
    }
    ASSERT_EQ(wrongThreePointers, 3);
    const auto file =
        parseAnswerFile(linesOf(answerFileText(names, codeFor(set), set)), {}, nullptr);
    ASSERT_TRUE(file);

    QTemporaryDir dir;
    DbError error;
    auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
    ASSERT_TRUE(database) << error.display().toStdString();
    const Grade grade = gradeAnswerFile(*file, *database);
    EXPECT_EQ(grade.scored, 20);
    EXPECT_EQ(grade.possible, 29);
    EXPECT_TRUE(grade.log.endsWith(QStringLiteral("\r\n\r\nSUM: 20 of 29")));
    const QStringList lines = grade.log.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, kVocabularySlots), QStringList(names.begin(), names.begin() + 16));
    EXPECT_EQ(lines[kVocabularySlots], codeFor(set));
    EXPECT_EQ(grade.log.count(QStringLiteral("- - - - > ")), 3);
    EXPECT_EQ(grade.log.count(QStringLiteral(" 0(3)\r\n")), 3);
}

// A wrong answer that the translation leaves nothing of (a SELECT without FROM) is kept as the
// student wrote it, as the log shows it, so the class's wrong answers never show it as empty.
TEST(Grading, AnAnswerWithoutFromIsKeptAsWritten) {
    QTemporaryDir dir;
    const NameList names = bsql::testing::handMadeNames();
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("SELECT 'hello'"), QStringLiteral("SELECT 'hello'")},
        {QStringLiteral("SELECT 42"), QStringLiteral("SELECT 42")},
        // Drawn names are put back into the schema's, as for any statement the class compares.
        {QStringLiteral("SELECT ") + names[2], QStringLiteral("SELECT Name")},
    };
    for (const auto& [statement, kept] : cases) {
        SCOPED_TRACE(statement.toStdString());
        const auto order = bsql::testing::firstVariantOrder();
        std::vector<bsql::testing::HandBlock> blocks = {{1, order[0], statement}};
        const QString path = bsql::testing::writeHandMadeAnswerFile(
            dir.filePath(QStringLiteral("hello.txt")), order, 3, 5, blocks);
        QString why;
        const auto file = readAnswerFile(path, {}, &why);
        ASSERT_TRUE(file) << why.toStdString();
        DbError error;
        auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
        ASSERT_TRUE(database) << error.display().toStdString();
        const Grade grade = gradeAnswerFile(*file, *database);
        ASSERT_FALSE(grade.positions.empty());
        const PositionMark& first = grade.positions[0];
        EXPECT_TRUE(first.answered);
        EXPECT_EQ(first.scored, 0);
        EXPECT_EQ(first.executed, kept);
        // The log holds the statement the student wrote.
        EXPECT_TRUE(
            grade.log.contains(QStringLiteral("\r\n") + statement + QStringLiteral("\r\n")));
    }
}

}  // namespace
}  // namespace bsql::marking
