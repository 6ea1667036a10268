/*
 * Tests applyAnswerFile on a parsed answer file. Answers are placed by question position, and a
 * later block for the same position replaces an earlier one. Positions without a block, and saved
 * SQL left over from an earlier file, end up empty. The display names, test code and question
 * order also come from the file.
 */
#include "session/examination.h"

#include <gtest/gtest.h>

#include "answer_file_lines.h"

namespace bsql {
namespace {

using answerlog::kTestQuestions;
using answerlog::parseAnswerFile;
using bsql::testing::codeFor;
using bsql::testing::fileLines;
using bsql::testing::firstVariants;

TEST(AnswerFile, ALaterBlockForThePositionWinsAndMissingOnesAreEmpty) {
    const auto file = parseAnswerFile(fileLines({"3. first try", "SELECT 1", "1. q", "SELECT a",
                                                 "3. again", "SELECT 2", "14. last", ""}),
                                      {}, nullptr);
    ASSERT_TRUE(file);
    SessionState state;
    loadQuestionBank(state.questions);
    state.questions.questionCount = kTestQuestions;
    state.questions.savedSql[5] = QStringLiteral("left over from an earlier file");
    applyAnswerFile(*file, state);
    const QuestionSet& set = state.questions;
    EXPECT_EQ(set.savedSql[set.questionOrder[2]], QStringLiteral("SELECT 2"));
    EXPECT_EQ(set.savedSql[set.questionOrder[0]], QStringLiteral("SELECT a"));
    EXPECT_EQ(set.savedSql[set.questionOrder[1]], QString());
    EXPECT_EQ(set.savedSql[5], QString());
    EXPECT_EQ(state.displayNames[7], QStringLiteral("name7"));
    EXPECT_EQ(state.testCode, codeFor(firstVariants()));
    // Position 13 takes the first question of its group, the order that the code for first
    // variants gives.
    EXPECT_EQ(set.questionOrder[13], 13 * kGroupSize);
}

}  // namespace
}  // namespace bsql
