/*
 * Pins down translateStatement and replaceDrawnNames. translateStatement rewrites, in place, a
 * SELECT typed with drawn names into one over the schema's names. replaceDrawnNames is the plain
 * word-for-word replacement used for other statements. Each case runs through runCases with one of
 * two display lists: kPlain, or kBlanks, whose column names contain blanks and are typed in
 * brackets. The expected texts fix the rules: plain fields get their drawn name as a bracketed
 * alias, calls get FieldN from their position, a star expands to the tables after FROM, and an
 * empty result marks a failed translation. Exact spacing and unusual outputs are pinned as they
 * come out.
 */
#include "schema/translation.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace bsql {
namespace {

// Slots 2 and 14 both hold Name, so a bare Name in the output could come from either table. Only
// the drawn name tells them apart.
const QStringList kSchema = {"tblCompany", "CId", "Name",  "tblSalary", "Income",    "Year",
                             "tblPerson",  "PId", "FName", "LName",     "MarriedTo", "LastRaid",
                             "tblTaxArea", "TId", "Name",  "Tax"};

// Copies the words into the first slots of a NameList; the slots after them stay as constructed.
NameList names(const QStringList& vocabulary) {
    NameList list;
    for (int slot = 0; slot < vocabulary.size(); ++slot) list[slot] = vocabulary[slot];
    return list;
}

// Drawn names without blanks: company "firm", salary "pay", person "employee", tax area "city".
const NameList kPlain =
    names({"tblFirm", "FirmId", "FirmName", "tblPay", "PayPay", "PayYear", "tblEmployee",
           "EmployeeId", "EmployeeFName", "EmployeeLName", "EmployeeMarriedTo", "EmployeeLastRaid",
           "tblCity", "CityId", "CityName", "CityTaxRate"});

// Salary "annual income" and tax area "tax district": their columns contain a blank.
const NameList kBlanks =
    names({"tblFirm", "FirmId", "FirmName", "tblAnnualInc", "Annual incomeIncome",
           "Annual incomeYear", "tblEmployee", "EmployeeId", "EmployeeFName", "EmployeeLName",
           "EmployeeMarriedTo", "EmployeeLastRaid", "tblTaxDistrict", "Tax districtId",
           "Tax districtName", "Tax districtTaxRate"});

// The target list that every case translates into; only the display list changes between tests.
const NameList kSchemaNames = names(kSchema);

// One translation case. viewBody selects the form used inside CREATE VIEW, where expanded columns
// carry no alias.
struct Case {
    const char* name;
    QString statement;
    bool viewBody;
    QString expected;  // empty: the translation fails
};

// Translates a copy of each statement in place, so one case cannot affect the next, and compares
// the whole resulting text.
void runCases(const std::vector<Case>& cases, const NameList& display) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString statement = c.statement;
        translateStatement(statement, c.viewBody, display, kSchemaNames);
        EXPECT_EQ(statement, c.expected);
    }
}

TEST(TranslateStatementTest, FieldByField) {
    // A plain field gets its drawn text as a bracketed alias, and a qualified one has its dot
    // turned into a blank, as in [tblFirm FirmName]. A call gets Field plus its zero-based
    // position among all fields, so COUNT as the second field is Field1. A field with its own AS
    // keeps it, and names after FROM are replaced without aliases. "(PayPay)", which opens with a
    // bracket, is treated as a plain field.
    runCases(
        {
            {"plain field and condition", "SELECT FirmName FROM tblFirm WHERE FirmId=2", false,
             "SELECT Name AS [FirmName] FROM tblCompany WHERE CId=2"},
            {"qualified field heading has a blank for the dot",
             "SELECT tblFirm.FirmName FROM tblFirm", false,
             "SELECT tblCompany.Name AS [tblFirm FirmName] FROM tblCompany"},
            {"distinct head", "SELECT DISTINCT FirmName FROM tblFirm", false,
             "SELECT DISTINCT Name AS [FirmName] FROM tblCompany"},
            {"own alias is kept", "SELECT FirmName AS N FROM tblFirm", false,
             "SELECT Name AS N FROM tblCompany"},
            {"function gets its position as heading", "SELECT SUM(PayPay) FROM tblPay", false,
             "SELECT SUM(Income) AS Field0 FROM tblSalary"},
            {"counter counts every field",
             "SELECT FirmName,COUNT(FirmId) FROM tblFirm GROUP BY FirmName", false,
             "SELECT Name AS [FirmName],COUNT(CId) AS Field1 FROM tblCompany GROUP BY Name"},
            {"count of a field", "SELECT COUNT(FirmId) FROM tblFirm", false,
             "SELECT COUNT(CId) AS Field0 FROM tblCompany"},
            {"function with own alias", "SELECT MAX(PayPay) AS Top FROM tblPay", false,
             "SELECT MAX(Income) AS Top FROM tblSalary"},
            {"a call with a blank before its bracket goes whole",
             "SELECT COUNT (FirmId) FROM tblFirm", false,
             "SELECT COUNT (CId) AS Field0 FROM tblCompany"},
            {"bracket at the start is not a function", "SELECT (PayPay) FROM tblPay", false,
             "SELECT (Income) AS [(PayPay)] FROM tblSalary"},
            {"table name inside a qualified condition",
             "SELECT EmployeeLName FROM tblEmployee,tblCity WHERE "
             "tblEmployee.CityId=tblCity.CityId ORDER BY EmployeeLName DESC",
             false,
             "SELECT LName AS [EmployeeLName] FROM tblPerson,tblTaxArea WHERE "
             "tblPerson.TId=tblTaxArea.TId ORDER BY LName DESC"},
            {"view body aliases plain fields too", "SELECT FirmName FROM tblFirm", true,
             "SELECT Name AS [FirmName] FROM tblCompany"},
            {"empty field list", "SELECT  FROM tblFirm", false, "SELECT AS [] FROM tblCompany"},
        },
        kPlain);
}

// A star becomes table.column for the columns of each table after FROM, aliased with its drawn
// name except in a view body. A key column already given by an earlier table is left out, so
// tblSalary after tblCompany lists no CId. A star that is a call's whole argument stays as it is.
// An unknown table keeps the star. The PayPay*2 case pins the text produced when a star sits
// inside an expression.
TEST(TranslateStatementTest, StarExpansion) {
    runCases(
        {
            {"one table", "SELECT * FROM tblFirm", false,
             "SELECT tblCompany.CId AS FirmId,tblCompany.Name AS FirmName FROM tblCompany"},
            {"one table in a view body", "SELECT * FROM tblFirm", true,
             "SELECT tblCompany.CId,tblCompany.Name FROM tblCompany"},
            {"company key not repeated for the salary table",
             "SELECT * FROM tblFirm,tblPay WHERE tblFirm.FirmId=tblPay.FirmId", false,
             "SELECT tblCompany.CId AS FirmId,tblCompany.Name AS FirmName,tblSalary.Income AS "
             "PayPay,tblSalary.Year AS PayYear,tblSalary.PId AS EmployeeId FROM "
             "tblCompany,tblSalary WHERE tblCompany.CId=tblSalary.CId"},
            {"three tables",
             "SELECT * FROM tblPay,tblEmployee,tblCity WHERE "
             "tblPay.EmployeeId=tblEmployee.EmployeeId AND tblEmployee.CityId=tblCity.CityId",
             false,
             "SELECT tblSalary.Income AS PayPay,tblSalary.Year AS PayYear,tblSalary.CId AS "
             "FirmId,tblSalary.PId AS EmployeeId,tblPerson.FName AS "
             "EmployeeFName,tblPerson.LName AS EmployeeLName,tblPerson.MarriedTo AS "
             "EmployeeMarriedTo,tblPerson.TId AS CityId,tblPerson.LastRaid AS "
             "EmployeeLastRaid,tblTaxArea.Name AS CityName,tblTaxArea.Tax AS CityTaxRate FROM "
             "tblSalary,tblPerson,tblTaxArea WHERE tblSalary.PId=tblPerson.PId AND "
             "tblPerson.TId=tblTaxArea.TId"},
            {"three tables in a view body", "SELECT * FROM tblPay,tblEmployee,tblCity", true,
             "SELECT tblSalary.Income,tblSalary.Year,tblSalary.CId,tblSalary.PId,"
             "tblPerson.FName,tblPerson.LName,tblPerson.MarriedTo,tblPerson.TId,"
             "tblPerson.LastRaid,tblTaxArea.Name,tblTaxArea.Tax FROM "
             "tblSalary,tblPerson,tblTaxArea"},
            {"star as the whole argument of COUNT is no column list",
             "SELECT COUNT(*) FROM tblFirm", false, "SELECT COUNT(*) AS Field0 FROM tblCompany"},
            {"nor in a view body", "SELECT COUNT(*) FROM tblFirm WHERE FirmId>2", true,
             "SELECT COUNT(*) AS Field0 FROM tblCompany WHERE CId>2"},
            {"star argument beside a star", "SELECT *,COUNT(*) FROM tblFirm GROUP BY FirmId", false,
             "SELECT tblCompany.CId AS FirmId,tblCompany.Name AS FirmName,COUNT(*) AS Field2 "
             "FROM tblCompany GROUP BY CId"},
            {"star argument with its own alias", "SELECT COUNT(*) AS N FROM tblPay", false,
             "SELECT COUNT(*) AS N FROM tblSalary"},
            {"a call with a blank before its bracket goes whole", "SELECT COUNT (*) FROM tblFirm",
             false, "SELECT COUNT (*) AS Field0 FROM tblCompany"},
            {"star in a product is still a column list", "SELECT PayPay*2 FROM tblPay", false,
             "SELECT Income AS PayPaytblSalary.Income AS PayPay,tblSalary.Year AS "
             "PayYear,tblSalary.CId AS FirmId,tblSalary.PId AS EmployeeId2 FROM tblSalary"},
            {"star beside a field", "SELECT *,FirmName FROM tblFirm", false,
             "SELECT tblCompany.CId AS FirmId,tblCompany.Name AS FirmName,Name AS FirmName "
             "FROM tblCompany"},
            {"unknown table keeps the star", "SELECT * FROM vwRich WHERE Total>5", false,
             "SELECT * FROM vwRich WHERE Total>5"},
            {"no blank after FROM leaves no table word", "SELECT * FROMtblFirm", false,
             "SELECT * FROM tblCompany"},
            {"distinct star", "SELECT DISTINCT * FROM tblCity", true,
             "SELECT DISTINCT tblTaxArea.TId,tblTaxArea.Name,tblTaxArea.Tax FROM tblTaxArea"},
        },
        kPlain);
}

TEST(TranslateStatementTest, DrawnNamesWithBlanks) {
    // With kBlanks, a drawn column that contains a blank is typed in brackets and replaced by the
    // bare schema name. An alias made from it keeps the brackets: [Annual incomeIncome] becomes
    // Income AS [Annual incomeIncome]. A name without a blank, such as FirmId, stays unbracketed
    // even in star aliases.
    runCases(
        {
            {"bracketed field and condition",
             "SELECT [Annual incomeIncome] FROM tblAnnualInc WHERE [Annual incomeYear]=2001", false,
             "SELECT Income AS [Annual incomeIncome] FROM tblSalary WHERE Year=2001"},
            {"qualified bracketed field",
             "SELECT tblAnnualInc.[Annual incomeIncome] FROM tblAnnualInc", false,
             "SELECT tblSalary.Income AS [tblAnnualInc Annual incomeIncome] FROM tblSalary"},
            {"bracketed name inside a function",
             "SELECT SUM([Annual incomeIncome]) FROM tblAnnualInc", false,
             "SELECT SUM(Income) AS Field0 FROM tblSalary"},
            {"star keeps a name with a blank as one column", "SELECT * FROM tblAnnualInc", false,
             "SELECT tblSalary.Income AS [Annual incomeIncome],tblSalary.Year AS [Annual "
             "incomeYear],tblSalary.CId AS FirmId,tblSalary.PId AS EmployeeId FROM tblSalary"},
            {"star in a view body", "SELECT * FROM tblAnnualInc", true,
             "SELECT tblSalary.Income,tblSalary.Year,tblSalary.CId,tblSalary.PId FROM tblSalary"},
            {"key with a blank is not repeated",
             "SELECT * FROM tblEmployee,tblTaxDistrict WHERE "
             "tblEmployee.[Tax districtId]=tblTaxDistrict.[Tax districtId]",
             false,
             "SELECT tblPerson.PId AS EmployeeId,tblPerson.FName AS "
             "EmployeeFName,tblPerson.LName AS EmployeeLName,tblPerson.MarriedTo AS "
             "EmployeeMarriedTo,tblPerson.TId AS [Tax districtId],tblPerson.LastRaid AS "
             "EmployeeLastRaid,tblTaxArea.Name AS [Tax districtName],tblTaxArea.Tax AS [Tax "
             "districtTaxRate] FROM tblPerson,tblTaxArea WHERE tblPerson.TId=tblTaxArea.TId"},
            {"bracketed name beside a star", "SELECT *,[Tax districtName] FROM tblTaxDistrict",
             false,
             "SELECT tblTaxArea.TId AS [Tax districtId],tblTaxArea.Name AS [Tax "
             "districtName],tblTaxArea.Tax AS [Tax districtTaxRate],Name AS [Tax districtName] "
             "FROM tblTaxArea"},
        },
        kBlanks);
}

TEST(TranslateStatementTest, FailuresLeaveTheStatementEmpty) {
    // Each of these empties the statement. The cases are: no FROM, nothing between SELECT (or a
    // head DISTINCT) and FROM, nothing after FROM, an AS that ends the field with no alias after
    // it, and AS inside a word such as BASE.
    runCases(
        {
            {"empty text", "", false, ""},
            {"only SELECT", "SELECT", false, ""},
            {"no FROM", "SELECT FirmName", false, ""},
            {"FROM right after SELECT", "SELECT FROM tblFirm", false, ""},
            {"FROM ends the text", "SELECT * FROM", false, ""},
            {"FROM ends the text after a field", "SELECT FirmName FROM", false, ""},
            {"AS without blanks around it", "SELECT FirmName AS FROM tblFirm", false, ""},
            {"AS inside a word", "SELECT BASE FROM tblFirm", false, ""},
            {"DISTINCT head and FROM too early", "SELECT DISTINCT FROM tblFirm", false, ""},
        },
        kPlain);
}

// The assembled statement has every double blank replaced by one, twice over, literals included:
// each pass turns a run of n blanks into n / 2 rounded up, so 3 and 4 blanks end as 1, 5 as 2
// (5 -> 3 -> 2) and 9 as 3 (9 -> 5 -> 3).
TEST(TranslateStatementTest, BlankRunsInALiteralAreHalvedTwice) {
    // Blanks in literals are halved like any others. A five-blank literal field keeps two, and the
    // star case shows the halving applies after expansion as well.
    runCases(
        {
            {"two blanks", "SELECT FirmName FROM tblFirm WHERE FirmName='a  b'", false,
             "SELECT Name AS [FirmName] FROM tblCompany WHERE Name='a b'"},
            {"three blanks", "SELECT FirmName FROM tblFirm WHERE FirmName='a   b'", false,
             "SELECT Name AS [FirmName] FROM tblCompany WHERE Name='a b'"},
            {"four blanks", "SELECT FirmName FROM tblFirm WHERE FirmName='a    b'", false,
             "SELECT Name AS [FirmName] FROM tblCompany WHERE Name='a b'"},
            {"five blanks", "SELECT FirmName FROM tblFirm WHERE FirmName='a     b'", false,
             "SELECT Name AS [FirmName] FROM tblCompany WHERE Name='a  b'"},
            {"nine blanks", "SELECT FirmName FROM tblFirm WHERE FirmName='a         b'", false,
             "SELECT Name AS [FirmName] FROM tblCompany WHERE Name='a   b'"},
            {"three blanks alone in a literal", "SELECT FirmName FROM tblFirm WHERE FirmName='   '",
             false, "SELECT Name AS [FirmName] FROM tblCompany WHERE Name=' '"},
            {"five blanks in a literal field", "SELECT 'a     b' AS T FROM tblFirm", false,
             "SELECT 'a  b' AS T FROM tblCompany"},
            {"four blanks after a star", "SELECT * FROM tblFirm WHERE FirmName='a    b'", false,
             "SELECT tblCompany.CId AS FirmId,tblCompany.Name AS FirmName FROM tblCompany WHERE "
             "Name='a b'"},
        },
        kPlain);
}

// Only a DISTINCT right after SELECT heads the list; anywhere else it is part of what it stands in.
TEST(TranslateStatementTest, DistinctOutsideTheHeadStaysWhereItIs) {
    // The DISTINCT inside COUNT( ) stays in the call, which still takes its Field alias from its
    // position.
    runCases(
        {
            {"in a literal", "SELECT FirmId,FirmName FROM tblFirm WHERE FirmName='DISTINCT'", false,
             "SELECT CId AS [FirmId],Name AS [FirmName] FROM tblCompany WHERE Name='DISTINCT'"},
            {"in a literal, FROM early", "SELECT FirmName FROM tblFirm WHERE FirmName='DISTINCT'",
             false, "SELECT Name AS [FirmName] FROM tblCompany WHERE Name='DISTINCT'"},
            {"in a count", "SELECT COUNT(DISTINCT FirmName) FROM tblFirm", false,
             "SELECT COUNT(DISTINCT Name) AS Field0 FROM tblCompany"},
            {"in a count beside a field",
             "SELECT FirmId,COUNT(DISTINCT PayYear) FROM tblPay GROUP BY FirmId", false,
             "SELECT CId AS [FirmId],COUNT(DISTINCT Year) AS Field1 FROM tblSalary GROUP BY CId"},
            {"in a count with its own alias", "SELECT COUNT(DISTINCT FirmName) AS N FROM tblFirm",
             false, "SELECT COUNT(DISTINCT Name) AS N FROM tblCompany"},
        },
        kPlain);
}

// "tblFirm.*" stands for the columns of that table alone.
TEST(TranslateStatementTest, QualifiedStarIsItsTablesColumns) {
    // The table name before .* is replaced by that table's columns, with their aliases. When the
    // name is no drawn table, the expansion of every FROM table follows "x.", as pinned in the
    // last case.
    runCases(
        {
            {"one table", "SELECT tblFirm.* FROM tblFirm", false,
             "SELECT tblCompany.CId AS FirmId,tblCompany.Name AS FirmName FROM tblCompany"},
            {"one of two tables", "SELECT tblPay.*,tblFirm.FirmName FROM tblFirm,tblPay", false,
             "SELECT tblSalary.Income AS PayPay,tblSalary.Year AS PayYear,tblSalary.CId AS "
             "FirmId,tblSalary.PId AS EmployeeId,tblCompany.Name AS FirmName FROM "
             "tblCompany,tblSalary"},
            {"in a view body", "SELECT tblCity.* FROM tblCity", true,
             "SELECT tblTaxArea.TId,tblTaxArea.Name,tblTaxArea.Tax FROM tblTaxArea"},
            {"a name that is no table keeps the whole list", "SELECT x.* FROM tblFirm", false,
             "SELECT x.tblCompany.CId AS FirmId,tblCompany.Name AS FirmName FROM tblCompany"},
        },
        kPlain);
}

// A comma inside a call's brackets or inside a literal does not end the field.
TEST(TranslateStatementTest, CallsAndLiteralsWithCommasStayWhole) {
    // Brackets and quotes are tracked while splitting, so commas inside them stay in the field. A
    // literal field gets its own text, quotes and comma included, as its bracketed alias.
    runCases(
        {
            {"nested call", "SELECT ROUND (AVG(PayPay),2) FROM tblPay", false,
             "SELECT ROUND (AVG(Income),2) AS Field0 FROM tblSalary"},
            {"call beside a field", "SELECT FirmName,SUBSTR (FirmName,1,3) FROM tblFirm", false,
             "SELECT Name AS [FirmName],SUBSTR (Name,1,3) AS Field1 FROM tblCompany"},
            {"literal", "SELECT 'a,b',FirmName FROM tblFirm", false,
             "SELECT 'a,b' AS ['a,b'],Name AS [FirmName] FROM tblCompany"},
        },
        kPlain);
}

TEST(TranslateStatementTest, LongTextAfterFromIsKeptWhole) {
    // A condition over 250 characters long must come through whole, with its drawn name
    // translated.
    QString condition = QStringLiteral("FirmName='") + QString(250, QLatin1Char('x')) + "'";
    QString statement = "SELECT FirmName FROM tblFirm WHERE FirmId>0 AND " + condition;
    translateStatement(statement, false, kPlain, kSchemaNames);
    EXPECT_EQ(statement, "SELECT Name AS [FirmName] FROM tblCompany WHERE CId>0 AND Name='" +
                             QString(250, QLatin1Char('x')) + "'");
}

// The text after FROM of a "*" holds at most 99 blank-separated words; it begins with a blank.
TEST(TranslateStatementTest, StarFailsWhenTheTextAfterFromHasTooManyWords) {
    const QString star = QStringLiteral("SELECT * FROM tblFirm WHERE FirmId>0");
    const QString expandedHead = QStringLiteral(
        "SELECT tblCompany.CId AS FirmId,tblCompany.Name AS FirmName FROM tblCompany WHERE CId>0");
    // " tblFirm WHERE FirmId>0" gives 4 words, each " AND FirmId>0" two more.
    const QString andPair = QStringLiteral(" AND FirmId>0");
    // The drawn FirmId in each added pair is translated to CId.
    const QString translatedPair = QStringLiteral(" AND CId>0");

    // 4 words + 47 pairs × 2 = 98; the trailing blank adds an empty 99th word, still within the
    // bound.
    QString fits = star + andPair.repeated(47) + " ";  // 99 words, the last one empty
    translateStatement(fits, false, kPlain, kSchemaNames);
    EXPECT_EQ(fits, expandedHead + translatedPair.repeated(47) + " ");

    // 4 + 48 × 2 = 100 words, one past the bound, so the whole statement is emptied.
    QString tooLong = star + andPair.repeated(48);  // 100 words
    translateStatement(tooLong, false, kPlain, kSchemaNames);
    EXPECT_EQ(tooLong, "");

    // Only the expansion of "*" keeps the words in a list.
    QString fields = "SELECT FirmName FROM tblFirm WHERE FirmId>0" + andPair.repeated(48);
    // The same 100 words pass untouched when the field list has no star to expand.
    translateStatement(fields, false, kPlain, kSchemaNames);
    EXPECT_EQ(fields, "SELECT Name AS [FirmName] FROM tblCompany WHERE CId>0" +
                          translatedPair.repeated(48));
}

TEST(TranslateStatementTest, OddInput) {
    // A blank after a closing FROM leaves the statement untouched, while only blanks after FROM
    // empty it. "((" takes a Field0 alias even though it opens with a bracket. Non-Latin names
    // that match no drawn name pass through as typed and get bracketed aliases like any field.
    runCases(
        {
            {"FROM alone", "FROM", false, ""},
            {"SELECT FROM", "SELECT FROM", false, ""},
            {"distinct head only", "SELECT DISTINCT", false, ""},
            {"star without FROM", "SELECT *", false, ""},
            {"blank after a closing FROM", "SELECT * FROM ", false, "SELECT * FROM "},
            {"blanks only after FROM", "SELECT * FROM" + QString(300, QLatin1Char(' ')), true, ""},
            {"empty fields", "SELECT , FROM tblFirm", false, "SELECT AS [], AS [] FROM tblCompany"},
            {"lone brackets", "SELECT (( FROM (", false, "SELECT (( AS Field0 FROM ("},
            {"non-Latin text", QString::fromUtf8("SELECT Firmaña FROM tblFirm WHERE x='日本語 😀'"),
             false,
             QString::fromUtf8("SELECT Firmaña AS [Firmaña] FROM tblCompany WHERE x='日本語 😀'")},
            {"non-Latin table word", QString::fromUtf8("SELECT * FROM 😀"), false,
             QString::fromUtf8("SELECT * FROM 😀")},
        },
        kPlain);
}

TEST(ReplaceDrawnNamesTest, ReplacesEverySlotInOrder) {
    // Clearing slot 15 shows an empty slot replaces nothing: CityTaxRate stays as typed, and the
    // empty name does not match the empty brackets.
    NameList withEmptySlot = kPlain;
    withEmptySlot[15].clear();
    const struct {
        const char* name;
        QString statement;
        // Held by reference; the cases bind to kPlain, kBlanks or the local copy, all of which
        // outlive the loop.
        const NameList& display;
        QString expected;
    } cases[] = {
        {"insert into a drawn table", "INSERT INTO tblFirm (FirmId,FirmName) VALUES (9,'Acme')",
         kPlain, "INSERT INTO tblCompany (CId,Name) VALUES (9,'Acme')"},
        {"every occurrence", "UPDATE tblPay SET PayPay=PayPay*2 WHERE PayYear=2001", kPlain,
         "UPDATE tblSalary SET Income=Income*2 WHERE Year=2001"},
        {"inside a longer word and a literal",
         "DELETE FROM tblCity WHERE CityName='BigCityName' OR CityNameX=1", kPlain,
         "DELETE FROM tblTaxArea WHERE Name='BigName' OR NameX=1"},
        {"case-sensitive", "DELETE FROM TBLFIRM WHERE firmid=1", kPlain,
         "DELETE FROM TBLFIRM WHERE firmid=1"},
        {"an empty slot changes nothing, not even []", "UPDATE tblCity SET [] = CityTaxRate",
         withEmptySlot, "UPDATE tblTaxArea SET [] = CityTaxRate"},
        {"bracketed names lose their brackets",
         "UPDATE tblAnnualInc SET [Annual incomeIncome]=0 WHERE Annual incomeYear=2001", kBlanks,
         "UPDATE tblSalary SET Income=0 WHERE Year=2001"},
        {"empty text", "", kPlain, ""},
    };
    // Replacement is on raw text, case-sensitive, and applies to every occurrence, even inside
    // longer words and literals, so BigCityName becomes BigName. With kBlanks, the unbracketed
    // Annual incomeYear is replaced as well as the bracketed name, whose brackets are dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replaceDrawnNames(c.statement, c.display, kSchemaNames), c.expected);
    }
}

}  // namespace
}  // namespace bsql
