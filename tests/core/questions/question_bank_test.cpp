#include "questions/question_bank.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <numeric>

#include "scripted_random.h"

using namespace bsql;

namespace {

QuestionSet loadedSet() {
    QuestionSet set;
    loadQuestionBank(set);
    return set;
}

std::vector<int> order(const QuestionSet& set) {
    return {set.questionOrder.begin(), set.questionOrder.begin() + set.questionCount};
}

}  // namespace

TEST(QuestionBank, RecordsHaveNineFieldsAndTheirGroupsShareCategoryPointsAndKind) {
    QuestionSet set = loadedSet();
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        SCOPED_TRACE(bankIndex);
        QStringList f = recordFields(set.questionBank[bankIndex]);
        ASSERT_EQ(f.size(), 9);
        QStringList first = recordFields(set.questionBank[bankIndex - bankIndex % 4]);
        EXPECT_EQ(f[0], first[0]);
        EXPECT_EQ(f[1], first[1]);
        EXPECT_EQ(f[3], first[3]);
    }
    for (int bankIndex = kBankRecordCount; bankIndex < kListSlots; ++bankIndex)
        EXPECT_TRUE(set.questionBank[bankIndex].isEmpty());
}

TEST(QuestionBank, KeepsTheRecordsCharacterForCharacter) {
    QuestionSet set = loadedSet();
    EXPECT_EQ(set.questionBank[4],
              QString::fromUtf8("0::1::Fetch only the names of companies!::SELECT::"
                                "\xc2\xa7tblCompany.Name\xc2\xbd::FROM::tblCompany::-::-"));
    EXPECT_EQ(set.questionBank[27],
              QString::fromUtf8(
                  "2::2::Please produce a list with all information in the salary table where "
                  "the salary paid by the company is 7000 or greater!::SELECT::\xc2\xa7tblSalary."
                  "Income\xc2\xbd\xc2\xa7tblSalary.Year\xc2\xbd\xc2\xa7tblSalary.CId\xc2\xbd"
                  "\xc2\xa7tblSalary.PId::FROM::tblSalary::1a\xc2\xbdIncome>=7000/tblsalary."
                  "Income>=7000::-"));
    EXPECT_EQ(set.questionBank[55],
              QString::fromUtf8("6::2::Sark cannot avoid being a tax area, but they are free to "
                                "chose the tax rate. They chose 0! (Do not use percentage "
                                "sign!)::UPDATE::tblTaxArea::Tax=0::-::1a\xc2\xbdtblTaxArea.Name="
                                "'Sark'::-"));
    int sixteenWithTrailingSeparator = 0;
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex)
        if (recordFields(set.questionBank[bankIndex])[4].endsWith(QChar(0xBD)))
            ++sixteenWithTrailingSeparator;
    EXPECT_EQ(sixteenWithTrailingSeparator, 16);
    // Total points of one variant per group.
    int points = 0;
    for (int g = 0; g < 14; ++g) points += recordFields(set.questionBank[4 * g])[1].toInt();
    EXPECT_EQ(points, 29);
}

TEST(QuestionBank, ModeOneTakesAllVariantsOfTheChosenCategoriesInBankOrder) {
    struct Case {
        QString categories;
        std::vector<int> expected;
    };
    std::vector<int> all(56);
    std::iota(all.begin(), all.end(), 0);
    const std::vector<Case> cases = {
        {"0", {0, 1, 2, 3, 4, 5, 6, 7}},
        {";6", {52, 53, 54, 55}},
        {";2;5", {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 44, 45, 46, 47, 48, 49, 50, 51}},
        {"0;1;2;3;4;5;6", all},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.categories.toStdString());
        QuestionSet set = loadedSet();
        set.chosenCategories = c.categories;
        SeededRandom random(1);
        int max = selectQuestions(set, Mode::PractiseQuestions, random);
        EXPECT_EQ(order(set), c.expected);
        EXPECT_EQ(max, static_cast<int>(c.expected.size()) - 1);
    }
}

TEST(QuestionBank, ModesTwoAndThreeTakeOneVariantPerGroupAndClearSavedStatements) {
    for (int mode : {2, 3}) {
        for (double draw : {0.0, 0.3, 0.6, 0.99}) {
            QuestionSet set = loadedSet();
            set.chosenCategories = "0";  // not consulted outside mode 1
            set.savedSql[5] = "SELECT 1";
            ScriptedRandom random({draw});
            EXPECT_EQ(selectQuestions(set, Mode(mode), random), 13);
            ASSERT_EQ(set.questionCount, 14);
            for (int g = 0; g < 14; ++g) EXPECT_EQ(set.questionOrder[g], 4 * g + int(draw * 4));
            EXPECT_TRUE(set.savedSql[5].isEmpty());
        }
    }
}

TEST(QuestionBank, ShuffleThenUnsortRestoresBankOrder) {
    QuestionSet set = loadedSet();
    SeededRandom random(42);
    selectQuestions(set, Mode::TestYourself, random);
    std::vector<int> before = order(set);
    shuffleQuestions(set, random);
    std::vector<int> shuffled = order(set);
    EXPECT_NE(shuffled, before);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), before.begin()));
    unsortQuestions(set);
    EXPECT_EQ(order(set), before);
    EXPECT_TRUE(std::is_sorted(before.begin(), before.end()));
}

TEST(QuestionBank, ShuffleAndSortOfZeroOrOneQuestionChangeNothing) {
    for (int count : {0, 1}) {
        QuestionSet set = loadedSet();
        set.questionCount = count;
        set.questionOrder[0] = 7;
        set.questionOrder[1] = 3;
        SeededRandom random(3);
        shuffleQuestions(set, random);
        unsortQuestions(set);
        EXPECT_EQ(set.questionOrder[0], 7);
        EXPECT_EQ(set.questionOrder[1], 3);
    }
}
