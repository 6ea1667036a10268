/*
 * Tests that findSharedWork pairs students whose answers look shared, and that the pairs reach the
 * CSV and the HTML class report. Small helpers build each student's sixteen drawn names from table
 * words and turn short Answer records into the PositionMark list of a StudentWork. The list is
 * handed to findSharedWork, and the SharedPair results are checked in order against the expected
 * pair, score, foreign names, shared wrong answers and evidence words. Later tests write real
 * answer files, rewrite their statements as students type them, and mark the whole class with
 * markClass. In those tests, pairs scoring at least kScoreWorthALook must be exactly the planted
 * copies.
 */
#include "marking/shared_work.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "made_answer_files.h"
#include "marking/class_report.h"
#include "marking/class_results.h"
#include "schema/vocabulary.h"
#include "test_support.h"

namespace bsql::marking {
namespace {

// Names drawn from four table words, in the slots the vocabulary uses: "Firm" gives tblFirm,
// FirmId and FirmName, and so on.
std::array<QString, kVocabularySlots> drawn(const char* company, const char* salary,
                                            const char* person, const char* area) {
    const QString c = QString::fromLatin1(company), s = QString::fromLatin1(salary),
                  p = QString::fromLatin1(person), a = QString::fromLatin1(area);
    // The slots run company table, Id and Name (0 to 2), then salary table, Income and Year (3 to
    // 5), then person table and five columns (6 to 11), then area table, Id, Name and Tax (12 to
    // 15). For example, drawn("Firm", "Pay", "Staff", "City") gives tblFirm in slot 0, PayYear in
    // slot 5 and CityTax in slot 15.
    return {"tbl" + c, c + "Id", c + "Name",  "tbl" + s,   s + "Income",    s + "Year",
            "tbl" + p, p + "Id", p + "FName", p + "LName", p + "MarriedTo", p + "LastRaid",
            "tbl" + a, a + "Id", a + "Name",  a + "Tax"};
}

// Names drawn as the vocabulary draws them: each table's name and the word its columns begin
// with, which may hold a blank ("Annual income" gives "Annual incomeIncome").
struct TableWord {
    // The table's name used whole in slots 0, 3, 6 and 12, rather than built from "tbl" and the
    // word.
    const char* table;
    // The word the table's columns begin with; it may hold a blank, and it is joined to the column
    // suffix with no separator.
    const char* prefix;
};

// Unlike drawn, the table names are taken as given and the last slot ends in TaxRate. For example,
// {"tblAnnualInc", "Annual income"} in the salary place gives slot 3 tblAnnualInc, slot 4 "Annual
// incomeIncome" and slot 5 "Annual incomeYear".
std::array<QString, kVocabularySlots> drawnWords(TableWord company, TableWord salary,
                                                 TableWord person, TableWord area) {
    const QString c = QString::fromLatin1(company.prefix), s = QString::fromLatin1(salary.prefix),
                  p = QString::fromLatin1(person.prefix), a = QString::fromLatin1(area.prefix);
    return {QString::fromLatin1(company.table),
            c + "Id",
            c + "Name",
            QString::fromLatin1(salary.table),
            s + "Income",
            s + "Year",
            QString::fromLatin1(person.table),
            p + "Id",
            p + "FName",
            p + "LName",
            p + "MarriedTo",
            p + "LastRaid",
            QString::fromLatin1(area.table),
            a + "Id",
            a + "Name",
            a + "TaxRate"};
}

// The names with one of them drawn otherwise.
std::array<QString, kVocabularySlots> withName(std::array<QString, kVocabularySlots> names,
                                               int slot, const char* name) {
    // The array is taken by value, so the caller's draw is left as it was. Slot 1 is the company's
    // Id column, which the FirmRegNo cases replace.
    names[std::size_t(slot)] = QString::fromLatin1(name);
    return names;
}

// One answer at one position of a student's test, written in the student's drawn names.
struct Answer {
    // The question's index in the bank; answers with equal bankIndex count as answers to the same
    // question.
    int bankIndex = 0;
    // An empty statement makes the mark unanswered.
    const char* statement = "";
    const char* executed = "";  // in the database's own names
    bool right = false;
    // Only the case with a wrong answer that is a classmate's right one sets this false.
    bool ran = true;
};

// Builds a student's work with one mark per answer, in the order given. The evidence numbers
// answers from 1 by that order, not by bankIndex: an answer at bankIndex 20 that comes first is
// "answer 1".
StudentWork student(const char* name, std::array<QString, kVocabularySlots> names,
                    std::vector<Answer> answers) {
    StudentWork work;
    work.name = QString::fromLatin1(name);
    work.drawnNames = std::move(names);
    for (const Answer& answer : answers) {
        PositionMark mark;
        mark.bankIndex = answer.bankIndex;
        mark.statement = QString::fromLatin1(answer.statement);
        // Answered is derived from the statement, so an Answer with no statement is never
        // answered.
        mark.answered = !mark.statement.isEmpty();
        // Every mark is worth 2 points, so scored is 2 or 0 and the right flag alone decides it.
        mark.points = 2;
        mark.scored = answer.right ? 2 : 0;
        mark.ran = answer.ran;
        // Many answers leave executed empty when the executed text plays no part in the rule they
        // test.
        mark.executed = QString::fromLatin1(answer.executed);
        work.marks.push_back(mark);
    }
    return work;
}

// One expected pair: the two students by name, the score, the foreign names, the shared wrong
// answers and words its evidence must hold.
struct ExpectedPair {
    // Compared with the name of students[pair.first].
    const char* first;
    // Compared with the name of students[pair.second].
    const char* second;
    // Compared within 1e-9, since scores are sums of fractional weights.
    double score;
    // Compared whole and in order with pair.foreignNames().
    QStringList foreignNames;
    // The expected size of pair.sharedWrong.
    int sharedWrong;
    // A piece of text that the pair's evidence, joined with "; ", must contain.
    const char* says;
};

// One rule, shown on a class of its own, with every pair the class should give.
struct SmallClass {
    // Shown by SCOPED_TRACE, so a failure names the rule it broke.
    const char* rule;
    std::vector<StudentWork> students;
    std::vector<ExpectedPair> pairs;  // all of them, the strongest first
};

// The executed text of a right answer to the first question, shared by students whose drawn names
// differ.
const char* const kRightCompanies = "SELECT Name FROM tblCompany";

// Each class isolates one rule, so the expected pairs are the complete list for that class and an
// extra or missing pair fails the size check.
std::vector<SmallClass> smallClasses() {
    // Firm, shop and office share no word, so each name they build was drawn by one student only,
    // unless a case adds another draw that uses the same word.
    const auto firm = drawn("Firm", "Pay", "Staff", "City");
    const auto shop = drawn("Shop", "Wages", "Worker", "County");
    const auto office = drawn("Office", "Income", "Member", "Urban");
    // Company and Salary build tblCompany and tblSalary, the database's own table names seen in
    // executed statements, so this draw serves the cases about real names.
    const auto company = drawn("Company", "Salary", "Citizen", "Rural");
    // The scores the cases expect are as follows. A name drawn only by the classmate counts 1 (2.0
    // for ShopName and tblShop), and 4.0 when the owner's own answer at that place holds the names
    // too. tblShop drawn by four students counts 0.25. A database name beside a foreign one counts
    // kLikelyNameWeight. A wrong answer given only by the pair counts kWrongAnswerAloneWeight, and
    // one that three students gave counts half that.
    return {
        {"a name only one classmate drew, that classmate's answer elsewhere",
         {student("Alva", firm, {{0, "SELECT ShopName FROM tblShop", kRightCompanies, false}}),
          student("Bea", shop, {{8, "SELECT WagesIncome FROM tblWages", "", true}}),
          student("Cleo", office, {{4, "SELECT OfficeName FROM tblOffice", "", true}})},
         {{"Alva",
           "Bea",
           2.0,
           {"ShopName", "tblShop"},
           0,
           "Alva's answer 1 uses ShopName and tblShop, drawn only by Bea"}}},
        {"a name only one classmate drew, in that classmate's own answer to the question",
         {student("Alva", firm, {{0, "SELECT ShopName FROM tblShop", kRightCompanies, false}}),
          student("Bea", shop,
                  {{8, "SELECT WagesIncome FROM tblWages", "", true},
                   {1, "SELECT ShopName FROM tblShop", kRightCompanies, true}}),
          student("Cleo", office, {{0, "SELECT OfficeName FROM tblOffice", "", true}})},
         {{"Alva",
           "Bea",
           4.0,
           {"ShopName", "tblShop"},
           0,
           "drawn only by Bea, which Bea's own answer 2 holds too"}}},
        {"the answer at the same position of the test counts as the owner's own answer",
         {student("Alva", firm, {{0, "SELECT ShopName FROM tblShop", kRightCompanies, false}}),
          student("Bea", shop, {{20, "SELECT ShopName, ShopId FROM tblShop", "", false}})},
         {{"Alva",
           "Bea",
           4.0,
           {"ShopName", "tblShop"},
           0,
           "drawn only by Bea, which Bea's own answer 1 holds too"}}},
        {"a set of names only one classmate drew all of goes to that classmate",
         {student("Alva", firm, {{0, "SELECT WorkerFName FROM tblShop", "", false}}),
          student("Bea", shop, {}), student("Cleo", drawn("Shop", "Income", "Member", "Urban"), {}),
          student("Dan", drawn("Office", "Income", "Worker", "Urban"), {})},
         {{"Alva",
           "Bea",
           2.0,
           {"WorkerFName", "tblShop"},
           0,
           "uses WorkerFName and tblShop, drawn only by Bea"}}},
        {"a name two drew goes to the one who explains the student's other answers too",
         {student("Alva", firm,
                  {{0, "SELECT * FROM tblShop", "", false},
                   {4, "SELECT WorkerFName FROM tblStaff", "", false}}),
          student("Bea", shop, {}),
          student("Cleo", drawn("Shop", "Income", "Member", "Urban"), {})},
         {{"Alva",
           "Bea",
           2.0,
           {"tblShop", "WorkerFName"},
           0,
           "Alva's answer 1 uses tblShop, drawn by Bea and 1 other"}}},
        {"a name many drew is weak, shared among them, and lists no pair alone",
         {student("Alva", firm,
                  {{0, "SELECT * FROM tblShop", "", false},
                   {5, "x", "SELECT CId FROM tblCompany WHERE CId < 0", false}}),
          student("Bea", shop, {{5, "x", "SELECT CId FROM tblCompany WHERE CId < 0", false}}),
          student("Cleo", shop, {}), student("Dan", shop, {}), student("Eva", shop, {})},
         {{"Alva",
           "Bea",
           kWrongAnswerAloneWeight + 0.25,
           {"tblShop"},
           1,
           "drawn by Bea and 3 others"}}},
        {"a table's real name, typed from an error message, is weak and lists no pair alone",
         {student("Alva", firm, {{0, "SELECT * FROM tblCompany", "", false}}),
          student("Bea", company, {})},
         {}},
        {"a real name beside one only the classmate drew counts a fifth",
         {student("Alva", firm, {{0, "SELECT CompanyName FROM tblCompany", "", false}}),
          student("Bea", company, {})},
         {{"Alva",
           "Bea",
           1.0 + kLikelyNameWeight,
           {"CompanyName", "tblCompany"},
           0,
           "tblCompany is also the database's own name"}}},
        {"a column of a table the student drew under the same name is weak, lists no pair alone",
         {student("Alva", firm, {{0, "SELECT FirmRegNo FROM tblFirm", "", false}}),
          student("Bea", withName(drawn("Firm", "Wages", "Worker", "County"), 1, "FirmRegNo"),
                  {{0, "SELECT FirmRegNo FROM tblFirm", "", true}})},
         {}},
        {"a column of a table the student drew under the same name counts a fifth beside another",
         {student("Alva", firm, {{0, "SELECT FirmRegNo, WorkerFName FROM tblFirm", "", false}}),
          student("Bea", withName(drawn("Firm", "Wages", "Worker", "County"), 1, "FirmRegNo"), {})},
         {{"Alva",
           "Bea",
           1.0 + kLikelyNameWeight,
           {"FirmRegNo", "WorkerFName"},
           0,
           "drawn only by Bea; FirmRegNo belongs to a table Alva drew under the same name"}}},
        {"the end of a name with a blank is never read alone as another's name",
         {student("Alva",
                  withName(drawnWords({"tblFirm", "Firm"}, {"tblAnnualInc", "Annual income"},
                                      {"tblStaff", "Staff"}, {"tblCity", "City"}),
                           5, "Annual incomeTaxYear"),
                  {{8, "SELECT Annual incomeIncome FROM tblAnnualInc", "", false},
                   {9, "SELECT annual incomeIncome FROM tblAnnualInc", "", false},
                   {10, "SELECT Annual  incomeIncome FROM tblAnnualInc", "", false},
                   {11, "SELECT incomeIncome FROM tblAnnualInc", "", false},
                   {12, "SELECT Annual incomeYear FROM tblAnnualInc", "", false}}),
          student("Bea",
                  drawnWords({"tblShop", "Shop"}, {"tblIncome", "Income"}, {"tblWorker", "Worker"},
                             {"tblCounty", "County"}),
                  {{8, "SELECT IncomeIncome FROM tblIncome", "", true},
                   {12, "SELECT IncomeYear FROM tblIncome", "", true}})},
         {}},
        {"another's name with a blank is read whole, in brackets or not",
         {student("Alva", firm,
                  {{0, "SELECT Rural districtName FROM tblFirm", "", false},
                   {4, "SELECT [Urban districtId] FROM tblFirm", "", false}}),
          student("Bea",
                  drawnWords({"tblShop", "Shop"}, {"tblIncome", "Income"}, {"tblWorker", "Worker"},
                             {"tblRural", "Rural district"}),
                  {}),
          student("Cleo",
                  drawnWords({"tblOffice", "Office"}, {"tblWages", "Wages"},
                             {"tblMember", "Member"}, {"tblUrban", "Urban district"}),
                  {})},
         {{"Alva",
           "Bea",
           1.0,
           {"Rural districtName"},
           0,
           "Alva's answer 1 uses [Rural districtName], drawn only by Bea"},
          {"Alva",
           "Cleo",
           1.0,
           {"Urban districtId"},
           0,
           "Alva's answer 2 uses [Urban districtId], drawn only by Cleo"}}},
        {"names in capitals, in brackets and beside a table count; a quoted text does not",
         {student("Alva", firm,
                  {{0, "SELECT [SHOPNAME], tblShop.ShopId FROM tblShop WHERE FirmName='tblShop'",
                    "", false}}),
          student("Bea", shop, {})},
         {{"Alva", "Bea", 3.0, {"SHOPNAME", "tblShop", "ShopId"}, 0, "drawn only by Bea"}}},
        {"the same odd wrong answer, in different drawn names",
         {student("Alva", firm,
                  {{5, "SELECT FirmName FROM tblFirm WHERE FirmId > 3",
                    "SELECT Name FROM tblCompany WHERE CId > 3", false}}),
          student("Bea", shop,
                  {{5, "SELECT ShopName FROM tblShop WHERE ShopId > 3",
                    "SELECT Name  FROM tblCompany WHERE CId > 3", false}}),
          student("Cleo", office,
                  {{5, "SELECT OfficeName FROM tblOffice", "SELECT Name FROM tblCompany", false}})},
         {{"Alva",
           "Bea",
           kWrongAnswerAloneWeight,
           {},
           1,
           "1 wrong answer given by these two alone"}}},
        {"a wrong answer three gave is weaker and lists no pair alone, one many gave counts for "
         "nothing",
         {student("Alva", firm,
                  {{5, "x", "SELECT CId FROM tblCompany", false},
                   {9, "y", "SELECT PId FROM tblPerson", false},
                   {13, "z", "SELECT TId FROM tblTaxArea", false}}),
          student("Bea", shop,
                  {{5, "x", "SELECT CId FROM tblCompany", false},
                   {9, "y", "SELECT PId FROM tblPerson", false},
                   {13, "z", "SELECT TId FROM tblTaxArea", false}}),
          student("Cleo", office,
                  {{5, "x", "SELECT CId FROM tblCompany", false},
                   {9, "y", "SELECT PId FROM tblPerson", false}}),
          student("Dan", company, {{9, "y", "SELECT PId FROM tblPerson", false}}),
          student("Eva", company, {{9, "y", "SELECT PId FROM tblPerson", false}})},
         {{"Alva",
           "Bea",
           kWrongAnswerAloneWeight + kWrongAnswerAloneWeight / 2,
           {},
           2,
           "1 wrong answer given by these two alone; 1 wrong answer given by these two and 1 "
           "other"}}},
        {"a wrong answer that, as run, is a classmate's right one is no odd answer",
         {student("Alva",
                  drawnWords({"tblFirm", "Firm"}, {"tblAnnualPay", "Annual pay"},
                             {"tblStaff", "Staff"}, {"tblCity", "City"}),
                  {{12, "SELECT Annual payIncome FROM tblAnnualPay",
                    "SELECT Income AS Income FROM tblSalary", false, false}}),
          student("Bea",
                  drawnWords({"tblShop", "Shop"}, {"tblAnnualPay", "Annual pay"},
                             {"tblWorker", "Worker"}, {"tblCounty", "County"}),
                  {{12, "SELECT Annual payIncome FROM tblAnnualPay",
                    "SELECT Income AS Income FROM tblSalary", false, false}}),
          student("Cleo", office,
                  {{12, "SELECT IncomeIncome FROM tblIncome",
                    "SELECT Income AS Income FROM tblSalary", true}})},
         {}},
        {"the same wrong answer to another question is no shared answer",
         {student("Alva", firm, {{5, "x", "SELECT CId FROM tblCompany", false}}),
          student("Bea", shop, {{6, "x", "SELECT CId FROM tblCompany", false}})},
         {}},
        {"right answers alike count for nothing",
         {student("Alva", firm, {{0, "SELECT FirmName FROM tblFirm", kRightCompanies, true}}),
          student("Bea", shop, {{0, "SELECT ShopName FROM tblShop", kRightCompanies, true}}),
          student("Cleo", office,
                  {{0, "SELECT OfficeName FROM tblOffice", kRightCompanies, true}})},
         {}},
        {"two students with the same draw and the same answers",
         {student("Alva", firm, {{0, "SELECT FirmName FROM tblFirm", kRightCompanies, true}}),
          student("Bea", firm, {{0, "SELECT FirmName FROM tblFirm", kRightCompanies, true}})},
         {}},
    };
}

// Runs each rule in turn; pair.first and pair.second index the class's own students vector.
TEST(SharedWork, EachRuleOnASmallClass) {
    for (const SmallClass& small : smallClasses()) {
        SCOPED_TRACE(small.rule);
        const std::vector<SharedPair> pairs = findSharedWork(small.students);
        // An ASSERT returns from the test body, so a size mismatch stops the later rules from
        // being checked at all.
        ASSERT_EQ(pairs.size(), small.pairs.size());
        // Pairs are compared by position, so the expected order (the strongest first) is checked
        // as well as the contents.
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const SharedPair& pair = pairs[i];
            const ExpectedPair& expected = small.pairs[i];
            EXPECT_EQ(small.students[std::size_t(pair.first)].name,
                      QString::fromLatin1(expected.first));
            EXPECT_EQ(small.students[std::size_t(pair.second)].name,
                      QString::fromLatin1(expected.second));
            // For example, kWrongAnswerAloneWeight + 0.25 is a sum of floating weights, so exact
            // equality is not required.
            EXPECT_NEAR(pair.score, expected.score, 1e-9);
            EXPECT_EQ(pair.foreignNames(), expected.foreignNames);
            EXPECT_EQ(int(pair.sharedWrong.size()), expected.sharedWrong);
            // The expected words need only appear somewhere in the joined evidence, not as a whole
            // entry.
            const QString evidence = pair.evidence(small.students).join(QStringLiteral("; "));
            EXPECT_TRUE(evidence.contains(QString::fromLatin1(expected.says)))
                << evidence.toStdString();
        }
    }
}

// A class of eight whose names hold blanks, written unbracketed as students type them. Ada and
// Eli drew "Annual income", Ben drew Income: Ada's "Annual incomeIncome" ends in what reads as
// Ben's IncomeIncome once cut at the blank; Cas drew "Annual pay" and Dag Pay, alike. Ben and
// Dag drew "Rural district", Cas and Fay drew Member (Fay's last name is MemberSurName, and she
// once writes Cas's MemberLName, the database's LName behind her own word). Dag and Fay gave
// one odd wrong answer alike by chance, and Fay typed the real tblPerson, which Dag drew. Gil
// pasted four of Ben's answers in Ben's names; Hal gave five of Cas's odd wrong answers in his
// own names. Without Gil and Hal the class has no copy.
const char* const kCommonWrong = "SELECT Income FROM tblSalary";

// Indices follow this order: Ada 0 to Fay 5, then Gil 6 and Hal 7 when withCopies is set. Five of
// the first six (all but Cas) give kCommonWrong to question 12, a wrong answer many gave, which
// must weigh nothing.
std::vector<StudentWork> classWithBlanks(bool withCopies) {
    const auto ada = drawnWords({"tblFirm", "Firm"}, {"tblAnnualInc", "Annual income"},
                                {"tblStaff", "Staff"}, {"tblCity", "City"});
    const auto ben = drawnWords({"tblShop", "Shop"}, {"tblIncome", "Income"},
                                {"tblWorker", "Worker"}, {"tblRural", "Rural district"});
    const auto cas = drawnWords({"tblOffice", "Office"}, {"tblAnnualPay", "Annual pay"},
                                {"tblMember", "Member"}, {"tblUrban", "Urban district"});
    const auto dag = drawnWords({"tblFirm", "Firm"}, {"tblPay", "Pay"}, {"tblPerson", "Person"},
                                {"tblRural", "Rural district"});
    const auto eli = drawnWords({"tblFactory", "Factory"}, {"tblAnnualInc", "Annual income"},
                                {"tblWorker", "Worker"}, {"tblCounty", "County"});
    auto fay = drawnWords({"tblShop", "Shop"}, {"tblWages", "Wages"}, {"tblMember", "Member"},
                          {"tblTownship", "Township"});
    // Slot 9 is the person's LName column. Fay's becomes MemberSurName, so Cas's MemberLName is a
    // name Fay did not draw.
    fay[9] = QStringLiteral("MemberSurName");
    const auto gil = drawnWords({"tblCorporation", "Corporation"}, {"tblAnnualWag", "Annual wages"},
                                {"tblIndividual", "Individual"}, {"tblProvince", "Province"});
    const auto hal = drawnWords({"tblIndustry", "Industry"}, {"tblSalary", "Salary"},
                                {"tblEmployee", "Employee"}, {"tblMuni", "Muni"});

    // Ben's statements are written with unbracketed blanks; Gil pastes them unchanged.
    const char* const benRural =
        "SELECT Rural districtName FROM tblRural WHERE "
        "Rural districtTaxRate>30";
    const char* const benJoin =
        "SELECT WorkerLName FROM tblWorker,tblRural WHERE "
        "tblWorker.Rural districtId=tblRural.Rural districtId";
    // Ben's right answer to question 8, which Gil pastes unchanged.
    const char* const benIncome = "SELECT IncomeIncome FROM tblIncome WHERE IncomeYear=2020";
    // Cas's five odd wrong answers, as run.
    const char* const odd[] = {
        "SELECT CId FROM tblCompany WHERE Name LIKE 'B%'",
        "SELECT FName FROM tblPerson WHERE LastRaid IS NULL",
        "SELECT Year FROM tblSalary WHERE Income<1000",
        "SELECT Name FROM tblTaxArea WHERE Tax=31",
        "SELECT LName FROM tblPerson ORDER BY MarriedTo",
    };
    // Answers are listed in test order, not bankIndex order; for example, Cas's answer at
    // bankIndex 4 is his third.
    std::vector<StudentWork> students = {
        student("Ada", ada,
                {{0, "SELECT FirmName FROM tblFirm", kRightCompanies, true},
                 {8, "SELECT Annual incomeIncome FROM tblAnnualInc WHERE Annual incomeYear=2020",
                  "", true},
                 {12, "SELECT Annual incomeIncome FROM tblAnnualInc", kCommonWrong, false},
                 {20,
                  "SELECT StaffFName,Annual incomeIncome FROM tblStaff,tblAnnualInc WHERE "
                  "tblStaff.StaffId=tblAnnualInc.StaffId",
                  "", true}}),
        student("Ben", ben,
                {{0, "SELECT ShopName FROM tblShop", kRightCompanies, true},
                 {8, benIncome, "", true},
                 {12, "SELECT IncomeIncome FROM tblIncome", kCommonWrong, false},
                 {16, benRural, "SELECT Name FROM tblTaxArea WHERE Tax>30", false},
                 {24, benJoin, "", true}}),
        student(
            "Cas", cas,
            {{0, "SELECT OfficeName FROM tblOffice", kRightCompanies, true},
             {8, "SELECT Annual payIncome FROM tblAnnualPay WHERE Annual payYear=2020", "", true},
             {4, "SELECT OfficeId FROM tblOffice WHERE OfficeName LIKE 'B%'", odd[0], false},
             {28, "SELECT MemberFName FROM tblMember WHERE MemberLastRaid IS NULL", odd[1], false},
             {32, "SELECT Annual payYear FROM tblAnnualPay WHERE Annual payIncome<1000", odd[2],
              false},
             {36, "SELECT Urban districtName FROM tblUrban WHERE Urban districtTaxRate=31", odd[3],
              false},
             {40, "SELECT MemberLName FROM tblMember ORDER BY MemberMarriedTo", odd[4], false}}),
        student("Dag", dag,
                {{0, "SELECT FirmName FROM tblFirm", kRightCompanies, true},
                 {8, "SELECT PayIncome FROM tblPay WHERE PayYear=2020", "", true},
                 {12, "SELECT PayIncome FROM tblPay", kCommonWrong, false},
                 {44, "SELECT PersonLName FROM tblPerson WHERE PersonId=5",
                  "SELECT LName FROM tblPerson WHERE PId=5", false}}),
        student("Eli", eli,
                {{0, "SELECT FactoryName FROM tblFactory", kRightCompanies, true},
                 {8, "SELECT Annual incomeYear FROM tblAnnualInc WHERE Annual incomeIncome>2020",
                  "SELECT Year FROM tblSalary WHERE Income>2020", false},
                 {12, "SELECT Annual incomeIncome FROM tblAnnualInc", kCommonWrong, false},
                 {16, "SELECT annual incomeIncome FROM tblAnnualInc",
                  "SELECT annual incomeIncome FROM tblSalary", false}}),
        student("Fay", fay,
                {{0, "SELECT ShopName FROM tblShop", kRightCompanies, true},
                 {12, "SELECT WagesIncome FROM tblWages", kCommonWrong, false},
                 {44, "SELECT MemberSurName FROM tblMember WHERE MemberId=5",
                  "SELECT LName FROM tblPerson WHERE PId=5", false},
                 {48, "SELECT * FROM tblPerson", "SELECT * FROM tblPerson", false},
                 {40, "SELECT MemberLName FROM tblMember", "SELECT MemberLName FROM tblPerson",
                  false}}),
    };
    // Without Gil and Hal the class has no copy, which the test of a class without a copy relies
    // on.
    if (!withCopies) return students;
    // Gil's executed texts are the pasted statements themselves, still in Ben's names. Of the
    // answers Gil pastes, only benRural is one Ben got wrong, and the later test expects exactly
    // one shared wrong answer for Ben and Gil.
    students.push_back(
        student("Gil", gil,
                {{0, "SELECT ShopName FROM tblShop", "SELECT ShopName FROM tblShop", false},
                 {8, benIncome, benIncome, false},
                 {16, benRural, benRural, false},
                 {24, benJoin, benJoin, false}}));
    // Hal gives Cas's five odd wrong answers, with the same bankIndex and executed text, but in
    // his own names. The later test therefore expects five shared wrong answers and no foreign
    // name.
    students.push_back(student(
        "Hal", hal,
        {{4, "SELECT IndustryId FROM tblIndustry WHERE IndustryName LIKE 'B%'", odd[0], false},
         {28, "SELECT EmployeeFName FROM tblEmployee WHERE EmployeeLastRaid IS NULL", odd[1],
          false},
         {32, "SELECT SalaryYear FROM tblSalary WHERE SalaryIncome<1000", odd[2], false},
         {36, "SELECT MuniName FROM tblMuni WHERE MuniTaxRate=31", odd[3], false},
         {40, "SELECT EmployeeLName FROM tblEmployee ORDER BY EmployeeMarriedTo", odd[4], false}}));
    return students;
}

// Renders each pair as "first-second score: evidence" with the score to two decimals, so a failing
// check prints the whole finding.
QString pairsInWords(const std::vector<StudentWork>& students,
                     const std::vector<SharedPair>& pairs) {
    QString words;
    for (const SharedPair& pair : pairs)
        words += students[std::size_t(pair.first)].name + QLatin1Char('-') +
                 students[std::size_t(pair.second)].name + QLatin1Char(' ') +
                 QString::number(pair.score, 'f', 2) + QLatin1String(": ") +
                 pair.evidence(students).join(QStringLiteral("; ")) + QLatin1Char('\n');
    return words;
}

// Looks up a student's name from a pair's index.
QString nameOf(const std::vector<StudentWork>& students, int index) {
    return students[std::size_t(index)].name;
}

// Whether the student drew the name, or a name that holds it between blanks.
bool drewAsName(const StudentWork& student, const QString& name) {
    // Both sides are compared without regard to case, as the cases with capitals and lowercase
    // need.
    for (const QString& drawnName : student.drawnNames) {
        if (drawnName.compare(name, Qt::CaseInsensitive) == 0) return true;
        // For example, "Annual incomeIncome" also yields the parts "Annual" and "incomeIncome", so
        // a student who drew it counts as having drawn incomeIncome.
        for (const QString& part : drawnName.split(QLatin1Char(' ')))
            if (part.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Checks that each foreign name lies outside the draw of item.user, the student it is listed
// against, counting the parts of a blanked name as drawn.
TEST(SharedWorkWithBlanks, NoHonestStudentIsPairedByANameBothDrew) {
    const std::vector<StudentWork> students = classWithBlanks(true);
    const std::vector<SharedPair> pairs = findSharedWork(students);
    for (const SharedPair& pair : pairs)
        for (const ForeignNames& item : pair.foreign)
            for (const QString& name : item.names)
                EXPECT_FALSE(drewAsName(students[std::size_t(item.user)], name))
                    << name.toStdString() << "\n"
                    << pairsInWords(students, pairs).toStdString();
    // Each of these drew a name whose end, cut at its blank, is the other's name.
    const std::set<std::pair<QString, QString>> honest = {
        {"Ada", "Ben"}, {"Ben", "Eli"}, {"Cas", "Dag"}, {"Cas", "Fay"}};
    // The honest set is looked up with the pair's own order, first then second, as the set lists
    // them.
    for (const SharedPair& pair : pairs)
        EXPECT_FALSE(honest.count({nameOf(students, pair.first), nameOf(students, pair.second)}))
            << pairsInWords(students, pairs).toStdString();
}

// The paste (Ben and Gil) must come first, the rewrite in own names (Cas and Hal) second, and
// every other pair must stay below the threshold.
TEST(SharedWorkWithBlanks, APastedAndARewrittenCopyComeFirst) {
    const std::vector<StudentWork> students = classWithBlanks(true);
    const std::vector<SharedPair> pairs = findSharedWork(students);
    const QString words = pairsInWords(students, pairs);
    // Guards the indexing of pairs[1] below.
    ASSERT_GE(pairs.size(), 2u) << words.toStdString();
    EXPECT_EQ(nameOf(students, pairs[0].first), QStringLiteral("Ben")) << words.toStdString();
    EXPECT_EQ(nameOf(students, pairs[0].second), QStringLiteral("Gil")) << words.toStdString();
    EXPECT_EQ(nameOf(students, pairs[1].first), QStringLiteral("Cas")) << words.toStdString();
    EXPECT_EQ(nameOf(students, pairs[1].second), QStringLiteral("Hal")) << words.toStdString();
    EXPECT_GE(pairs[1].score, kScoreWorthALook) << words.toStdString();
    for (std::size_t i = 2; i < pairs.size(); ++i)
        EXPECT_LT(pairs[i].score, kScoreWorthALook) << words.toStdString();
    // The pasted names are read whole, blanks and all, and the pasted wrong answer is Ben's own.
    EXPECT_TRUE(pairs[0].foreignNames().contains(QStringLiteral("Rural districtName")))
        << words.toStdString();
    EXPECT_EQ(pairs[0].sharedWrong.size(), 1u) << words.toStdString();
    // Hal used only his own names, so the rewrite is found only through the five shared wrong
    // answers.
    EXPECT_TRUE(pairs[1].foreign.empty()) << words.toStdString();
    EXPECT_EQ(pairs[1].sharedWrong.size(), 5u) << words.toStdString();
}

// Every chance likeness in the honest class, such as Dag and Fay's one odd answer, must stay below
// kScoreWorthALook.
TEST(SharedWorkWithBlanks, AClassWithoutACopyHasNoPairWorthALook) {
    const std::vector<StudentWork> students = classWithBlanks(false);
    const std::vector<SharedPair> pairs = findSharedWork(students);
    for (const SharedPair& pair : pairs)
        EXPECT_LT(pair.score, kScoreWorthALook) << pairsInWords(students, pairs).toStdString();
}

// The names a made answer file of a seed is written in.
NameList namesOfSeed(std::uint64_t seed) {
    // The same seed gives the same draw, so this returns the names the answer file of that seed
    // was made with; the schema list is dropped.
    SeededRandom random(seed);
    NameList names, schema;
    drawVocabulary(names, schema, random);
    return names;
}

// Rewrites an answer file's statements with the names that hold a blank out of their brackets,
// as students type them; with from, the file keeps its own names but takes that file's code and
// questions with their statements, as a copy pasted whole does.
void rewriteAnswerFile(const QString& path, const QString& from = {}) {
    // Reads the whole file as Latin-1 and splits it at CRLF, the line break the answer files use.
    auto linesOf = [](const QString& file) {
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromLatin1(read.readAll()).split(QStringLiteral("\r\n"));
    };
    QStringList lines = linesOf(path);
    // Keeps this file's first kVocabularySlots lines (its drawn names) and takes every later line
    // from the other file, so the result carries this student's names with the other's code and
    // statements.
    if (!from.isEmpty())
        lines = lines.mid(0, kVocabularySlots) + linesOf(from).mid(kVocabularySlots);
    // Matches a bracketed text with at least one blank and no inner bracket, and the replacement
    // keeps only its contents. For example, "[Rural districtName]" becomes "Rural districtName",
    // while "[ShopName]" is left bracketed.
    static const QRegularExpression kBracketed(QStringLiteral(R"(\[([^\[\]]* [^\[\]]*)\])"));
    // Touches every second line from kVocabularySlots + 2, the lines taken as statements; the
    // names, the code line and the lines between them are left alone.
    for (qsizetype i = kVocabularySlots + 2; i < lines.size(); i += 2)
        lines[i].replace(kBracketed, QStringLiteral("\\1"));
    QFile write(path);
    ASSERT_TRUE(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Written back as Latin-1 and joined with CRLF, matching how the lambda read it.
    write.write(lines.join(QStringLiteral("\r\n")).toLatin1());
}

// Marked from files as grade marks them, the names with a blank written without brackets: Ada
// drew "Annual income" and Ben drew Income, so the end of Ada's names is Ben's name once cut at
// the blank, and the marking refuses Ada's unbracketed names for their spelling. Gil pasted
// Ben's whole test. Only Gil and Ben are paired by names, and only they are worth a look.
TEST(SharedWorkWithBlanks, AClassMarkedFromItsFilesPairsOnlyTheCopy) {
    using bsql::testing::makeAnswerFile;
    // Finds seeds whose salary table (slot 3) is tblAnnualInc and tblIncome; 0 marks "not found
    // yet", since the search starts at seed 1.
    std::uint64_t ada = 0, ben = 0;
    for (std::uint64_t seed = 1; seed < 400 && (ada == 0 || ben == 0); ++seed) {
        const QString salary = namesOfSeed(seed)[3];
        if (ada == 0 && salary == QStringLiteral("tblAnnualInc")) ada = seed;
        if (ben == 0 && salary == QStringLiteral("tblIncome")) ben = seed;
    }
    ASSERT_TRUE(ada != 0 && ben != 0);
    QTemporaryDir dir;
    const std::vector<std::pair<QString, std::uint64_t>> students = {
        {"Ada", ada}, {"Ben", ben}, {"Cas", 5}, {"Dag", 6}, {"Gil", 7}};
    for (const auto& [name, seed] : students)
        makeAnswerFile(dir.filePath(name + ".txt"), seed, {1, 4});
    for (const auto& [name, seed] : students)
        if (name != QStringLiteral("Gil")) rewriteAnswerFile(dir.filePath(name + ".txt"));
    // Ben's file was rewritten above, so Gil's copy takes Ben's statements already without
    // brackets, as a pasted copy of them would be.
    rewriteAnswerFile(dir.filePath("Gil.txt"), dir.filePath("Ben.txt"));

    QString why;
    GradeJob job;
    // An unreadable master image leaves an empty array, which the next line turns into a failed
    // test.
    job.master = readMasterImage(bsql::testing::masterPath(), &why).value_or(QByteArray());
    ASSERT_FALSE(job.master.isEmpty()) << why.toStdString();
    // Indices in results.sharedWork refer to results.work, which is why the names are looked up
    // there.
    const ClassResults results = markClass(answerFilesIn(dir.path()), job);
    ASSERT_EQ(results.work.size(), students.size());
    const QString words = pairsInWords(results.work, results.sharedWork);
    ASSERT_FALSE(results.sharedWork.empty());
    const SharedPair& copy = results.sharedWork[0];
    EXPECT_EQ(nameOf(results.work, copy.first), QStringLiteral("Ben")) << words.toStdString();
    EXPECT_EQ(nameOf(results.work, copy.second), QStringLiteral("Gil")) << words.toStdString();
    EXPECT_GE(copy.score, kScoreWorthALook) << words.toStdString();
    for (const ForeignNames& item : copy.foreign)
        for (const QString& name : item.names)
            EXPECT_FALSE(drewAsName(results.work[std::size_t(item.user)], name))
                << name.toStdString() << "\n"
                << words.toStdString();
    // What chance lists besides (the same misspelt statement to the same question) holds no
    // name and stays below the score worth a look.
    for (std::size_t i = 1; i < results.sharedWork.size(); ++i) {
        EXPECT_TRUE(results.sharedWork[i].foreign.empty()) << words.toStdString();
        EXPECT_LT(results.sharedWork[i].score, kScoreWorthALook) << words.toStdString();
    }
}

// A pasted answer with a classmate's names is, compared as executed, the classmate's own
// wrong answer: the two count as a shared wrong answer as well as for the names.
TEST(SharedWork, APastedWrongAnswerReadsAsTheOwnersOnceNamesAreTheDatabases) {
    // Alva pastes Bea's wrong answer. Alva's executed text keeps Bea's names, while Bea's is in
    // the database's names.
    const auto firm = drawn("Firm", "Pay", "Staff", "City");
    const auto shop = drawn("Shop", "Wages", "Worker", "County");
    const std::vector<StudentWork> students = {
        student("Alva", firm,
                {{5, "SELECT ShopName FROM tblShop WHERE ShopId > 3",
                  "SELECT ShopName FROM tblShop WHERE ShopId > 3", false}}),
        student("Bea", shop,
                {{5, "SELECT ShopName FROM tblShop WHERE ShopId > 3",
                  "SELECT Name FROM tblCompany WHERE CId > 3", false}}),
    };
    const std::vector<SharedPair> pairs = findSharedWork(students);
    // The test expects one pair counted two ways: one shared wrong answer, and three foreign names
    // listed in the order they appear in the statement.
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].sharedWrong.size(), 1u);
    EXPECT_EQ(pairs[0].foreignNames(), QStringList({"ShopName", "tblShop", "ShopId"}));
    // {0, 0} pairs each student's first mark, the pasted answer and the owner's own.
    EXPECT_EQ(pairs[0].answers(students), std::vector<SharedPair::Answers>({{0, 0}}));
}

TEST(SharedWork, CsvHasOneRowPerPairStrongestFirstWithNamesAsText) {
    const auto firm = drawn("Firm", "Pay", "Staff", "City");
    // The blank goes into every company name: "tblRural district", "Rural districtId" and "Rural
    // districtName".
    auto rural = drawn("Rural district", "Pay", "Staff", "City");
    // The names test the CSV rules: a leading "=" must be neutralised, and a comma or an escape
    // character must stay inside its own field.
    const std::vector<StudentWork> students = {
        student("=Alva", firm,
                {{0, "SELECT [Rural districtName] FROM tblFirm", "", false},
                 {4, "SELECT * FROM tblShop", "", false}}),
        student("Bea,\x1b[2J", rural, {}),
        student("Cleo", drawn("Shop", "Wages", "Worker", "County"), {}),
    };
    const std::vector<SharedPair> pairs = findSharedWork(students);
    const QStringList lines =
        QString::fromUtf8(sharedWorkCsv(students, pairs)).split(QLatin1Char('\n'));
    // Header, two pairs and the empty string after the final newline make four entries.
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("first,second,score,foreignNames,sharedWrongAnswers,evidence"));
    // A name starting with "=" gets a leading apostrophe, a field with a comma is quoted, and the
    // escape byte appears as the text \x1b.
    EXPECT_EQ(lines[1], QStringLiteral("'=Alva,\"Bea,\\x1b[2J\",1.00,[Rural districtName],0,"
                                       "\"'=Alva's answer 1 uses [Rural districtName], drawn "
                                       "only by Bea,\\x1b[2J\""));
    // Pairs appear strongest first; both score 1.00 here, and Bea's comes before Cleo's.
    EXPECT_EQ(lines[2], QStringLiteral("'=Alva,Cleo,1.00,tblShop,0,\"'=Alva's answer 2 uses "
                                       "tblShop, drawn only by Cleo\""));
    EXPECT_EQ(lines[3], QString());
}

// The report's section: every pair with its evidence, names from files escaped, the words
// those of looking, not of accusing.
TEST(SharedWork, TheReportListsThePairsEscaped) {
    // Names from files hold markup, which the report must show as text inside bdi elements.
    ClassResults results;
    results.work = {
        student("<script>x</script>", drawn("Firm", "Pay", "Staff", "City"),
                {{0, "SELECT * FROM tblShop", "", false}}),
        student("Bea & Co", drawn("Shop", "Wages", "Worker", "County"), {}),
    };
    results.sharedWork = findSharedWork(results.work);
    const QString html = classReportHtml(results, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Answers that look shared</h2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<table id=\"shared-work\">")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<bdi>&lt;script&gt;x&lt;/script&gt;</bdi> and <bdi>Bea &amp; Co</bdi>")));
    EXPECT_TRUE(html.contains(QStringLiteral("uses tblShop, drawn only by Bea &amp; Co")));
    EXPECT_TRUE(html.contains(QStringLiteral("<code><bdi>tblShop</bdi></code>")));
    // The section's wording must not accuse, whatever the case.
    EXPECT_FALSE(html.contains(QStringLiteral("cheat"), Qt::CaseInsensitive));

    // With no pairs the section still appears, with its own sentence.
    results.sharedWork.clear();
    EXPECT_TRUE(classReportHtml(results, QDateTime(QDate(2026, 12, 1), QTime(9, 0)))
                    .contains(QStringLiteral("<p>No answers look shared.</p>")));
}

// A file name in a pair is shown as the student table, the CSVs and the windows show it: a
// direction mark and control characters as text, never live, and no line broken by a newline.
TEST(SharedWork, TheReportShowsNamesInPairsAsEverySectionDoes) {
    ClassResults results;
    // U+202E, a right-to-left override, would make the name display reversed if left live.
    const QString turned = QString::fromUtf16(u"Ann\u202Egnp.exe");
    // A control character and a newline inside a name, which must neither act nor break the row.
    const QString controls = QStringLiteral("Bea\x01\nBerg");
    results.work = {
        student("", drawn("Firm", "Pay", "Staff", "City"),
                {{0, "SELECT * FROM tblShop", "", false}}),
        student("", drawn("Shop", "Wages", "Worker", "County"), {}),
    };
    results.work[0].name = turned;
    results.work[1].name = controls;
    results.sharedWork = findSharedWork(results.work);
    ASSERT_FALSE(results.sharedWork.empty());
    const QString html = classReportHtml(results, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    const qsizetype section = html.indexOf(QStringLiteral("<table id=\"shared-work\">"));
    ASSERT_GE(section, 0);
    const QString rows = html.mid(section);
    EXPECT_TRUE(rows.contains(
        QStringLiteral("<bdi>Ann\\u202Egnp.exe</bdi> and <bdi>Bea\\x01\\x0aBerg</bdi>")))
        << rows.toStdString();
    EXPECT_TRUE(
        rows.contains(QStringLiteral("Ann\\u202Egnp.exe&#39;s answer 1 uses tblShop, "
                                     "drawn only by Bea\\x01\\x0aBerg")))
        << rows.toStdString();
    // Neither the override as an HTML entity nor a replacement character may stand in for it.
    EXPECT_FALSE(rows.contains(QStringLiteral("&#8238;")));
    EXPECT_FALSE(rows.contains(QStringLiteral("&#xFFFD;")));
    EXPECT_FALSE(rows.contains(QStringLiteral("Bea\nBerg")));
}

// Marked as grade marks them: the names drawn and the statements typed reach the evidence.
TEST(SharedWork, AClassMarkedFromItsFilesShowsAPastedAnswer) {
    using bsql::testing::makeAnswerFile;
    QTemporaryDir dir;
    const QString alva = dir.filePath("Alva.txt");
    const QString bea = dir.filePath("Bea.txt");
    const QString cleo = dir.filePath("Cleo.txt");
    // Bea and Cleo get fixed seeds; Bea's names supply the statement Alva pastes.
    const bsql::testing::MadeAnswerFile beaFile = makeAnswerFile(bea, 7, {});
    makeAnswerFile(cleo, 9, {});
    // Alva pastes a statement in Bea's names at her first position.
    std::uint64_t seed = 11;
    NameList alvaNames;
    // Tries seeds from 11 until Alva's first drawn name differs from Bea's, so the pasted table
    // name is foreign to Alva.
    for (; seed < 60; ++seed) {
        alvaNames = makeAnswerFile(alva, seed, {}).names;
        if (alvaNames[0] != beaFile.names[0]) break;
    }
    const QString pasted = QStringLiteral("SELECT * FROM ") + beaFile.names[0];
    // Remakes Alva's file with the same seed, so her names stay alvaNames, and her first statement
    // becomes the pasted one.
    makeAnswerFile(alva, seed, {}, {{0, pasted}});

    QString why;
    GradeJob job;
    job.master = readMasterImage(bsql::testing::masterPath(), &why).value_or(QByteArray());
    ASSERT_FALSE(job.master.isEmpty()) << why.toStdString();
    const ClassResults results = markClass(answerFilesIn(dir.path()), job);
    ASSERT_EQ(results.work.size(), 3u);
    // The drawn names read from Alva's file must reach the marking slot by slot.
    for (int slot = 0; slot < kVocabularySlots; ++slot)
        EXPECT_EQ(results.work[0].drawnNames[std::size_t(slot)], alvaNames[std::size_t(slot)]);
    EXPECT_EQ(results.work[0].marks[0].statement, pasted);
    ASSERT_FALSE(results.sharedWork.empty());
    const SharedPair& top = results.sharedWork[0];
    // The top pair's indices are looked up in results.students here.
    EXPECT_EQ(results.students[std::size_t(top.first)].name, QStringLiteral("Alva"));
    EXPECT_EQ(results.students[std::size_t(top.second)].name, QStringLiteral("Bea"));
    EXPECT_TRUE(top.foreignNames().contains(beaFile.names[0]));
}

}  // namespace
}  // namespace bsql::marking
