#include "answerlog/grading.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "made_answer_files.h"
#include "test_support.h"

namespace bsql::answerlog {
namespace {

using bsql::testing::answerFixtures;
using bsql::testing::fixtureLog;
using bsql::testing::fixturePath;

// Each fixture marked on a fresh working copy on disk, as "Examine answers" marks it, gives its
// log byte for byte: right and wrong answers, an empty one, one in the database's own names that
// the spelling check rejects, a refused statement, a view, and the INSERT, UPDATE and DELETE
// questions.
TEST(Grading, MarksEachFixtureAsItsLogSays) {
    for (const auto& fixture : answerFixtures()) {
        SCOPED_TRACE(fixture.name.toStdString());
        QString why;
        const auto file = readAnswerFile(fixturePath(fixture.name + QStringLiteral(".txt")),
                                         kTestQuestions, &why);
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

}  // namespace
}  // namespace bsql::answerlog
