/*
 * Tests how the schema's display names are drawn and applied. Scripted and seeded random sources
 * drive drawVocabulary, and the names it leaves in the display list are compared slot by slot with
 * the expected vocabularies. Further tests check that applyVocabulary builds the diagram captions
 * from names already in place without redrawing them. They also check that loadKeywords fills the
 * keyword slots and leaves the slot below them and the view slot alone. The scripted cases rely on
 * the thirteen-draw order noted beside kDraws, so a change to that order shifts every case.
 */
#include "schema/vocabulary.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <set>
#include <string>
#include <utility>

#include "scripted_random.h"

namespace bsql {
namespace {

// Collects the first kVocabularySlots names in slot order, so a whole vocabulary compares as one
// list and a mismatch shows every slot at once.
QStringList vocabularyOf(const NameList& names) {
    QStringList out;
    for (int slot = 0; slot < kVocabularySlots; ++slot) out << names[slot];
    return out;
}

// Draw order: company, company key, salary, amount, year, person, person key, first name,
// last name, raid, tax area, tax area key, tax rate.
constexpr int kDraws = 13;
// Position of the person draw in the order above, counting the company draw as zero.
constexpr int kPersonDraw = 5;

// Gives every draw the value fill except the person draw, so a case can vary the person table
// alone; drawsWithPerson(0.99, 0.2) keeps every other choice on its last variant.
std::vector<double> drawsWithPerson(double fill, double person) {
    std::vector<double> draws(kDraws, fill);
    draws[kPersonDraw] = person;
    return draws;
}

// Thirteen draws yield sixteen display names because columns are built on their table's stem, as
// EmployeeId, EmployeeChrName and EmployeeLName follow tblEmployee.
TEST(DrawVocabularyTest, PicksTheVariantOfEachDraw) {
    struct Case {
        const char* name;
        std::vector<double> draws;
        QStringList expected;
    };
    // A draw of 0.0 takes the first variant and 0.99 the last. The person cases show that the
    // last-name choice depends on the person table: the same 0.99 gives SurName for Worker and
    // Member but LastName for Citizen and Individual.
    const std::vector<Case> cases{
        {"first variants",
         std::vector<double>(kDraws, 0.0),
         {"tblCompany", "CompanyId", "CompanyName", "tblAnnualInc", "Annual incomeIncome",
          "Annual incomeYear", "tblEmployee", "EmployeeId", "EmployeeChrName", "EmployeeLName",
          "EmployeeMarriedTo", "EmployeeLastRaid", "tblCity", "CityId", "CityName", "CityTaxRate"}},
        {"last variants",
         std::vector<double>(kDraws, 0.99),
         {"tblShop", "ShopRegNo", "ShopName", "tblWages", "WagesWages", "WagesTaxYear", "tblWorker",
          "WorkerSocSecNo", "WorkerGivenName", "WorkerSurName", "WorkerMarriedTo",
          "WorkerLastVisit", "tblTownship", "TownshipTaxDistrictId", "TownshipName",
          "TownshipPercentage"}},
        {"each draw its own value",
         {0.5, 0.0, 0.75, 0.3, 0.6, 0.6, 0.5, 0.3, 0.5, 0.7, 0.55, 0.2, 0.9},
         {"tblFirm", "FirmId", "FirmName", "tblSalary", "SalaryPay", "SalaryTaxYear", "tblPerson",
          "PersonRegNo", "PersonFName", "PersonLastName", "PersonMarriedTo", "PersonLastVisit",
          "tblRural", "Rural districtId", "Rural districtName", "Rural districtPercentage"}},
        {"citizen has two last-name variants",
         drawsWithPerson(0.99, 0.2),
         {"tblShop", "ShopRegNo", "ShopName", "tblWages", "WagesWages", "WagesTaxYear",
          "tblCitizen", "CitizenSocSecNo", "CitizenGivenName", "CitizenLastName",
          "CitizenMarriedTo", "CitizenLastVisit", "tblTownship", "TownshipTaxDistrictId",
          "TownshipName", "TownshipPercentage"}},
        {"individual has two last-name variants",
         drawsWithPerson(0.99, 0.3),
         {"tblShop", "ShopRegNo", "ShopName", "tblWages", "WagesWages", "WagesTaxYear",
          "tblIndividual", "IndividualSocSecNo", "IndividualGivenName", "IndividualLastName",
          "IndividualMarriedTo", "IndividualLastVisit", "tblTownship", "TownshipTaxDistrictId",
          "TownshipName", "TownshipPercentage"}},
        {"member has three again",
         drawsWithPerson(0.99, 0.4),
         {"tblShop", "ShopRegNo", "ShopName", "tblWages", "WagesWages", "WagesTaxYear", "tblMember",
          "MemberSocSecNo", "MemberGivenName", "MemberSurName", "MemberMarriedTo",
          "MemberLastVisit", "tblTownship", "TownshipTaxDistrictId", "TownshipName",
          "TownshipPercentage"}},
        {"tax district keeps its blank",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.8, 0, 0},
         {"tblCompany", "CompanyId", "CompanyName", "tblAnnualInc", "Annual incomeIncome",
          "Annual incomeYear", "tblEmployee", "EmployeeId", "EmployeeChrName", "EmployeeLName",
          "EmployeeMarriedTo", "EmployeeLastRaid", "tblTaxDistrict", "Tax districtId",
          "Tax districtName", "Tax districtTaxRate"}},
    };
    // Each case gets fresh name lists and its own ScriptedRandom, so no names carry over from the
    // previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameList display, schema;
        ScriptedRandom random(c.draws);
        drawVocabulary(display, schema, random);
        EXPECT_EQ(vocabularyOf(display), c.expected);
    }
}

// Records the calls so the test sees the reseed and the number of draws.
class CountingRandom : public RandomSource {
public:
    void reseed() override { calls.push_back('r'); }
    // Always returns 0.0, so every choice takes its first variant while the letters record the
    // order of the calls.
    double next() override {
        calls.push_back('n');
        return 0.0;
    }
    // One letter per call in call order: 'r' for reseed, 'n' for next.
    std::string calls;
};

// Expects exactly one reseed before any draw and kDraws draws after it; a late reseed or an extra
// draw changes the string.
TEST(DrawVocabularyTest, ReseedsThenDrawsOncePerChoice) {
    NameList display, schema;
    CountingRandom random;
    drawVocabulary(display, schema, random);
    EXPECT_EQ(random.calls, "r" + std::string(kDraws, 'n'));
}

// Four hundred seeds check the rules across many draws and collect the distinct table names drawn
// for the company, salary, person and tax area choices.
TEST(DrawVocabularyTest, SeededDrawsKeepTheRules) {
    std::set<QString> companies, salaries, persons, areas;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        SCOPED_TRACE(seed);
        NameList display, schema;
        SeededRandom random(seed);
        drawVocabulary(display, schema, random);
        // Both keys stand side by side in the salary table.
        EXPECT_NE(display[1], display[7]);
        // A Citizen or Individual person table never gets the SurName variant, matching the
        // scripted cases above.
        if (display[6] == "tblCitizen" || display[6] == "tblIndividual") {
            EXPECT_FALSE(display[9].endsWith("SurName")) << display[9].toStdString();
        }
        // Under tblAnnualInc both columns carry the two-word stem, so the blank inside it must
        // survive the building of the column names.
        if (display[3] == "tblAnnualInc") {
            EXPECT_TRUE(display[4].startsWith("Annual income"));
            EXPECT_TRUE(display[5].startsWith("Annual income"));
        }
        companies.insert(display[0]);
        salaries.insert(display[3]);
        persons.insert(display[6]);
        areas.insert(display[12]);
    }
    // Eight distinct names per table draw, so a variant that is dropped or added fails here.
    EXPECT_EQ(companies.size(), 8u);
    EXPECT_EQ(salaries.size(), 8u);
    EXPECT_EQ(persons.size(), 8u);
    EXPECT_EQ(areas.size(), 8u);
}

// The schema list holds the database's fixed names whatever is drawn, while the first scripted
// value 0.5 picks tblFirm for the display list, as in the per-draw case above.
TEST(DrawVocabularyTest, FillsSchemaNamesAndKeywords) {
    NameList display, schema;
    display[84] = "vwTotals";
    ScriptedRandom random({0.5});
    const auto captions = drawVocabulary(display, schema, random);

    EXPECT_EQ(vocabularyOf(schema),
              QStringList({"tblCompany", "CId", "Name", "tblSalary", "Income", "Year", "tblPerson",
                           "PId", "FName", "LName", "MarriedTo", "LastRaid", "tblTaxArea", "TId",
                           "Name", "Tax"}));
    EXPECT_TRUE(schema[16].isEmpty());
    EXPECT_EQ(display[0], "tblFirm");
    ASSERT_FALSE(captions.empty());
    // A caption shows the drawn display name, not the schema name, led by a blank.
    EXPECT_EQ(captions.front(), (DiagramCaption{1, 0, " tblFirm"}));
    EXPECT_EQ(display[16], "SELECT");
    EXPECT_EQ(display[83], " ");
    // A registered view outlives a new draw.
    EXPECT_EQ(display[84], "vwTotals");
}

// With display names n0 to n15 each caption shows the slot it comes from: n1 and n7 reappear in
// the second group and n13 in the third, so a key's caption follows its own slot wherever it is
// shown.
TEST(ApplyVocabularyTest, CaptionsShowEachLabelsSlot) {
    NameList display, schema;
    for (int slot = 0; slot < kVocabularySlots; ++slot) display[slot] = QString("n%1").arg(slot);
    const NameList before = display;

    const std::vector<DiagramCaption> expected{
        {1, 0, " n0"},  {1, 1, " n1"},  {1, 2, " n2"},  {2, 0, " n3"},  {2, 1, " n4"},
        {2, 2, " n5"},  {2, 3, " n1"},  {2, 4, " n7"},  {3, 0, " n6"},  {3, 1, " n7"},
        {3, 2, " n8"},  {3, 3, " n9"},  {3, 4, " n10"}, {3, 5, " n13"}, {3, 6, " n11"},
        {4, 0, " n12"}, {4, 1, " n13"}, {4, 2, " n14"}, {4, 3, " n15"},
    };
    EXPECT_EQ(applyVocabulary(display, schema), expected);
    // Restoring a saved vocabulary must not redraw it.
    for (int slot = 0; slot < kVocabularySlots; ++slot) EXPECT_EQ(display[slot], before[slot]);
    // The schema names are filled even though nothing is drawn; slot 13 holds the tax area key
    // TId, as in the draw test above.
    EXPECT_EQ(schema[13], "TId");
}

// The keyword slots get fixed words and slot 83 a single blank, while slot 15 below the keywords
// and the view name in slot 84 keep what they held.
TEST(LoadKeywordsTest, WordsThenABlank) {
    NameList display;
    display[15] = "keep";
    display[84] = "view";
    loadKeywords(display);

    const std::vector<std::pair<int, QString>> expected{
        {16, "SELECT"}, {21, "AS"},  {22, "*"},  {23, ";"}, {28, "="},    {31, ">="},
        {32, "<="},     {33, "["},   {34, "]"},  {45, "("}, {46, ")"},    {64, "CREATE"},
        {65, "VIEW"},   {81, "KEY"}, {82, "IS"}, {83, " "}, {84, "view"}, {15, "keep"},
    };
    for (const auto& [slot, word] : expected) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(display[slot], word);
    }
    // Every slot from kFirstKeywordSlot up to, but not including, kBlankSlot must hold a word
    // without blanks, so only the blank slot holds a space.
    for (int slot = kFirstKeywordSlot; slot < kBlankSlot; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(display[slot].isEmpty());
        EXPECT_FALSE(display[slot].contains(' '));
    }
}

}  // namespace
}  // namespace bsql
