/*
 * Checks which question categories may hold each statement kind. categoriesOfKind returns the list
 * of categories for a kind, and categoryHoldsKind must agree with that list for every category
 * from -1 to 7, so a number outside the list holds nothing. The bank's own records are then run
 * through the same check.
 */
#include "questions/question_category.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "questions/question_bank.h"

namespace bsql {
namespace {

TEST(QuestionCategory, EachCategoryHoldsItsKindOfStatement) {
    struct Case {
        const char* kind;
        std::vector<int> categories;
    };
    const std::vector<Case> cases = {
        {"SELECT", {0, 1, 2, 3, 4}},
        {"INSERT", {5}},
        {"DELETE", {5}},
        {"UPDATE", {6}},
        {"select", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Kinds match case-sensitively, so "select" and the empty kind belong to no category.
        EXPECT_EQ(categoriesOfKind(QString::fromLatin1(c.kind)), c.categories);
        for (int category = -1; category <= 7; ++category)
            EXPECT_EQ(
                categoryHoldsKind(category, QString::fromLatin1(c.kind)),
                std::find(c.categories.begin(), c.categories.end(), category) != c.categories.end())
                << category;
    }
}

// The bank files every question of its own under a category that holds its kind.
TEST(QuestionCategory, EveryBankQuestionFitsItsCategory) {
    for (int slot = 0; slot < kBankRecordCount; ++slot) {
        const QStringList fields = recordFields(bankRecords()[std::size_t(slot)]);
        // Field 0 of a record holds its category and field 3 its kind.
        EXPECT_TRUE(categoryHoldsKind(fields.value(0).toInt(), fields.value(3)))
            << slot << ": " << fields.join(QStringLiteral("::")).toStdString();
    }
}

}  // namespace
}  // namespace bsql
