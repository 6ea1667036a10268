/*
 * Drives checkAnswer with a student's statement, a key record cut into fields and a mode, and
 * compares the verdict and message it returns with an expected pair. Keys come either from the
 * question bank by slot or from records written by hand in the tests, and fieldsOf turns either
 * kind into the field list the checker takes. Most tests build a list of Case values through pass,
 * fault and abandon and hand it to runCases, which runs them one after another and reports each
 * mismatch with its record and statement attached. The cases pin down the order in which faults
 * are reported, how the statement is tidied first, the cap on items, and that odd input still ends
 * in a verdict with a fitting message.
 */
#include "checking/checker.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "questions/question_bank.h"

using namespace bsql;
using namespace Qt::StringLiterals;

namespace {

// Copies the record's cut fields into a QuestionFieldList, at most kQuestionFieldCount of them.
// Fields past that count are dropped, and a record with fewer fields leaves the remaining entries
// at the list's default. NeverFailsOnOddInput relies on both to build keys that no bank record
// gives.
QuestionFieldList fieldsOf(const QString& record) {
    QuestionFieldList fields;
    const QStringList cut = recordFields(record);
    // Both bounds are tested so that a short record is not read past its end and a long one is not
    // written past the list.
    for (int i = 0; i < kQuestionFieldCount && i < cut.size(); ++i) fields[i] = cut[i];
    return fields;
}

// Returns the stored record at the given slot. The tests name bank questions only by slot, so what
// a slot's key expects is read from the cases that use it.
QString bank(int slot) {
    return bankRecords()[slot];
}

// Makes an optional message comparable and printable. An absent message becomes the fixed text
// "<no message>", so EXPECT_EQ can tell "no message" from any real one and can show both on a
// failure.
std::string shown(const std::optional<QString>& message) {
    return message ? message->toStdString() : std::string("<no message>");
}

// Gives each verdict a name so that EXPECT_STREQ prints readable verdicts on a mismatch; "?"
// covers a value outside the three named ones.
const char* verdictName(Verdict v) {
    switch (v) {
        case Verdict::Correct:
            return "Correct";
        case Verdict::Wrong:
            return "Wrong";
        case Verdict::Abandoned:
            return "Abandoned";
    }
    return "?";
}

// Written in place of an expected message to say that the checker must return none; runCases
// compares it through shown as "<no message>".
constexpr const char* kNone = nullptr;

// One expectation: the key record, the student's statement, and the verdict, message and mode with
// which checkAnswer must answer.
struct Case {
    QString record;
    QString statement;
    Verdict verdict;
    const char* message;  // kNone: no message
    // Mode 1 unless a case is written out in full. pass, fault and abandon never set it, so the
    // cases for modes 2 and 3 use brace initialisation.
    int mode = 1;
};

// A correct answer, which must come with no message.
Case pass(const QString& record, const QString& statement) {
    return {record, statement, Verdict::Correct, kNone};
}
// A wrong answer, with the numbered message that names the first fault found.
Case fault(const QString& record, const QString& statement, const char* message) {
    return {record, statement, Verdict::Wrong, message};
}
// An abandoned check, used where the statement lacks a part the checker needs in order to go on;
// it still carries a message.
Case abandon(const QString& record, const QString& statement, const char* message) {
    return {record, statement, Verdict::Abandoned, message};
}

// Runs each case in order with non-fatal EXPECT checks, so one failing case does not hide the
// rest. Both the verdict and the message are compared for every case.
void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Attaches the record and statement to every failure reported in this iteration, since the
        // cases differ only in these texts.
        SCOPED_TRACE(("record: " + c.record + "\nstatement: " + c.statement).toStdString());
        // The record is cut afresh for each case, and the int mode is cast straight to Mode.
        const CheckResult result = checkAnswer(c.statement, fieldsOf(c.record), Mode(c.mode));
        EXPECT_STREQ(verdictName(result.verdict), verdictName(c.verdict));
        // A null expected message is compared as shown(std::nullopt). So a case that expects no
        // message fails if any text comes back, even an empty one, because an empty message shows
        // as "" and not as "<no message>".
        EXPECT_EQ(shown(result.message), c.message ? std::string(c.message) : shown(std::nullopt));
    }
}

// Joins count copies of item with sep between them. A count of zero gives an empty text, and an
// empty sep, as in the forty-comma statement, runs the items together.
QString repeated(const QString& item, int count, const QString& sep) {
    QStringList items;
    for (int i = 0; i < count; ++i) items.append(item);
    return items.join(sep);
}

}  // namespace

// Field lists: qualified and bare column names both match, and the item counts decide the message.
// With bank(0)'s two fields, "CId" alone is one short and reports 3, while "CId,Name,Name" is one
// over and reports 2. DISTINCT, * and a qualified name inside SUM are each taken as an item that
// the key does not have.
TEST(CheckAnswer, SelectFields) {
    runCases({
        pass(bank(0), u"SELECT tblCompany.Name,tblCompany.CId FROM tblCompany"_s),
        pass(bank(0), u"SELECT Name,CId FROM tblCompany"_s),
        fault(bank(0), u"SELECT CId FROM tblCompany"_s,
              "3. At least one field is lacking or wrong table!"),
        fault(bank(0), u"SELECT CId,Name,Name FROM tblCompany"_s,
              "2. Too many fields or wrong table!"),
        // The empty key item after a trailing separator is neither needed nor usable.
        pass(bank(4), u"SELECT Name FROM tblCompany"_s),
        fault(bank(4), u"SELECT Name, FROM tblCompany"_s, "2. Too many fields or wrong table!"),
        // An empty student item uses up the first key item that is left.
        pass(bank(0), u"SELECT ,Name FROM tblCompany"_s),
        pass(bank(28), u"SELECT SUM(Income) FROM tblSalary"_s),
        pass(bank(28), u"SELECT SUM(Income) AS Total FROM tblSalary"_s),
        fault(bank(28), u"SELECT SUM(tblSalary.Income) FROM tblSalary"_s,
              "2. Too many fields or wrong table!"),
        fault(bank(4), u"SELECT DISTINCT Name FROM tblCompany"_s,
              "2. Too many fields or wrong table!"),
        fault(bank(0), u"SELECT * FROM tblCompany"_s, "2. Too many fields or wrong table!"),
        // Alternatives inside one key item, and a bare column found inside it.
        pass(
            bank(33),
            u"SELECT PId,LName,Income,Year FROM tblSalary,tblPerson WHERE tblSalary.PId=tblPerson.PId"_s),
        pass(
            bank(33),
            u"SELECT tblSalary.PId,LName,Income,Year FROM tblSalary,tblPerson WHERE tblSalary.PId=tblPerson.PId"_s),
        pass(bank(2), u"SELECT PId,FName,LName,MarriedTo,TId,LastRaid FROM tblPerson"_s),
        fault(bank(2), u"SELECT PId,FName,MarriedTo,TId,LastRaid FROM tblPerson"_s,
              "3. At least one field is lacking or wrong table!"),
    });
}

// The FROM list must name exactly the key's tables. A wrong table, an extra one or the same table
// twice all report 4.1. For bank(32), the INNER JOIN form reports a lacking table instead of
// matching the comma list.
TEST(CheckAnswer, SelectTables) {
    runCases({
        pass(
            bank(32),
            u"SELECT Name,Year,Income FROM tblSalary,tblCompany WHERE tblCompany.CId=tblSalary.CId"_s),
        fault(
            bank(32),
            u"SELECT Name,Year,Income FROM tblCompany INNER JOIN tblSalary ON tblCompany.CId=tblSalary.CId"_s,
            "4.2 At least one table is lacking!"),
        fault(bank(0), u"SELECT CId,Name FROM tblCompany,tblSalary"_s, "4.1 Too many tables!"),
        fault(bank(0), u"SELECT CId,Name FROM tblPerson"_s, "4.1 Too many tables!"),
        fault(bank(0), u"SELECT CId,Name FROM tblCompany,tblCompany"_s, "4.1 Too many tables!"),
    });
}

TEST(CheckAnswer, Conditions) {
    // A hand-written SELECT key on tblPerson with one condition that compares two of its columns,
    // so the same condition can be written either way round.
    const QString marriage =
        u"2::2::q::SELECT::§tblPerson.PId½::FROM::tblPerson::1a½PId=MarriedTo::-"_s;
    // Like marriage, but its condition entry carries a code the checker does not know; the last
    // case of this test uses it.
    const QString oddCode = u"2::2::q::SELECT::§tblPerson.PId½::FROM::tblPerson::9z½PId=3::-"_s;
    // The message tells the kind of condition fault. One condition too few reports 7, an extra
    // condition or one with a different value reports 6, a WHERE where the key has none reports
    // 5.1, and no WHERE where the key has one reports 5.2. Whether a qualified column is accepted
    // depends on the key: bank(17) refuses tblTaxArea.Name where the bare Name passes, while
    // bank(23) takes both forms.
    runCases({
        // Join conditions in either order.
        pass(
            bank(32),
            u"SELECT Name,Year,Income FROM tblCompany,tblSalary WHERE tblSalary.CId=tblCompany.CId"_s),
        pass(
            bank(33),
            u"SELECT PId,LName,Income,Year FROM tblSalary,tblPerson WHERE tblPerson.PId=tblSalary.PId"_s),
        pass(
            bank(43),
            u"SELECT FName,LName FROM tblPerson,tblTaxArea WHERE tblTaxArea.TId=tblPerson.TId AND Name='London'"_s),
        pass(
            bank(43),
            u"SELECT FName,LName FROM tblPerson,tblTaxArea WHERE tblPerson.TId=tblTaxArea.TId AND tblTaxArea.Name='London'"_s),
        pass(marriage, u"SELECT PId FROM tblPerson WHERE MarriedTo=PId"_s),
        pass(marriage, u"SELECT PId FROM tblPerson WHERE PId=MarriedTo"_s),
        // Only whole conditions are turned round.
        fault(marriage, u"SELECT PId FROM tblPerson WHERE tblPerson.MarriedTo=tblPerson.PId"_s,
              "6. Not correct condition!"),
        pass(
            bank(42),
            u"SELECT FName,LName FROM tblPerson,tblCompany,tblSalary WHERE tblSalary.CId=tblCompany.CId AND tblPerson.PId=tblSalary.PId AND Year=2000 AND tblCompany.Name='No Tax'"_s),
        pass(bank(19), u"SELECT Income,Year,CId,PId FROM tblSalary WHERE CId=2 AND Year=2000"_s),
        pass(bank(19),
             u"SELECT Income,Year,CId,PId FROM tblSalary WHERE (Year=2000) AND (CId=2)"_s),
        fault(bank(19), u"SELECT Income,Year,CId,PId FROM tblSalary WHERE Year=2000"_s,
              "7. At least one condition is lacking!"),
        fault(bank(19),
              u"SELECT Income,Year,CId,PId FROM tblSalary WHERE Year=2000 AND CId=2 AND PId=3"_s,
              "6. Not correct condition!"),
        // A value must be followed by the key's end, not merely begin it.
        fault(bank(19), u"SELECT Income,Year,CId,PId FROM tblSalary WHERE Year=200 AND CId=2"_s,
              "6. Not correct condition!"),
        pass(bank(37), u"SELECT PId FROM tblPerson WHERE FName='Anna' OR LName='Stuart'"_s),
        fault(
            bank(37),
            u"SELECT PId FROM tblPerson WHERE tblPerson.FName='Anna' AND tblPerson.LName='Stuart'"_s,
            "6. Not correct condition!"),
        fault(bank(17), u"SELECT TId,Name,Tax FROM tblTaxArea WHERE tblTaxArea.Name='London'"_s,
              "6. Not correct condition!"),
        pass(bank(17), u"SELECT TId,Name,Tax FROM tblTaxArea WHERE Name='London'"_s),
        fault(bank(0), u"SELECT CId,Name FROM tblCompany WHERE CId=1"_s,
              "5.1 No conditions are expected!"),
        fault(bank(18), u"SELECT TId,Name,Tax FROM tblTaxArea"_s, "5.2 Conditions are expected!"),
        pass(
            bank(22),
            u"SELECT PId,FName,LName,MarriedTo,TId,LastRaid FROM tblPerson WHERE LastRaid IS NULL"_s),
        pass(bank(23), u"SELECT CId,Name FROM tblCompany WHERE Name LIKE 'A%'"_s),
        pass(bank(23), u"SELECT CId,Name FROM tblCompany WHERE tblCompany.Name LIKE 'A%'"_s),
        pass(bank(41),
             u"SELECT CId,Name FROM tblCompany WHERE Name LIKE '%Steel' OR Name LIKE 'Steel%'"_s),
        // A text written with the internal LIKE spelling reads as LIKE.
        pass(bank(23), u"SELECT CId,Name FROM tblCompany WHERE Name_LIKE_'A%'"_s),
        // Whatever follows "~" is not part of the condition.
        pass(bank(17), u"SELECT TId,Name,Tax FROM tblTaxArea WHERE Name='London' ~ note"_s),
        // The order clause is not read as a condition.
        pass(bank(17), u"SELECT TId,Name,Tax FROM tblTaxArea WHERE Name='London' ORDER BY Tax"_s),
        // The bank spells this alternative's table in lower case; names have no case in SQL.
        pass(bank(27), u"SELECT Income,Year,CId,PId FROM tblSalary WHERE tblSalary.Income>=7000"_s),
        pass(bank(27), u"SELECT Income,Year,CId,PId FROM tblSalary WHERE tblsalary.income>=7000"_s),
        // Values in quotes keep their case.
        fault(bank(17), u"SELECT TId,Name,Tax FROM tblTaxArea WHERE Name='london'"_s,
              "6. Not correct condition!"),
        fault(bank(46), u"INSERT INTO tblTaxArea (Name,Tax) VALUES ('jersey',29)"_s,
              "5.1 At least one field is wrong!"),
        pass(bank(27), u"SELECT Income,Year,CId,PId FROM tblSalary WHERE Income>=7000"_s),
        // A key with an unknown code accepts any condition.
        pass(oddCode, u"SELECT PId FROM tblPerson WHERE anything at all"_s),
    });
}

// A WHERE that holds only a value, with no column and no comparison. SELECT and DELETE report 6
// for it, while UPDATE for bank(54) takes 'Jersey' alone just as it takes Name='Jersey'.
TEST(CheckAnswer, SelectAndDeleteRequireAnOperatorButUpdateDoesNot) {
    runCases({
        fault(
            bank(34),
            u"SELECT Name,Year,Income FROM tblSalary,tblCompany WHERE 2 AND tblCompany.CId=tblSalary.CId"_s,
            "6. Not correct condition!"),
        pass(
            bank(34),
            u"SELECT Name,Year,Income FROM tblSalary,tblCompany WHERE CId=2 AND tblCompany.CId=tblSalary.CId"_s),
        fault(bank(17), u"SELECT TId,Name,Tax FROM tblTaxArea WHERE 'London'"_s,
              "6. Not correct condition!"),
        fault(bank(49), u"DELETE FROM tblSalary WHERE 2001"_s, "6. Not correct condition!"),
        pass(bank(54), u"UPDATE tblTaxArea SET Tax=26 WHERE 'Jersey'"_s),
        pass(bank(54), u"UPDATE tblTaxArea SET Tax=26 WHERE Name='Jersey'"_s),
    });
}

// ORDER BY must give the key's columns in the key's sequence. ASC may be written or left out where
// the key sorts upward, DESC is needed where bank(14) sorts downward, and a trailing semicolon is
// dropped.
TEST(CheckAnswer, Order) {
    // Shared SELECT and FROM part for bank(10). It ends in a blank so that the appended ORDER BY
    // starts a new word.
    const QString person = u"SELECT PId,FName,LName,MarriedTo,TId,LastRaid FROM tblPerson "_s;
    runCases({
        pass(bank(8), u"SELECT CId,Name FROM tblCompany ORDER BY Name"_s),
        pass(bank(8), u"SELECT CId,Name FROM tblCompany ORDER BY Name ASC"_s),
        pass(bank(8), u"SELECT CId,Name FROM tblCompany ORDER BY tblCompany.Name"_s),
        pass(bank(10), person + u"ORDER BY LName,FName"_s),
        pass(bank(10), person + u"ORDER BY LName ASC,FName ASC"_s),
        pass(bank(10), person + u"ORDER BY LName,FName;"_s),
        fault(bank(10), person + u"ORDER BY FName,LName"_s, "8. The order is not correct!"),
        pass(bank(14), u"SELECT CId,Name FROM tblCompany ORDER BY Name DESC"_s),
        fault(bank(14), u"SELECT CId,Name FROM tblCompany ORDER BY Name"_s,
              "8. The order is not correct!"),
        // "ASC" is a word of its own, not letters inside a name.
        fault(bank(8), u"SELECT CId,Name FROM tblCompany ORDER BY NaASCme"_s,
              "8. The order is not correct!"),
        fault(bank(8), u"SELECT CId,Name FROM tblCompany ORDER Name"_s,
              "8. The order is not correct!"),
        // No order in the key: any order passes.
        pass(bank(0), u"SELECT CId,Name FROM tblCompany ORDER BY Name DESC"_s),
    });
}

// The order test compares the sort columns, each placed in its table, and their directions.
TEST(CheckAnswer, OrderComparesColumnsAndDirections) {
    // Prefixes for bank(10) and bank(15), each ending in a blank for the order clause that follows
    // it.
    const QString person = u"SELECT PId,FName,LName,MarriedTo,TId,LastRaid FROM tblPerson "_s;
    const QString salary = u"SELECT Income,Year,CId,PId FROM tblSalary "_s;
    // A hand-written key that joins tblCompany and tblSalary on CId and orders by Name then CId;
    // both tables have a CId column.
    const QString joined =
        u"1::2::q::SELECT::§tblCompany.Name½§tblSalary.Income::FROM::tblCompany½tblSalary::1a½tblCompany.CId=tblSalary.CId::ORDER BY Name,CId"_s;
    // Statement part that matches joined's fields, tables and condition, so that only the order
    // clause differs between its cases.
    const QString joinedFrom =
        u"SELECT Name,Income FROM tblCompany,tblSalary WHERE tblCompany.CId=tblSalary.CId "_s;
    // Sort columns are matched by name and by table: ORDER BY 2 is a position, not a column, and
    // tblTaxArea.Name is not tblCompany.Name. The last case reports the unexpected condition
    // rather than the lacking ORDER BY, so conditions are judged before the order.
    runCases({
        pass(bank(10), person + u"ORDER BY LName ASC,FName"_s),
        pass(bank(10), person + u"ORDER BY LName,FName ASC"_s),
        pass(bank(10), person + u"ORDER BY tblPerson.LName ASC,tblPerson.FName"_s),
        pass(bank(15), salary + u"ORDER BY tblSalary.PId,Year ASC,tblSalary.CId ASC"_s),
        pass(bank(14), u"SELECT CId,Name FROM tblCompany ORDER BY tblCompany.Name DESC"_s),
        pass(bank(14), u"SELECT CId,Name FROM tblCompany ORDER BY Name desc"_s),
        // Strict about which columns, in which sequence, in which direction.
        fault(bank(10), person + u"ORDER BY LName DESC,FName"_s, "8. The order is not correct!"),
        fault(bank(14), u"SELECT CId,Name FROM tblCompany ORDER BY Name ASC"_s,
              "8. The order is not correct!"),
        fault(bank(10), person + u"ORDER BY LName"_s, "8. The order is not correct!"),
        fault(bank(10), person + u"ORDER BY LName,FName,PId"_s, "8. The order is not correct!"),
        fault(bank(10), person + u"ORDER BY FName ASC,LName ASC"_s, "8. The order is not correct!"),
        // A column named with another table is another column.
        fault(bank(8), u"SELECT CId,Name FROM tblCompany ORDER BY tblTaxArea.Name"_s,
              "8. The order is not correct!"),
        fault(bank(8), u"SELECT CId,Name FROM tblCompany ORDER BY 2"_s,
              "8. The order is not correct!"),
        // Two tables: a name both have is placed by its table where it is given one.
        pass(joined, joinedFrom + u"ORDER BY tblCompany.Name,CId"_s),
        pass(joined, joinedFrom + u"ORDER BY Name ASC,tblSalary.CId"_s),
        fault(joined, joinedFrom + u"ORDER BY tblSalary.Income,CId"_s,
              "8. The order is not correct!"),
        // A missing ORDER BY is a fault with its message, not a silent "not right".
        abandon(bank(10), person, "8. The order is not correct!"),
        fault(bank(14), u"SELECT CId,Name FROM tblCompany WHERE CId>0"_s,
              "5.1 No conditions are expected!"),
    });
}

// An INSERT without a column list fills every column in the table's stored order; a column given
// NULL is the same as one left out.
TEST(CheckAnswer, InsertByTheColumnsItFills) {
    // Without a column list, values map onto the table's columns in stored order. For bank(46),
    // (NULL,'Jersey',29) fills Name and Tax. (8,'Jersey',29) fills a third column and reports 4,
    // while a fourth value reports 3 as a count mismatch. With a list, giving Tax as NULL leaves
    // one filled column, which also reports 4.
    runCases({
        pass(bank(46), u"INSERT INTO tblTaxArea VALUES (NULL,'Jersey',29)"_s),
        pass(bank(46), u"INSERT INTO tblTaxArea VALUES (null,'Jersey',29);"_s),
        pass(bank(45), u"INSERT INTO tblPerson VALUES (NULL,'Edmund','Burke',NULL,4,NULL)"_s),
        pass(bank(44), u"INSERT INTO tblCompany VALUES (NULL,'SQL International')"_s),
        pass(bank(46), u"INSERT INTO tblTaxArea (TId,Name,Tax) VALUES (NULL,'Jersey',29)"_s),
        pass(
            bank(45),
            u"INSERT INTO tblPerson (FName,LName,TId,MarriedTo) VALUES ('Edmund','Burke',4,NULL)"_s),
        fault(bank(46), u"INSERT INTO tblTaxArea VALUES (NULL,'Jersey',30)"_s,
              "5.1 At least one field is wrong!"),
        fault(bank(46), u"INSERT INTO tblTaxArea VALUES (NULL,29,'Jersey')"_s,
              "5.1 At least one field is wrong!"),
        fault(bank(46), u"INSERT INTO tblTaxArea VALUES (8,'Jersey',29)"_s,
              "4. The number of fields in the statement is not correct!"),
        fault(bank(45), u"INSERT INTO tblPerson VALUES (NULL,'Edmund','Burke',NULL,NULL,NULL)"_s,
              "4. The number of fields in the statement is not correct!"),
        fault(bank(46), u"INSERT INTO tblTaxArea VALUES (NULL,'Jersey',29,1)"_s,
              "3. The number of fields does not match number of data!"),
        fault(bank(46), u"INSERT INTO tblTaxArea (Name,Tax) VALUES ('Jersey',NULL)"_s,
              "4. The number of fields in the statement is not correct!"),
    });
}

// DELETE with no column list, or with *, passes, while tblSalary.* is taken as a field the key
// lacks. Both OR conditions of bank(51) are needed, and one alone reports 7.
TEST(CheckAnswer, Delete) {
    runCases({
        pass(bank(49), u"DELETE FROM tblSalary WHERE tblSalary.Year=2001"_s),
        pass(bank(49), u"DELETE * FROM tblSalary WHERE Year=2001"_s),
        fault(bank(49), u"DELETE tblSalary.* FROM tblSalary WHERE Year=2001"_s,
              "2. Too many fields or wrong table!"),
        fault(bank(49), u"SELECT * FROM tblSalary WHERE Year=2001"_s,
              "1. Wrong kind of SQL statement!"),
        fault(bank(49), u"DELETE FROM tblSalary"_s, "5.2 Conditions are expected!"),
        fault(bank(49), u"DELETE FROM tblPerson WHERE Year=2001"_s, "4.1 Too many tables!"),
        pass(bank(48), u"DELETE FROM tblCompany WHERE Name LIKE '%SQL%'"_s),
        pass(bank(51), u"DELETE FROM tblTaxArea WHERE Name='Jersey' OR Name='Sark'"_s),
        fault(bank(51), u"DELETE FROM tblTaxArea WHERE Name='Jersey'"_s,
              "7. At least one condition is lacking!"),
    });
}

// Column lists may come in any order and end in a semicolon, and values pair with columns by
// position. Fewer values than columns reports 3, fewer columns than the key reports 4, and a
// wrong, partial or repeated value reports 5.1. For ('Jersey',2), the 2 only begins the expected
// 29 and is refused.
TEST(CheckAnswer, Insert) {
    runCases({
        pass(bank(46), u"INSERT INTO tblTaxArea (Tax,Name) VALUES (29,'Jersey')"_s),
        pass(bank(46), u"INSERT INTO tblTaxArea (Name,Tax) VALUES ('Jersey',29);"_s),
        fault(bank(46), u"INSERT INTO tblTaxArea (Name,Tax) VALUES ('Jersey')"_s,
              "3. The number of fields does not match number of data!"),
        fault(bank(46), u"INSERT INTO tblTaxArea (Name) VALUES ('Jersey')"_s,
              "4. The number of fields in the statement is not correct!"),
        fault(bank(46), u"INSERT INTO tblTaxArea (Name,Tax) VALUES ('Jersey',30)"_s,
              "5.1 At least one field is wrong!"),
        // Only a whole value counts, not the beginning of one.
        fault(bank(46), u"INSERT INTO tblTaxArea (Name,Tax) VALUES ('Jersey',2)"_s,
              "5.1 At least one field is wrong!"),
        fault(bank(46), u"INSERT INTO tblTaxArea (Name,Name) VALUES ('Jersey','Jersey')"_s,
              "5.1 At least one field is wrong!"),
        fault(bank(46), u"INSERT INTO tblCompany (Name) VALUES ('Jersey')"_s, "2. Wrong table!"),
        pass(bank(45), u"INSERT INTO tblPerson (TId,LName,FName) VALUES (4,'Burke','Edmund')"_s),
        pass(bank(44), u"INSERT INTO tblCompany (Name) VALUES ('SQL International')"_s),
        fault(bank(44), u"UPDATE tblCompany SET Name='SQL International'"_s,
              "1. Wrong kind of SQL statement!"),
    });
}

// UPDATE is judged by its table, its SET items and its conditions. A changed SET value reports
// 5.1, a wrong table reports 2, an extra SET item reports 4, and the condition messages are the
// same as for SELECT.
TEST(CheckAnswer, Update) {
    // A hand-written UPDATE key that sets Name on tblCompany and, as its last two cases show,
    // expects no WHERE.
    const QString noConditions = u"6::2::q::UPDATE::tblCompany::Name='Farmer'::-::-::-"_s;
    runCases({
        pass(bank(52), u"UPDATE tblCompany SET Name='Farmer' WHERE Name='Prince'"_s),
        pass(bank(52), u"UPDATE tblCompany SET Name='Farmer' WHERE tblCompany.Name='Prince'"_s),
        fault(bank(52), u"UPDATE tblCompany SET Name='Farmer'"_s, "5.2 Conditions are expected!"),
        fault(bank(52), u"UPDATE tblCompany SET Name='Farmers' WHERE Name='Prince'"_s,
              "5.1 At least one field is not correct!"),
        fault(bank(52), u"UPDATE tblPerson SET Name='Farmer' WHERE Name='Prince'"_s,
              "2. Wrong table!"),
        fault(bank(52), u"INSERT INTO tblCompany (Name) VALUES ('Farmer')"_s,
              "1. Wrong kind of SQL statement!"),
        pass(bank(53), u"UPDATE tblPerson SET TId=7 WHERE FName='Anna' AND LName='Tudor'"_s),
        fault(bank(53), u"UPDATE tblPerson SET TId=7 WHERE LName='Tudor'"_s,
              "7. At least one condition is lacking!"),
        fault(bank(53),
              u"UPDATE tblPerson SET TId=7 WHERE FName='Anna' AND LName='Tudor' AND PId=3"_s,
              "6. Not correct condition!"),
        fault(bank(54), u"UPDATE tblTaxArea SET Tax=26,Name='Jersey' WHERE Name='Jersey'"_s,
              "4. The number of fields in the statement is not correct!"),
        fault(noConditions, u"UPDATE tblCompany SET Name='Farmer' WHERE CId=1"_s,
              "5.1 No conditions are expected!"),
        pass(noConditions, u"UPDATE tblCompany SET Name='Farmer'"_s),
    });
}

// Before the check, blanks and semicolons at both ends are cut, so the first three statements
// match as if written without them. The last two cases show the limits of that tidying: runs of
// blanks are not all made single, and the blank step comes after the DELETE FROM step, so a
// doubled blank there is not recognised.
TEST(CheckAnswer, StatementIsTidiedBeforeTheCheck) {
    runCases({
        pass(bank(0), u"  SELECT  CId,Name  FROM tblCompany;;  "_s),
        pass(bank(0), u"SELECT CId,Name FROM tblCompany;"_s),
        pass(bank(49), u"DELETE FROM tblSalary WHERE Year=2001;"_s),
        // Two blanks become one in a single pass, so three leave two.
        fault(bank(8), u"SELECT CId,Name FROM tblCompany ORDER   BY Name"_s,
              "8. The order is not correct!"),
        // The blanks are reduced only after DELETE FROM has been widened.
        fault(bank(49), u"DELETE  FROM tblSalary WHERE Year=2001"_s,
              "2. Too many fields or wrong table!"),
    });
}

// A check is abandoned when the statement lacks a part the checker needs in order to go on: an
// ORDER BY, a readable WHERE, a FROM, VALUES or SET. WHERE glued to its opening bracket counts as
// no condition at all. Where an earlier check already fails, that fault is reported as Wrong
// instead, as with "SELECT CId" for bank(0).
TEST(CheckAnswer, UncheckableStatementsAreAbandoned) {
    // A SELECT key whose FROM entry lists tblCompany seventeen times. Checked against a one-table
    // statement, it reports a lacking table as a plain fault instead of abandoning the check.
    const QString tooManyKeyTables = u"0::1::q::SELECT::§tblCompany.CId½::FROM::"_s +
                                     repeated(u"tblCompany"_s, 17, u"½"_s) + u"::-::-"_s;
    runCases({
        abandon(bank(8), u"SELECT CId,Name FROM tblCompany"_s, "8. The order is not correct!"),
        abandon(bank(18), u"SELECT TId,Name,Tax FROM tblTaxArea WHERE(Tax=32)"_s,
                "5.2 Conditions are expected!"),
        abandon(bank(18), u"SELECT TId,Name,Tax FROM tblTaxArea WHERE"_s,
                "5.2 Conditions are expected!"),
        abandon(bank(4), u"SELECT Name"_s, "4.2 At least one table is lacking!"),
        // The fields are judged before the missing FROM is noticed.
        fault(bank(0), u"SELECT CId"_s, "3. At least one field is lacking or wrong table!"),
        // Without a column list the values fill the table's columns in their stored order.
        fault(bank(46), u"INSERT INTO tblTaxArea VALUES ('Jersey',29)"_s,
              "3. The number of fields does not match number of data!"),
        abandon(bank(46), u"INSERT INTO tblTaxArea (Name,Tax)"_s,
                "3. The number of fields does not match number of data!"),
        abandon(bank(52), u"UPDATE tblCompany"_s,
                "4. The number of fields in the statement is not correct!"),
        abandon(bank(52), u"UPDATE tblCompany Name='Farmer' WHERE Name='Prince'"_s,
                "4. The number of fields in the statement is not correct!"),
        abandon(bank(53), u"UPDATE tblPerson SET TId=7 WHERE(LName='Tudor')"_s,
                "5.2 Conditions are expected!"),
        fault(tooManyKeyTables, u"SELECT CId FROM tblCompany"_s,
              "4.2 At least one table is lacking!"),
    });
}

// Each list in a statement is capped: fields, tables, conditions, INSERT columns and values, and
// SET items. A statement with 17 items therefore gets the same fault as one with 16. For bank(4),
// sixteen "Name" fields are already too many, and the seventeenth does not change the message.
TEST(CheckAnswer, SeventeenItemsAreJudgedAsSixteen) {
    struct Bound {
        QString record;
        // A plain function pointer, to which the captureless lambdas below convert; it builds the
        // statement for a given item count.
        QString (*statement)(int count);
        // The fault expected at sixteen items and, because of the cap, also at seventeen.
        const char* messageAtSixteen;
    };
    const std::vector<Bound> bounds = {
        {bank(4),
         [](int n) {
             // n copies of Name, where bank(4) needs only one.
             return u"SELECT "_s + repeated(u"Name"_s, n, u","_s) + u" FROM tblCompany"_s;
         },
         "2. Too many fields or wrong table!"},
        {bank(0),
         [](int n) { return u"SELECT CId,Name FROM "_s + repeated(u"tblCompany"_s, n, u","_s); },
         "4.1 Too many tables!"},
        {bank(17),
         [](int n) {
             // Many equal conditions against bank(17)'s single one, so the surplus reports 6 and
             // not a count message.
             return u"SELECT TId,Name,Tax FROM tblTaxArea WHERE "_s +
                    repeated(u"Name='London'"_s, n, u" AND "_s);
         },
         "6. Not correct condition!"},
        {bank(46),
         [](int n) {
             // The same number of Tax columns and values, so the fault is the column count against
             // bank(46), not a mismatch between columns and data.
             return u"INSERT INTO tblTaxArea ("_s + repeated(u"Tax"_s, n, u","_s) +
                    u") VALUES ("_s + repeated(u"29"_s, n, u","_s) + u")"_s;
         },
         "4. The number of fields in the statement is not correct!"},
        {bank(46),
         [](int n) {
             // The columns outnumber the two values, so both counts report a count mismatch.
             return u"INSERT INTO tblTaxArea ("_s + repeated(u"Tax"_s, n, u","_s) +
                    u") VALUES (29,'Jersey')"_s;
         },
         "3. The number of fields does not match number of data!"},
        {bank(54),
         [](int n) {
             // Two SET items already report 4 for bank(54), as Update shows, so any larger count
             // does too.
             return u"UPDATE tblTaxArea SET "_s + repeated(u"Tax=26"_s, n, u","_s) +
                    u" WHERE Name='Jersey'"_s;
         },
         "4. The number of fields in the statement is not correct!"},
    };
    // Each bound runs through runCases on its own, so a trace names the record and the statement
    // that failed.
    for (const Bound& b : bounds) {
        runCases({fault(b.record, b.statement(16), b.messageAtSixteen),
                  fault(b.record, b.statement(17), b.messageAtSixteen)});
    }
}

// A key whose kind the checker does not handle gives "Wrong answer!" in modes 1 and 2 and no
// message in mode 3. Numbered faults and passes come out the same in mode 3 as in mode 1.
TEST(CheckAnswer, UnknownKindAndTheTest) {
    // Hand-written key of kind CREATE. Each case with this key ends Wrong, whatever the mode.
    const QString create = u"0::1::q::CREATE::x::-::-::-::-"_s;
    runCases({
        fault(create, u"CREATE VIEW x AS SELECT * FROM tblCompany"_s, "Wrong answer!"),
        {create, u"CREATE VIEW x AS SELECT * FROM tblCompany"_s, Verdict::Wrong, "Wrong answer!",
         2},
        {create, u"CREATE VIEW x AS SELECT * FROM tblCompany"_s, Verdict::Wrong, kNone, 3},
        // Kinds are compared exactly.
        fault(u"0::1::q::select::§tblCompany.CId::FROM::tblCompany::-::-"_s,
              u"select CId FROM tblCompany"_s, "Wrong answer!"),
        // Numbered faults and passes are the same in the test.
        {bank(0), u"SELECT CId FROM tblCompany"_s, Verdict::Wrong,
         "3. At least one field is lacking or wrong table!", 3},
        {bank(0), u"SELECT CId,Name FROM tblCompany"_s, Verdict::Correct, kNone, 3},
    });
}

// Statements cut short at each point. Empty text, text of only semicolons and blanks, a misspelt
// keyword, or INSERT without INTO reports the wrong kind. A kind with nothing after it is judged
// by the next check it fails, and that depends on the key: a bare SELECT is a fault for bank(0)
// but abandoned for bank(4). Characters unknown in a field list, including the ½ used in key
// entries and an emoji, make that field unknown.
TEST(CheckAnswer, ShortAndOddStatements) {
    runCases({
        fault(bank(0), QString(), "1. Wrong kind of SQL statement!"),
        fault(bank(0), u";"_s, "1. Wrong kind of SQL statement!"),
        fault(bank(0), u" ; ; "_s, "1. Wrong kind of SQL statement!"),
        fault(bank(0), u"SELEC"_s, "1. Wrong kind of SQL statement!"),
        fault(bank(0), u"SELECT"_s, "3. At least one field is lacking or wrong table!"),
        abandon(bank(4), u"SELECT"_s, "4.2 At least one table is lacking!"),
        abandon(bank(49), u"DELETE"_s, "4.2 At least one table is lacking!"),
        abandon(bank(49), u"DELETE FROM"_s, "4.2 At least one table is lacking!"),
        fault(bank(46), u"INSERT"_s, "1. Wrong kind of SQL statement!"),
        fault(bank(46), u"INSERT INTO"_s, "2. Wrong table!"),
        abandon(bank(46), u"INSERT INTO tblTaxArea ("_s,
                "3. The number of fields does not match number of data!"),
        fault(bank(46), u"INSERT INTO tblTaxArea ((Name"_s,
              "4. The number of fields in the statement is not correct!"),
        fault(bank(52), u"UPDATE"_s, "2. Wrong table!"),
        // The trailing blank is trimmed away, and "SET " with it.
        abandon(bank(52), u"UPDATE tblCompany SET "_s,
                "4. The number of fields in the statement is not correct!"),
        fault(bank(52), u"UPDATE tblCompany SET ,"_s,
              "4. The number of fields in the statement is not correct!"),
        fault(bank(4), u"SELECT Näme FROM tblCompany"_s, "2. Too many fields or wrong table!"),
        fault(bank(0), u"SELECT CId½Name FROM tblCompany"_s, "2. Too many fields or wrong table!"),
        fault(bank(0), u"SELECT 😀,Name FROM tblCompany"_s, "2. Too many fields or wrong table!"),
    });
}

// Whatever the statement and the key, the check ends with a verdict whose message fits it: every
// "not right" outside the test says why.
TEST(CheckAnswer, NeverFailsOnOddInput) {
    // Keys cover every bank record plus inputs that no bank record has: an empty list, a record
    // cut down from seventeen fields, and bare keys for each kind.
    std::vector<QuestionFieldList> keys;
    for (const QString& record : bankRecords()) keys.push_back(fieldsOf(record));
    // Every entry is left at its default, so even the kind is empty.
    keys.push_back(QuestionFieldList{});
    keys.push_back(fieldsOf(bank(0) + u"::a::b::c::d::e::f::g::h"_s));  // 17 fields, 16 kept
    // For each kind two keys are added: one with only the kind set, and a copy that also has
    // entries at indexes 7 and 8. This works because odd is pushed before those two entries are
    // written.
    for (const char* kind : {"SELECT", "DELETE", "INSERT", "UPDATE"}) {
        QuestionFieldList odd;
        odd[3] = QString::fromLatin1(kind);
        keys.push_back(odd);
        odd[7] = u"1a"_s;
        odd[8] = u"ORDER"_s;
        keys.push_back(odd);
    }
    // Statements with empty parts, bare keywords, stray operators, the characters used in key
    // records, characters outside the basic plane, a lone UTF-16 high surrogate, and lists of
    // forty commas.
    const QStringList statements = {
        QString(),
        u";"_s,
        u"  "_s,
        u"S"_s,
        u"SELECT"_s,
        u"SELECT "_s,
        u"SELECT FROM"_s,
        u"SELECT  FROM  WHERE "_s,
        u"SELECT * FROM WHERE ORDER"_s,
        u"SELECT x FROM y WHERE  AND  OR ~ ( ) _LIKE_"_s,
        u"DELETE"_s,
        u"DELETE FROM"_s,
        u"DELETE FROM WHERE"_s,
        u"INSERT INTO"_s,
        u"INSERT INTO ( ( ) )"_s,
        u"INSERT INTO tblCompany ((((((("_s,
        u"UPDATE"_s,
        u"UPDATE SET "_s,
        u"UPDATE tblCompany SET WHERE "_s,
        u"½§½§::"_s,
        u"SELECT 😀 FROM 😀 WHERE 😀=😀 ORDER BY 😀"_s,
        QString(QChar(0xD800)) + u"SELECT"_s,
        u"SELECT "_s + repeated(u","_s, 40, QString()) + u" FROM "_s +
            repeated(u","_s, 40, QString()),
    };
    // Every key meets every statement in both modes 1 and 3, so the number of checks is keys times
    // statements times two.
    for (const QuestionFieldList& key : keys) {
        for (const QString& statement : statements) {
            for (int mode : {1, 3}) {
                // The trace shows the key's kind entry and the statement. The mode is not in it,
                // so a failure names the pair but not the mode.
                SCOPED_TRACE((key[3] + u" | "_s + statement).toStdString());
                const CheckResult result = checkAnswer(statement, key, Mode(mode));
                // Outside mode 3, any verdict other than Correct must carry a non-empty message.
                // In mode 3 such verdicts are left unchecked, since UnknownKindAndTheTest shows
                // one with no message.
                if (result.verdict != Verdict::Correct && mode != 3) {
                    EXPECT_TRUE(result.message && !result.message->isEmpty());
                } else if (result.verdict == Verdict::Correct) {
                    // A Correct verdict must carry no message in either mode.
                    EXPECT_FALSE(result.message.has_value());
                }
            }
        }
    }
}
