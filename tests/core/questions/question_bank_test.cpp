/*
 * Tests loading the question bank and choosing and ordering questions from it. Loading fills the
 * first kBankRecordCount slots with records of nine "::"-separated fields, four variants to a
 * group. loadSchoolQuestions puts the school's records after the bank, from slot 56.
 * selectQuestions writes questionOrder and questionCount by mode, and shuffleQuestions,
 * unsortQuestions and shuffleKeepingSchoolLast reorder that selection. SeededRandom gives
 * repeatable orders, while ScriptedRandom hands out listed draws so a test can fix which variant
 * or school question each draw picks.
 */
#include "questions/question_bank.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <numeric>

#include "scripted_random.h"

using namespace bsql;

namespace {

// Each test starts from a freshly loaded set, so a selection made in one case cannot leak into the
// next.
QuestionSet loadedSet() {
    QuestionSet set;
    loadQuestionBank(set);
    return set;
}

// Only the first questionCount entries of questionOrder form the selection; the rest are ignored
// here.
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
        // bankIndex - bankIndex % 4 is the first variant of the record's group, e.g. slot 27 maps
        // to 24, so every variant is compared with that one on fields 0, 1 and 3.
        QStringList first = recordFields(set.questionBank[bankIndex - bankIndex % 4]);
        EXPECT_EQ(f[0], first[0]);
        EXPECT_EQ(f[1], first[1]);
        EXPECT_EQ(f[3], first[3]);
    }
    // Slots past the bank must be empty after loading; school questions are loaded into them
    // later.
    for (int bankIndex = kBankRecordCount; bankIndex < kListSlots; ++bankIndex)
        EXPECT_TRUE(set.questionBank[bankIndex].isEmpty());
}

TEST(QuestionBank, KeepsTheRecordsCharacterForCharacter) {
    QuestionSet set = loadedSet();
    // Records are compared byte for byte through fromUtf8, so any change of separator, spacing or
    // field order in a stored record fails here.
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
    // Counts the records whose field 4 ends with the 0xBD separator; exactly 16 must, so a load
    // that trimmed the trailing separator would show.
    int sixteenWithTrailingSeparator = 0;
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex)
        if (recordFields(set.questionBank[bankIndex])[4].endsWith(QChar(0xBD)))
            ++sixteenWithTrailingSeparator;
    EXPECT_EQ(sixteenWithTrailingSeparator, 16);
    // Total points of one variant per group.
    int points = 0;
    // Slot 4 * g is the first variant of group g, and the first test shows that variants share
    // their points, so this sums the points of a full test of 14 groups.
    for (int g = 0; g < 14; ++g) points += recordFields(set.questionBank[4 * g])[1].toInt();
    EXPECT_EQ(points, 29);
}

TEST(QuestionBank, ModeOneTakesAllVariantsOfTheChosenCategoriesInBankOrder) {
    struct Case {
        QString categories;
        std::vector<int> expected;
    };
    // all holds 0 to 55, the whole bank, the expected selection when every category 0 to 6 is
    // chosen.
    std::vector<int> all(56);
    std::iota(all.begin(), all.end(), 0);
    // Categories own different numbers of groups: 0 gives two (slots 0-7), 6 gives one (52-55),
    // and 2 gives three (16-27). A leading ";" is accepted, and the empty string selects nothing.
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
        // The return value is the last index of the selection, questionCount - 1, so an empty
        // selection gives -1.
        EXPECT_EQ(max, static_cast<int>(c.expected.size()) - 1);
    }
}

TEST(QuestionBank, ModesTwoAndThreeTakeOneVariantPerGroupAndClearSavedStatements) {
    for (int mode : {2, 3}) {
        for (double draw : {0.0, 0.3, 0.6, 0.99}) {
            QuestionSet set = loadedSet();
            set.chosenCategories = "0";  // not consulted outside mode 1
            set.savedSql[5] = "SELECT 1";
            // A single scripted value serves every draw, so each group takes variant int(draw *
            // 4): 0.3 gives 1, 0.6 gives 2, 0.99 gives 3.
            ScriptedRandom random({draw});
            EXPECT_EQ(selectQuestions(set, Mode(mode), random), 13);
            ASSERT_EQ(set.questionCount, 14);
            // Group g's pick is 4 * g plus that variant, e.g. a draw of 0.6 in group 5 gives 22.
            for (int g = 0; g < 14; ++g) EXPECT_EQ(set.questionOrder[g], 4 * g + int(draw * 4));
            // Selecting in these modes clears the statement saved for slot 5.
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
    // With seed 42 the shuffle of the 14 must actually move something, or the unsort check below
    // would prove nothing.
    EXPECT_NE(shuffled, before);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), before.begin()));
    // unsortQuestions must return exactly the selection order, which is ascending because groups
    // are selected in bank order.
    unsortQuestions(set);
    EXPECT_EQ(order(set), before);
    EXPECT_TRUE(std::is_sorted(before.begin(), before.end()));
}

TEST(QuestionBank, ShuffleAndSortOfZeroOrOneQuestionChangeNothing) {
    for (int count : {0, 1}) {
        QuestionSet set = loadedSet();
        set.questionCount = count;
        // Slots 0 and 1 are set out of order on purpose, so any shuffle or sort reaching past a
        // count of 0 or 1 would change them.
        set.questionOrder[0] = 7;
        set.questionOrder[1] = 3;
        SeededRandom random(3);
        shuffleQuestions(set, random);
        unsortQuestions(set);
        EXPECT_EQ(set.questionOrder[0], 7);
        EXPECT_EQ(set.questionOrder[1], 3);
    }
}

// The school's questions of the tests below: categories 2, 0, 6 and 2, in slots 56 to 59.
namespace {

const QStringList kSchool = {
    QString::fromUtf8("2::2::Fetch the person with id 3!::SELECT::\xc2\xa7tblPerson.PId\xc2\xbd"
                      "\xc2\xa7tblPerson.FName\xc2\xbd\xc2\xa7tblPerson.LName\xc2\xbd\xc2\xa7tblPerson."
                      "MarriedTo\xc2\xbd\xc2\xa7tblPerson.TId\xc2\xbd\xc2\xa7tblPerson.LastRaid::FROM::"
                      "tblPerson::1a\xc2\xbdtblPerson.PId=3::-"),
    QString::fromUtf8("0::1::Fetch the names and tax rates of the tax areas!::SELECT::\xc2\xa7"
                      "tblTaxArea.Name\xc2\xbd\xc2\xa7tblTaxArea.Tax::FROM::tblTaxArea::-::-"),
    QString::fromUtf8("6::2::London raises its tax to 31!::UPDATE::tblTaxArea::Tax=31::-::1a"
                      "\xc2\xbdtblTaxArea.Name='London'::-"),
    QString::fromUtf8("2::2::Fetch the companies with id 2!::SELECT::\xc2\xa7tblCompany.CId\xc2\xbd"
                      "\xc2\xa7tblCompany.Name::FROM::tblCompany::1a\xc2\xbdtblCompany.CId=2::-"),
};

QuestionSet setWithSchool(int schoolQuestions) {
    QuestionSet set = loadedSet();
    // mid(0, n) passes the first n records of kSchool, so 0 loads none.
    loadSchoolQuestions(set, kSchool.mid(0, schoolQuestions));
    return set;
}

// Both ends are included, e.g. range(16, 27) gives the twelve values 16 to 27.
std::vector<int> range(int first, int last) {
    std::vector<int> r(static_cast<std::size_t>(last - first + 1));
    std::iota(r.begin(), r.end(), first);
    return r;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The first variant of each of the 14 groups, as a draw of 0.0 gives.
const std::vector<int> kFirstVariants = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52};

}  // namespace

TEST(QuestionBank, ModeOneTakesTheSchoolsQuestionsOfTheChosenCategoriesAfterTheBanks) {
    struct Case {
        const char* name;
        QString categories;
        int school;  // school questions loaded, from the start of kSchool
        std::vector<int> expected;
    };
    // School questions follow all bank slots, in load order and filtered by their field-0
    // category. For "0;2" this gives 56, 57 and 59, leaving out 58 of category 6. The marker S
    // takes every loaded school question, with or without a leading separator.
    const std::vector<Case> cases = {
        {"none loaded", ";2", 0, range(16, 27)},
        {"one, its category chosen", ";2", 1, joined({range(16, 27), {56}})},
        {"one, another category", "0", 1, range(0, 7)},
        {"several under their categories", "0;2", 4, joined({range(0, 7), range(16, 27), {56, 57, 59}})},
        {"a category holding one", ";6", 4, joined({range(52, 55), {58}})},
        {"the marker alone", ";S", 4, {56, 57, 58, 59}},
        {"the marker without a separator", "S", 2, {56, 57}},
        {"the marker and a category", ";2;S", 4, joined({range(16, 27), {56, 57, 58, 59}})},
        {"the marker, none loaded", ";S", 0, {}},
        {"everything", "0;1;2;3;4;5;6;S", 4, range(0, 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionSet set = setWithSchool(c.school);
        set.chosenCategories = c.categories;
        set.savedSql[56] = "SELECT 1";
        SeededRandom random(1);
        const int max = selectQuestions(set, Mode::PractiseQuestions, random);
        EXPECT_EQ(order(set), c.expected);
        EXPECT_EQ(max, static_cast<int>(c.expected.size()) - 1);
        // The saved statement in the first school slot must be cleared; this is checked only when
        // a school question was loaded into it.
        if (c.school > 0) {
            EXPECT_TRUE(set.savedSql[56].isEmpty());
        }
    }
}

TEST(QuestionBank, ModesTwoAndThreeDrawTheSchoolsQuestionsAfterTheGroups) {
    struct Case {
        const char* name;
        Mode mode;
        int school;
        int inTest;
        std::vector<double> schoolDraws;  // the draws after the 14 for the groups
        std::vector<int> expectedSchool;
    };
    // Mode 2 takes every loaded school question whatever inTest says, while mode 3 takes inTest of
    // them, capped at the number loaded: ten asked of one loaded gives one.
    const std::vector<Case> cases = {
        {"mode 2, none", Mode::TestYourself, 0, 0, {}, {}},
        {"mode 2, one", Mode::TestYourself, 1, 0, {0.7}, {56}},
        // Each draw picks one of those not taken yet: the third of four (58), the first of the
        // three left (57), the second of the two left (59), the last (56).
        {"mode 2, several", Mode::TestYourself, 4, 0, {0.5, 0.0, 0.9, 0.0}, {58, 57, 59, 56}},
        {"mode 2, the test's number is not consulted", Mode::TestYourself, 2, 1, {0.0, 0.0}, {56, 57}},
        {"mode 3, none asked", Mode::Test, 4, 0, {}, {}},
        {"mode 3, none there", Mode::Test, 0, 3, {}, {}},
        {"mode 3, more asked than there", Mode::Test, 1, 10, {0.3}, {56}},
        {"mode 3, two of four", Mode::Test, 4, 2, {0.5, 0.9}, {58, 59}},
        {"mode 3, all four", Mode::Test, 4, 4, {0.99, 0.99, 0.99, 0.99}, {59, 56, 57, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionSet set = setWithSchool(c.school);
        // Fourteen draws of 0.0 take the first variant of every group before any school draw is
        // used.
        std::vector<double> draws(14, 0.0);
        draws.insert(draws.end(), c.schoolDraws.begin(), c.schoolDraws.end());
        // One draw more than the script would start the script again at a group's draw of 0.0;
        // a final 0.5 makes such a draw show as a wrong order.
        draws.push_back(0.5);
        ScriptedRandom random(draws);
        const int max = selectQuestions(set, c.mode, random, c.inTest);
        // The group picks always come first, followed by the school picks in draw order.
        const std::vector<int> expected = joined({kFirstVariants, c.expectedSchool});
        EXPECT_EQ(order(set), expected);
        EXPECT_EQ(max, static_cast<int>(expected.size()) - 1);
    }
}

TEST(QuestionBank, ASeededSetWithoutSchoolQuestionsIsDrawnAsBefore) {
    // Orders drawn with seed 5 before the school's questions existed; school questions that
    // are loaded but not taken (mode 1 without their categories, the test with none asked)
    // change no draw either.
    struct Case {
        Mode mode;
        QString categories;
        int school;
        std::vector<int> expected;
    };
    // tested holds the same 14 slots as drawn in another order, because in mode 3 the selection is
    // shuffled with the same generator afterwards.
    const std::vector<int> drawn = {2, 4, 8, 14, 16, 20, 24, 30, 35, 36, 40, 46, 49, 55};
    const std::vector<int> tested = {46, 2, 49, 20, 40, 16, 36, 4, 14, 35, 24, 55, 30, 8};
    const std::vector<Case> cases = {
        {Mode::TestYourself, {}, 0, drawn},
        {Mode::Test, {}, 0, tested},
        {Mode::Test, {}, 4, tested},
        {Mode::PractiseQuestions, ";1", 4, range(8, 15)},
    };
    for (const Case& c : cases) {
        // Cases with four school questions loaded but not taken must match the orders without
        // them, so untaken school questions consume no draws.
        QuestionSet set = setWithSchool(c.school);
        set.chosenCategories = c.categories;
        SeededRandom random(5);
        selectQuestions(set, c.mode, random);
        if (c.mode == Mode::Test) shuffleQuestions(set, random);
        EXPECT_EQ(order(set), c.expected);
    }
}

TEST(QuestionBank, ShufflingForTestingOneselfKeepsTheSchoolsQuestionsLast) {
    for (int school : {0, 1, 4}) {
        SCOPED_TRACE(school);
        QuestionSet set = setWithSchool(school);
        SeededRandom random(9);
        selectQuestions(set, Mode::TestYourself, random);
        const std::vector<int> selected = order(set);
        QuestionSet mixed = set;
        // Two generators with the same seed give the same draws, so the two shuffles below can be
        // compared draw for draw.
        SeededRandom shuffling(77);
        SeededRandom same(77);
        shuffleQuestions(mixed, same);
        shuffleKeepingSchoolLast(set, shuffling);
        const std::vector<int> shuffled = order(set);
        ASSERT_EQ(shuffled.size(), 14u + static_cast<std::size_t>(school));
        // The first 14 entries are shuffled only among the group picks, and the school picks stay
        // after them, permuted only among themselves.
        EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.begin() + 14, selected.begin()));
        EXPECT_TRUE(std::is_permutation(shuffled.begin() + 14, shuffled.end(), selected.begin() + 14));
        // With seed 77 the group part must actually change, so that a shuffle that did nothing
        // would not pass.
        EXPECT_NE(std::vector<int>(shuffled.begin(), shuffled.begin() + 14),
                  std::vector<int>(selected.begin(), selected.begin() + 14));
        // Without school questions it is the shuffle of the test, draw for draw.
        if (school == 0) {
            EXPECT_EQ(shuffled, order(mixed));
        }
    }
}
