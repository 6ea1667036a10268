/*
 * Tests the making of question records from an SQL key and the model answers a record gives back.
 * recordFromKey turns a category, points, text and a statement in the database's own names into a
 * record or a refusal. modelAnswerTemplateOf turns a record into a template with numbered name
 * slots, which renderAnswerTemplate fills. Helpers judge statements the way the checker judges a
 * student's: once in the database's own names, and once with drawn names after tidying and
 * routing. The bank's own records serve as the reference, and recordFault and makeQuestionRecord
 * add a run on a copy of the master.
 */
#include "authoring/question_record.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "checking/checker.h"
#include "checking/normaliser.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/statement_routing.h"
#include "schema/vocabulary.h"
#include "test_support.h"

// gtest looks for PrintTo in the namespace of the printed type, so this overload sits in Qt's
// namespace and makes QString values print as quoted text in failures.
QT_BEGIN_NAMESPACE
// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {  // NOLINT: the name gtest looks for
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace bsql {
namespace {

using namespace Qt::StringLiterals;

// The vocabulary is copied unchanged, so slot {0} renders as tblCompany, {12} as tblTaxArea and so
// on, as the key cases below show.
NameList schemaNameList() {
    NameList names;
    const auto& vocabulary = schemaVocabulary();
    std::copy(vocabulary.begin(), vocabulary.end(), names.begin());
    return names;
}

// Only the first kQuestionFieldCount parts are copied: a short record leaves the remaining entries
// default-constructed, and extra parts are dropped.
QuestionFieldList fieldsOf(const QString& record) {
    QuestionFieldList fields;
    const QStringList parts = recordFields(record);
    for (int i = 0; i < kQuestionFieldCount && i < parts.size(); ++i) fields[i] = parts[i];
    return fields;
}

// A statement in the database's own names judged by a record as the checker judges a student's.
Verdict verdictInOwnNames(const QString& statement, const QString& record) {
    const OwnNamesStatement own = inOwnNames(statement);
    // A statement that inOwnNames cannot turn into one to execute is Wrong at once, without
    // reaching the checker.
    if (own.executed.isEmpty()) return Verdict::Wrong;
    return checkAnswer(own.executed, fieldsOf(record), Mode::TestYourself).verdict;
}

// A template rendered with drawn names, then tidied and routed as a student's statement is.
Verdict verdictWithDrawnNames(const QString& pattern, const QString& record, std::uint64_t seed) {
    // The seed fixes which display and schema names are drawn, so a failing seed can be replayed.
    NameList display;
    NameList schema;
    SeededRandom random(seed);
    drawVocabulary(display, schema, random);
    QString typed = renderAnswerTemplate(pattern, display);
    // The statement box is tidied after every change, so it is run until it stays.
    NormaliseResult tidied;
    // Tidying runs at most three times and stops once the text no longer changes; a tidying error
    // counts as Wrong. If the text never settles, the third tidied text is the one routed.
    for (int run = 0; run < 3; ++run) {
        tidied = normaliseStatement(typed, int(typed.size()), display, true);
        if (!tidied.error.isEmpty()) return Verdict::Wrong;
        if (tidied.text == typed) break;
        typed = tidied.text;
    }
    // Routing maps the drawn display names back to the drawn schema names before the checker runs
    // the statement.
    const RoutedStatement routed = routeStatement(tidied.text, display, schema);
    return checkAnswer(routed.executed, fieldsOf(record), Mode::TestYourself).verdict;
}

// ---------------------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    QString key;
    QString record;  // fields 4 to 9
    QString answer;  // the model answer's template
};

// Built once and shared by three tests. In a record, "§" starts each field of the field list and
// "½" separates items, and a "/" gives a second accepted form. A condition list opens with its
// count and a letter: "a" where the key joins conditions by AND and "b" where it joins them by OR,
// so "2b" is two conditions joined by OR.
const std::vector<KeyCase>& keyCases() {
    static const std::vector<KeyCase> kCases = {
        {"all columns", u"SELECT * FROM tblCompany"_s,
         u"SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::-::-"_s,
         u"SELECT * FROM {0}"_s},
        {"all columns of the tax areas", u"select * from tbltaxarea"_s,
         u"SELECT::§tblTaxArea.TId½§tblTaxArea.Name½§tblTaxArea.Tax::FROM::tblTaxArea::-::-"_s,
         u"SELECT * FROM {12}"_s},
        {"some fields, lower case", u"select lname, fname from tblperson"_s,
         u"SELECT::§tblPerson.LName½§tblPerson.FName::FROM::tblPerson::-::-"_s,
         u"SELECT {6}.{9},{6}.{8} FROM {6}"_s},
        {"the tax area's name is slot 14", u"SELECT Name FROM tblTaxArea"_s,
         u"SELECT::§tblTaxArea.Name::FROM::tblTaxArea::-::-"_s, u"SELECT {12}.{14} FROM {12}"_s},
        {"order descending", u"SELECT * FROM tblCompany ORDER BY Name DESC"_s,
         u"SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::-::ORDER BY Name DESC"_s,
         u"SELECT * FROM {0} ORDER BY {2} DESC"_s},
        {"order by several columns", u"SELECT * FROM tblSalary ORDER BY PId, Year, CId"_s,
         u"SELECT::§tblSalary.Income½§tblSalary.Year½§tblSalary.CId½§tblSalary.PId::FROM::"
         u"tblSalary::-::ORDER BY PId,Year,CId"_s,
         u"SELECT * FROM {3} ORDER BY {7},{5},{1}"_s},
        {"order with a final ASC", u"SELECT Name FROM tblTaxArea ORDER BY Tax DESC, Name ASC"_s,
         u"SELECT::§tblTaxArea.Name::FROM::tblTaxArea::-::ORDER BY Tax DESC,Name"_s,
         u"SELECT {12}.{14} FROM {12} ORDER BY {15} DESC,{14}"_s},
        {"equality", u"SELECT * FROM tblPerson WHERE FName = 'Anna'"_s,
         u"SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½"
         u"§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::1a½tblPerson.FName='Anna'::-"_s,
         u"SELECT * FROM {6} WHERE {6}.{8}='Anna'"_s},
        {"like, both forms", u"SELECT * FROM tblCompany WHERE Name LIKE 'A%'"_s,
         u"SELECT::§tblCompany.CId½§tblCompany.Name::FROM::tblCompany::1a½Name LIKE "
         u"'A%'/tblCompany.Name LIKE 'A%'::-"_s,
         u"SELECT * FROM {0} WHERE {2} LIKE 'A%'"_s},
        {"comparison, both forms", u"SELECT Name FROM tblTaxArea WHERE Tax>30 ORDER BY Name"_s,
         u"SELECT::§tblTaxArea.Name::FROM::tblTaxArea::1a½Tax>30/tblTaxArea.Tax>30::ORDER BY "
         u"Name"_s,
         u"SELECT {12}.{14} FROM {12} WHERE {15}>30 ORDER BY {14}"_s},
        {"is null", u"SELECT * FROM tblPerson WHERE LastRaid IS NULL"_s,
         u"SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½"
         u"§tblPerson.TId½§tblPerson.LastRaid::FROM::tblPerson::1a½tblPerson.LastRaid IS "
         u"NULL::-"_s,
         u"SELECT * FROM {6} WHERE {6}.{11} IS NULL"_s},
        {"is not null", u"SELECT PId FROM tblPerson WHERE MarriedTo IS NOT NULL"_s,
         u"SELECT::§tblPerson.PId::FROM::tblPerson::1a½tblPerson.MarriedTo IS NOT NULL::-"_s,
         u"SELECT {6}.{7} FROM {6} WHERE {6}.{10} IS NOT NULL"_s},
        {"two tables, the shared column both ways",
         u"SELECT tblPerson.PId, LName, Income, Year FROM tblSalary, tblPerson WHERE "
         u"tblPerson.PId = tblSalary.PId"_s,
         u"SELECT::§tblPerson.PId/tblSalary.PId½§tblPerson.LName½§tblSalary.Income½"
         u"§tblSalary.Year::FROM::tblSalary½tblPerson::1a½tblSalary.PId=tblPerson.PId::-"_s,
         u"SELECT {6}.{7},{6}.{9},{3}.{4},{3}.{5} FROM {3},{6} WHERE {3}.{7}={6}.{7}"_s},
        {"two tables, a condition on the shared column",
         u"SELECT tblCompany.Name, Year, Income FROM tblSalary, tblCompany WHERE "
         u"tblSalary.CId=2 AND tblSalary.CId=tblCompany.CId"_s,
         u"SELECT::§tblCompany.Name½§tblSalary.Year½§tblSalary.Income::FROM::tblSalary½"
         u"tblCompany::2a½tblSalary.CId=2/tblCompany.CId=2½tblCompany.CId=tblSalary.CId::-"_s,
         u"SELECT {0}.{2},{3}.{5},{3}.{4} FROM {3},{0} WHERE {3}.{1}=2 AND {0}.{1}={3}.{1}"_s},
        {"two tables, all columns",
         u"SELECT * FROM tblPerson, tblTaxArea WHERE tblPerson.TId = tblTaxArea.TId"_s,
         u"SELECT::§tblPerson.PId½§tblPerson.FName½§tblPerson.LName½§tblPerson.MarriedTo½"
         u"§tblPerson.TId/tblTaxArea.TId½§tblPerson.LastRaid½§tblTaxArea.Name½§tblTaxArea.Tax::"
         u"FROM::tblPerson½tblTaxArea::1a½tblPerson.TId=tblTaxArea.TId::-"_s,
         u"SELECT * FROM {6},{12} WHERE {6}.{13}={12}.{13}"_s},
        {"three tables",
         u"SELECT FName, LName FROM tblPerson, tblCompany, tblSalary WHERE tblCompany.Name = "
         u"'No Tax' AND Year = 2000 AND tblSalary.CId = tblCompany.CId AND tblPerson.PId = "
         u"tblSalary.PId"_s,
         u"SELECT::§tblPerson.FName½§tblPerson.LName::FROM::tblPerson½tblCompany½tblSalary::4a½"
         u"tblCompany.Name='No Tax'½tblSalary.Year=2000½tblCompany.CId=tblSalary.CId½"
         u"tblSalary.PId=tblPerson.PId::-"_s,
         u"SELECT {6}.{8},{6}.{9} FROM {6},{0},{3} WHERE {0}.{2}='No Tax' AND {3}.{5}=2000 AND "
         u"{0}.{1}={3}.{1} AND {3}.{7}={6}.{7}"_s},
        {"or", u"SELECT PId FROM tblPerson WHERE FName='Anna' OR LName='Stuart'"_s,
         u"SELECT::§tblPerson.PId::FROM::tblPerson::2b½tblPerson.FName='Anna'½"
         u"tblPerson.LName='Stuart'::-"_s,
         u"SELECT {6}.{7} FROM {6} WHERE {6}.{8}='Anna' OR {6}.{9}='Stuart'"_s},
        {"three joined by or",
         u"SELECT Name FROM tblTaxArea WHERE Tax<20 OR Tax>=40 OR Name LIKE 'L%'"_s,
         u"SELECT::§tblTaxArea.Name::FROM::tblTaxArea::3b½tblTaxArea.Tax<20½tblTaxArea.Tax>=40½"
         u"tblTaxArea.Name LIKE 'L%'::-"_s,
         u"SELECT {12}.{14} FROM {12} WHERE {12}.{15}<20 OR {12}.{15}>=40 OR {12}.{14} LIKE "
         u"'L%'"_s},
        {"and, with brackets", u"SELECT Income FROM tblSalary WHERE (Year=2000) AND (PId<>3)"_s,
         u"SELECT::§tblSalary.Income::FROM::tblSalary::2a½tblSalary.Year=2000½tblSalary.PId<>3::-"_s,
         u"SELECT {3}.{4} FROM {3} WHERE {3}.{5}=2000 AND {3}.{7}<>3"_s},
        {"sum", u"SELECT sum(Income) FROM tblSalary"_s,
         u"SELECT::§SUM(Income)/SUM(tblSalary.Income)::FROM::tblSalary::-::-"_s,
         u"SELECT SUM({4}) FROM {3}"_s},
        {"average of a qualified column with a condition",
         u"SELECT AVG(tblSalary.Income) FROM tblSalary WHERE Year=2000"_s,
         u"SELECT::§AVG(Income)/AVG(tblSalary.Income)::FROM::tblSalary::1a½tblSalary.Year=2000::-"_s,
         u"SELECT AVG({4}) FROM {3} WHERE {3}.{5}=2000"_s},
        {"insert", u"INSERT INTO tblPerson (FName, LName, TId) VALUES ('Edmund', 'Burke', 4)"_s,
         u"INSERT::tblPerson::FName='Edmund'½LName='Burke'½TId=4::-::-::-"_s,
         u"INSERT INTO {6} ({8},{9},{13}) VALUES ('Edmund','Burke',4)"_s},
        {"update",
         u"UPDATE tblPerson SET TId = 7, FName = 'Ann' WHERE LName = 'Tudor' AND "
         u"FName = 'Anna'"_s,
         u"UPDATE::tblPerson::TId=7½FName='Ann'::-::2a½tblPerson.LName='Tudor'½"
         u"tblPerson.FName='Anna'::-"_s,
         u"UPDATE {6} SET {13}=7,{8}='Ann' WHERE {6}.{9}='Tudor' AND {6}.{8}='Anna'"_s},
        {"update of every row", u"UPDATE tblTaxArea SET Tax=30"_s,
         u"UPDATE::tblTaxArea::Tax=30::-::-::-"_s, u"UPDATE {12} SET {15}=30"_s},
        {"delete", u"DELETE FROM tblTaxArea WHERE Name='Sark' OR Name='Jersey'"_s,
         u"DELETE::§*::FROM::tblTaxArea::2b½tblTaxArea.Name='Sark'½tblTaxArea.Name='Jersey'::-"_s,
         u"DELETE FROM {12} WHERE {12}.{14}='Sark' OR {12}.{14}='Jersey'"_s},
        {"delete with like", u"DELETE FROM tblCompany WHERE Name LIKE '%SQL%'"_s,
         u"DELETE::§*::FROM::tblCompany::1a½tblCompany.Name LIKE '%SQL%'::-"_s,
         u"DELETE FROM {0} WHERE {0}.{2} LIKE '%SQL%'"_s},
    };
    // The templates write every name as its vocabulary slot, so {3}.{7} is tblSalary.PId. A
    // record's ORDER BY keeps the key's words but drops the blanks after commas and a trailing
    // ASC, so "PId, Year, CId" becomes "PId,Year,CId".
    return kCases;
}

TEST(RecordFromKeyTest, KeysGiveTheRecordsTheBankWritesForTheirShape) {
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.name);
        // The category and points are written as given and the text is trimmed, so the record
        // starts "4::3::A question?::". The template read back from the made record must equal the
        // case's template exactly.
        const RecordFromKey made = recordFromKey(4, 3, u"  A question?  "_s, c.key);
        EXPECT_EQ(made.refusal, QString());
        EXPECT_EQ(made.record, u"4::3::A question?::"_s + c.record);
        EXPECT_EQ(modelAnswerTemplateOf(made.record), std::optional<QString>(c.answer));
    }
}

// The model answer is written once for every vocabulary: with drawn names it is still judged
// correct, tidied and translated as a student's statement is.
TEST(RecordFromKeyTest, TheModelAnswerIsJudgedCorrectWithDrawnNames) {
    // Each key is judged as typed in the database's names and through its template with four seeds
    // of drawn names, so a template that relied on the real names would fail.
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.name);
        const QString record = recordFromKey(4, 3, u"A question?"_s, c.key).record;
        const std::optional<QString> pattern = modelAnswerTemplateOf(record);
        ASSERT_TRUE(pattern);
        EXPECT_EQ(verdictInOwnNames(c.key, record), Verdict::Correct);
        for (std::uint64_t seed : {1u, 7u, 23u, 99u})
            EXPECT_EQ(verdictWithDrawnNames(*pattern, record, seed), Verdict::Correct) << seed;
    }
}

// ASC may stand on any sort key of the key, as a student may write it: the record holds the
// order without it, which the checker reads as ascending.
TEST(RecordFromKeyTest, AscOnAnySortKeyIsLeftOutOfTheRecord) {
    // Three spellings of one order must give the same order field: ASC on the first key, ASC on
    // both keys, or no ASC at all.
    for (const QString& key : {u"SELECT * FROM tblPerson ORDER BY LName ASC, FName"_s,
                               u"SELECT * FROM tblPerson ORDER BY LName ASC,FName ASC"_s,
                               u"SELECT * FROM tblPerson ORDER BY LName, FName"_s}) {
        SCOPED_TRACE(key.toStdString());
        const RecordFromKey made = recordFromKey(1, 2, u"Persons by name"_s, key);
        ASSERT_TRUE(made.refusal.isEmpty()) << made.refusal.toStdString();
        // value(8) is the ninth field, the order; value gives an empty string rather than failing
        // if the record came out short.
        EXPECT_EQ(recordFields(made.record).value(8), u"ORDER BY LName,FName"_s);
    }
}

// A text pasted from a word processor is made in the plain forms an answer file holds, so the
// question is shown and logged as written.
TEST(RecordFromKeyTest, AWordProcessorsTextIsMadePlain) {
    const RecordFromKey made =
        recordFromKey(1, 2, u"The \u201cfirms\u201d\u2019 names \u2013 all of them"_s,
                      u"SELECT Name FROM tblCompany"_s);
    ASSERT_TRUE(made.refusal.isEmpty()) << made.refusal.toStdString();
    // Curly quotes become straight ones and the dash becomes a hyphen; value(2) is the question
    // text.
    EXPECT_EQ(recordFields(made.record).value(2), u"The \"firms\"' names - all of them"_s);
}

TEST(RecordFromKeyTest, KeysNoRecordCanHoldAreRefusedWithTheReason) {
    struct Case {
        int category;
        int points;
        QString text;
        QString key;
        QString refusal;
    };
    const QString select = u"SELECT * FROM tblCompany"_s;
    // Each case is wrong in one way only, and its refusal must match in full. The category limits
    // of 0 and 6 and the point limits of 1 and 9 are probed from just outside them: -1, 7, 0 and
    // 10.
    const std::vector<Case> cases = {
        {7, 2, u"Text"_s, select, u"The category must be a number from 0 to 6."_s},
        {-1, 2, u"Text"_s, select, u"The category must be a number from 0 to 6."_s},
        {0, 0, u"Text"_s, select, u"The points must be a whole number from 1 to 9."_s},
        {0, 10, u"Text"_s, select, u"The points must be a whole number from 1 to 9."_s},
        {0, 1, u"  "_s, select, u"The question has no text."_s},
        {0, 1, u"A::B"_s, select, u"The question's text must not hold \"::\", \"½\" or \"§\"."_s},
        {0, 1, u"½ of it"_s, select,
         u"The question's text must not hold \"::\", \"½\" or \"§\"."_s},
        {0, 1, u"§ 3"_s, select, u"The question's text must not hold \"::\", \"½\" or \"§\"."_s},
        {0, 1, u"Two\nlines"_s, select, u"The question's text must be one line."_s},
        {0, 1, u"Steuer \u7a0e"_s, select,
         u"The question's text holds \"\u7a0e\", which an answer file cannot hold; write it with "
         "another character."_s},
        {0, 1, u"Text"_s, u""_s, u"The key is empty."_s},
        {0, 1, u"Text"_s, u"SELECT Nme FROM tblCompany"_s,
         u"The key is not accepted as typed: \"Nme\" is not correct or not supported!"_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblCompany GROUP BY Name"_s,
         u"The checker cannot judge GROUP BY."_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblTaxArea WHERE Tax>30 HAVING Tax>30"_s,
         u"The checker cannot judge HAVING."_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblCompany WHERE CId IN (SELECT CId FROM tblSalary)"_s,
         u"The checker cannot judge a subquery."_s},
        {0, 1, u"Text"_s,
         u"SELECT * FROM tblCompany LEFT JOIN tblSalary ON tblCompany.CId = tblSalary.CId"_s,
         u"The checker cannot judge JOIN: name the tables in FROM and write the join condition in "
         u"WHERE."_s},
        {0, 1, u"Text"_s, u"SELECT DISTINCT Year FROM tblSalary"_s,
         u"The checker cannot judge DISTINCT."_s},
        {0, 1, u"Text"_s, u"SELECT COUNT(*) FROM tblSalary"_s,
         u"The checker knows no COUNT: only SUM, MAX, MIN and AVG of one column."_s},
        {0, 1, u"Text"_s, u"SELECT Name, MAX(Tax) FROM tblTaxArea"_s,
         u"An aggregate without GROUP BY stands alone in the field list."_s},
        {0, 1, u"Text"_s, u"SELECT upper(Name) FROM tblCompany"_s,
         u"The key is not accepted as typed: \"upper\" is not correct or not supported!"_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblCompany WHERE Name IN ('A','B')"_s,
         u"The checker cannot judge IN: write the conditions joined by OR."_s},
        {0, 1, u"Text"_s, u"SELECT Income FROM tblSalary WHERE Income BETWEEN 1 AND 9"_s,
         u"The checker cannot judge BETWEEN: write two conditions."_s},
        {0, 1, u"Text"_s,
         u"SELECT Income FROM tblSalary WHERE Year=1 AND CId=2 AND PId=3 AND Income>4 AND Income<9"_s,
         u"The checker judges at most four conditions."_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblTaxArea WHERE Tax=1 OR Tax=2 OR Tax=3 OR Tax=4"_s,
         u"The checker judges at most three conditions joined by OR."_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblTaxArea WHERE Tax=1 AND Tax=2 OR Tax=3"_s,
         u"The checker cannot judge conditions that mix AND and OR."_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblTaxArea WHERE Tax=TId"_s,
         u"The condition Tax=TId compares two columns; the checker judges only the joins "
         u"tblCompany.CId=tblSalary.CId, tblSalary.PId=tblPerson.PId and "
         u"tblPerson.TId=tblTaxArea.TId."_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblTaxArea WHERE NOT Name='Sark'"_s,
         u"The condition NOT Name='Sark' is not one the checker can judge: a column, an operator "
         u"and a value, a LIKE, an IS NULL or a join."_s},
        {0, 1, u"Text"_s, u"SELECT Name FROM tblCompany, tblTaxArea"_s,
         u"The column Name is in more than one of the key's tables: write it with its table."_s},
        {0, 1, u"Text"_s, u"SELECT Tax FROM tblCompany"_s,
         u"The key names Tax, which is no column of its tables."_s},
        {0, 1, u"Text"_s, u"SELECT * FROM tblCompany, tblCompany"_s,
         u"The key names the table tblCompany twice."_s},
        {0, 1, u"Text"_s, u"INSERT INTO tblCompany VALUES (99, 'X')"_s,
         u"The checker judges an INSERT INTO table (columns) VALUES (values) whose values hold "
         u"no brackets."_s},
        {0, 1, u"Text"_s, u"INSERT INTO tblCompany (Name) VALUES ('A, B')"_s,
         u"The key's INSERT has not as many values as columns (a value may not hold a comma)."_s},
        {0, 1, u"Text"_s, u"INSERT INTO tblCompany (Name) VALUES (Name)"_s,
         u"The checker judges an INSERT of values, not of Name."_s},
        {0, 1, u"Text"_s, u"UPDATE tblTaxArea SET Tax=Tax+1"_s,
         u"The checker judges an UPDATE that sets columns of its table to values: Tax=Tax+1 is "
         u"not one."_s},
        {0, 1, u"Text"_s, u"CREATE VIEW vwA AS SELECT * FROM tblCompany"_s,
         u"A question's answer cannot create or drop anything."_s},
        {0, 1, u"Text"_s, u"DROP TABLE tblCompany"_s,
         u"A question's answer cannot create or drop anything."_s},
        {0, 1, u"Text"_s, u"SELECT * FROM tblCompany WHERE Name='½'"_s,
         u"The key holds \"::\", \"½\" or \"§\", which a record cannot hold."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " / " + c.text.toStdString());
        const RecordFromKey made = recordFromKey(c.category, c.points, c.text, c.key);
        // Along with the refusal, the record must be empty, so a caller cannot take a half-made
        // record.
        EXPECT_EQ(made.record, QString());
        EXPECT_EQ(made.refusal, c.refusal);
    }
}

// ---------------------------------------------------------------------------------------------
// The bank's own questions made again from their model answers.

struct Variant {
    // moreAccepting matches variants on this label, so "qualified" must be spelled the same in
    // both places.
    QString name;
    QString statement;
};

// The look-behind skips a name that follows a dot or sits inside a longer word. So in
// tblCompany.Name and tblTaxArea nothing matches, and only free-standing column names get a table.
const QRegularExpression& columnOfOneTable() {
    static const QRegularExpression kBare(
        uR"((?<![.\w])(CId|Name|Income|Year|PId|FName|LName|MarriedTo|LastRaid|TId|Tax)\b)"_s);
    return kBare;
}

// A handful of statements near the model answer: written another way, or wrong in one place.
std::vector<Variant> variantsOf(const QString& answer) {
    // For "SELECT Name FROM tblTaxArea WHERE Tax>30 ORDER BY Name" the variants are the answer
    // itself, the same text as the unqualified one, "SELECT tblTaxArea.Name FROM tblTaxArea WHERE
    // tblTaxArea.Tax>30 ORDER BY Name", Tax>31, the WHERE removed, the unchanged text as the swap,
    // the answer with DESC added, and "SELECT Name,1 FROM ...".
    std::vector<Variant> variants = {{u"the model answer"_s, answer}};
    static const QRegularExpression kQualifier(uR"(\btbl\w+\.)"_s);
    QString unqualified = answer;
    // Removing every tblX. prefix gives the form a student writes without tables.
    unqualified.remove(kQualifier);
    variants.push_back({u"unqualified"_s, unqualified});

    // Qualified: in a one-table SELECT or DELETE, every bare column of the WHERE, the fields
    // and the aggregates gets its table.
    static const QRegularExpression kOneTable(uR"(FROM (tbl\w+)(?: |$))"_s);
    const QRegularExpressionMatch one = kOneTable.match(answer);
    // The ORDER BY tail is split off before qualifying, so only the head's columns get the table,
    // via the \1 back-reference. After FROM, a comma instead of a blank means two tables, which
    // the pattern does not match, so no qualified variant is made.
    if (one.hasMatch() && !answer.startsWith(u"INSERT"_s) && !answer.startsWith(u"UPDATE"_s)) {
        QString qualified = answer;
        const qsizetype order = qualified.indexOf(u" ORDER BY "_s);
        QString head = order < 0 ? qualified : qualified.left(order);
        const QString tail = order < 0 ? QString() : qualified.mid(order);
        head.replace(columnOfOneTable(), one.captured(1) + u".\\1"_s);
        variants.push_back({u"qualified"_s, head + tail});
    }

    // A wrong value: the first literal of the WHERE changed.
    static const QRegularExpression kLiteral(uR"(('[^']*')|(\b\d+\b))"_s);
    const qsizetype where = answer.indexOf(u" WHERE "_s);
    const qsizetype values = answer.indexOf(u" VALUES "_s);
    const qsizetype set = answer.indexOf(u" SET "_s);
    // The value to change is searched for from WHERE, else from VALUES, else from SET, so an
    // UPDATE with a WHERE changes a condition's value rather than the one it sets.
    const qsizetype valueFrom = where >= 0 ? where : (values >= 0 ? values : set);
    if (valueFrom >= 0) {
        const QRegularExpressionMatch literal = kLiteral.match(answer, valueFrom);
        if (literal.hasMatch()) {
            QString wrong = answer;
            const QString old = literal.captured(0);
            // A quoted value gets an x before its closing quote, so 'Anna' becomes 'Annax'; a
            // number is raised by one, so 2000 becomes 2001.
            const QString changed =
                old.startsWith(u'\'') ? old.chopped(1) + u"x'"_s : QString::number(old.toInt() + 1);
            wrong.replace(literal.capturedStart(0), old.size(), changed);
            variants.push_back({u"a wrong value"_s, wrong});
        }
    }
    // A condition missing: the last one, or the whole WHERE when there is one.
    if (where >= 0) {
        const qsizetype last =
            std::max(answer.lastIndexOf(u" AND "_s), answer.lastIndexOf(u" OR "_s));
        const qsizetype order = answer.indexOf(u" ORDER BY "_s);
        const qsizetype end = order < 0 ? answer.size() : order;
        // The cut falls at the last AND or OR after WHERE, or at WHERE itself when there is only
        // one condition, and everything up to ORDER BY goes. For "WHERE Year=2000 AND PId<>3",
        // only " AND PId<>3" is cut.
        const qsizetype cut = last > where ? last : where;
        variants.push_back({u"a condition missing"_s, answer.left(cut) + answer.mid(end)});
        // A statement with neither AND nor OR comes out unchanged, so for a single condition this
        // variant is judged like the model answer.
        variants.push_back(
            {u"AND and OR swapped"_s, answer.contains(u" AND "_s)
                                          ? QString(answer).replace(u" AND "_s, u" OR "_s)
                                          : QString(answer).replace(u" OR "_s, u" AND "_s)});
    }
    // A wrong order: descending instead, or sorted where no order is asked.
    if (answer.startsWith(u"SELECT"_s)) {
        const qsizetype order = answer.indexOf(u" ORDER BY "_s);
        // An order that ends in DESC loses it, and any other order gets DESC added. A SELECT with
        // no order gets ORDER BY 1, which sorts by its first field.
        if (order >= 0)
            variants.push_back({u"a wrong order"_s, answer.endsWith(u" DESC"_s)
                                                        ? answer.chopped(5)
                                                        : answer + u" DESC"_s});
        else
            variants.push_back({u"an order not asked for"_s, answer + u" ORDER BY 1"_s});
        // A field too many.
        const qsizetype from = answer.indexOf(u" FROM "_s);
        // ",1" goes just before FROM and adds a constant field; SELECT * gets no such variant.
        if (!answer.startsWith(u"SELECT *"_s))
            variants.push_back(
                {u"a field too many"_s, answer.left(from) + u",1"_s + answer.mid(from)});
    }
    return variants;
}

// Where a record made from a model answer is deliberately more accepting than the bank's own:
// the bank holds some conditions unqualified only ("FName='Anna'"), so a student who writes the
// table is judged wrong there (slots 16 to 22); the aggregates of slots 28 to 31 are held with
// the bare column only ("SUM(Income)"). The made record holds the qualified form, which also
// accepts the bare one, and an aggregate both ways. Everything else is judged alike (slot 27
// holds its qualified form as "tblsalary.Income>=7000", which names have no case to spoil).
const std::map<int, std::set<QString>>& moreAccepting() {
    static const std::map<int, std::set<QString>> kMore = {
        {16, {u"qualified"_s}}, {17, {u"qualified"_s}}, {18, {u"qualified"_s}},
        {19, {u"qualified"_s}}, {20, {u"qualified"_s}}, {21, {u"qualified"_s}},
        {22, {u"qualified"_s}}, {28, {u"qualified"_s}}, {29, {u"qualified"_s}},
        {30, {u"qualified"_s}}, {31, {u"qualified"_s}},
    };
    return kMore;
}

TEST(RecordFromKeyTest, TheBanksModelAnswersGiveRecordsThatJudgeAsTheBanksDo) {
    const NameList names = schemaNameList();
    // Counts bank records that are made again character for character; the check after the loop
    // needs at least one.
    int identical = 0;
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        const QString& bank = bankRecords()[static_cast<std::size_t>(bankIndex)];
        const QStringList fields = recordFields(bank);
        const QString answer = renderModelAnswer(bankIndex, names);
        SCOPED_TRACE("slot " + std::to_string(bankIndex) + ": " + answer.toStdString());
        // The bank record's own category, points and text go in with its model answer, so the
        // first three fields must come back unchanged.
        const RecordFromKey made =
            recordFromKey(fields[0].toInt(), fields[1].toInt(), fields[2], answer);
        ASSERT_EQ(made.refusal, QString());
        EXPECT_EQ(recordFields(made.record).mid(0, 3), fields.mid(0, 3));
        if (made.record == bank) ++identical;

        const auto more = moreAccepting().find(bankIndex);
        for (const Variant& variant : variantsOf(answer)) {
            SCOPED_TRACE(variant.name.toStdString() + ": " + variant.statement.toStdString());
            const Verdict byBank = verdictInOwnNames(variant.statement, bank);
            const Verdict byMade = verdictInOwnNames(variant.statement, made.record);
            // For the listed slots, only the qualified variant may split the two records, with the
            // bank giving Wrong and the made record Correct. Every other variant must get the same
            // verdict from both.
            if (more != moreAccepting().end() && more->second.count(variant.name)) {
                EXPECT_EQ(byBank, Verdict::Wrong);
                EXPECT_EQ(byMade, Verdict::Correct);
            } else {
                EXPECT_EQ(byMade == Verdict::Correct, byBank == Verdict::Correct);
            }
            // Whatever the bank says, the made record must accept its own model answer.
            if (variant.name == u"the model answer"_s) {
                EXPECT_EQ(byMade, Verdict::Correct);
            }
        }
    }
    // Most of the bank is written again exactly; the table below names the rest's differences.
    EXPECT_GT(identical, 0);
}

// The model answer the record gives of each of the bank's own records is judged correct by it.
TEST(ModelAnswerTemplateOfTest, EveryBankRecordGivesAModelAnswerItAccepts) {
    // Each bank record's template is rendered once with the real names and once with the names
    // drawn by seed 5, and the record must accept both.
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        const QString& bank = bankRecords()[static_cast<std::size_t>(bankIndex)];
        SCOPED_TRACE("slot " + std::to_string(bankIndex));
        const std::optional<QString> pattern = modelAnswerTemplateOf(bank);
        ASSERT_TRUE(pattern);
        EXPECT_EQ(verdictInOwnNames(renderAnswerTemplate(*pattern, schemaNameList()), bank),
                  Verdict::Correct)
            << pattern->toStdString();
        EXPECT_EQ(verdictWithDrawnNames(*pattern, bank, 5), Verdict::Correct)
            << pattern->toStdString();
    }
}

TEST(ModelAnswerTemplateOfTest, RecordsThatCannotGiveOneGiveNone) {
    // Each record is unusable in one way: a field short, an unknown table or column, no fields,
    // four conditions joined by OR, a count its items do not match, an unknown kind, an unknown
    // insert column, or a brace in a value.
    const std::vector<QString> records = {
        u"0::1::Too few fields::SELECT::§tblCompany.Name::FROM::tblCompany::-"_s,
        u"0::1::No such table::SELECT::§tblShop.Name::FROM::tblShop::-::-"_s,
        u"0::1::No such column::SELECT::§tblCompany.Tax::FROM::tblCompany::-::-"_s,
        u"0::1::No fields::SELECT::::FROM::tblCompany::-::-"_s,
        u"0::1::A code the checker does not know::SELECT::§tblTaxArea.Name::FROM::tblTaxArea::"
        u"4b½Tax=1½Tax=2½Tax=3½Tax=4::-"_s,
        u"0::1::Count and items differ::SELECT::§tblTaxArea.Name::FROM::tblTaxArea::2a½Tax=1::-"_s,
        u"0::1::No such kind::MERGE::tblTaxArea::Tax=1::-::-::-"_s,
        u"5::1::Insert into no column::INSERT::tblTaxArea::Rate=1::-::-::-"_s,
        u"0::1::A brace in a value::SELECT::§tblTaxArea.Name::FROM::tblTaxArea::1a½Name='{2}'::-"_s,
    };
    for (const QString& record : records) {
        SCOPED_TRACE(record.toStdString());
        EXPECT_EQ(modelAnswerTemplateOf(record), std::nullopt);
    }
}

TEST(RenderAnswerTemplateTest, FillsSlotsAndBracketsNamesWithBlanks) {
    NameList names = schemaNameList();
    // The name given to slot 12 holds a blank, so the rendering wraps it in square brackets
    // wherever it appears. {16} comes out unchanged, as do braces holding no number, a negative
    // number or no closing brace.
    names[12] = u"tblTax district"_s;
    EXPECT_EQ(renderAnswerTemplate(u"SELECT {12}.{14} FROM {12} WHERE {15}>{16}"_s, names),
              u"SELECT [tblTax district].Name FROM [tblTax district] WHERE Tax>{16}"_s);
    EXPECT_EQ(renderAnswerTemplate(u"{x} {} {-1} {3"_s, names), u"{x} {} {-1} {3"_s);
}

// ---------------------------------------------------------------------------------------------
// On the master.

QByteArray masterImage() {
    // A failed open is reported as a test failure but still returns, with an empty array.
    QFile file(testing::masterPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(RecordFaultTest, EveryBankRecordsModelAnswerRunsAndIsAccepted) {
    const QByteArray master = masterImage();
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        SCOPED_TRACE("slot " + std::to_string(bankIndex));
        // Slots 54 and 55 change areas that only the inserts of slots 46 and 47 bring: on a
        // fresh master they change no row, which is no fault.
        EXPECT_EQ(recordFault(bankRecords()[static_cast<std::size_t>(bankIndex)], master),
                  std::nullopt);
    }
}

TEST(RecordFaultTest, SaysWhyARecordsModelAnswerFails) {
    const QByteArray master = masterImage();
    struct Case {
        QString record;
        QString start;  // the fault begins so
    };
    const std::vector<Case> cases = {
        {u"0::1::Bad::SELECT::§tblCompany.Tax::FROM::tblCompany::-::-"_s,
         u"The record gives no model answer."_s},
        // The key's own column (CId) is taken: the insert breaks the table's unique key.
        {u"5::1::Again::INSERT::tblCompany::CId=1½Name='Again'::-::-::-"_s,
         u"The model answer INSERT INTO tblCompany (CId,Name) VALUES (1,'Again') does not run"_s},
        // The condition is held with two blanks, which the tidy never leaves.
        {u"2::1::Odd::SELECT::§tblCompany.Name::FROM::tblCompany::1a½Name LIKE  'A%'::-"_s,
         u"The record does not accept its model answer"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.toStdString());
        const std::optional<QString> fault = recordFault(c.record, master);
        ASSERT_TRUE(fault);
        EXPECT_TRUE(fault->startsWith(c.start)) << fault->toStdString();
    }
    // The sound record closes the cases: recordFault finds no fault in it.
    EXPECT_EQ(
        recordFault(u"0::1::Fine::SELECT::§tblCompany.Name::FROM::tblCompany::-::-"_s, master),
        std::nullopt);
}

TEST(MakeQuestionRecordTest, TheKeyMustRunOnTheMaster) {
    const QByteArray master = masterImage();
    // With CId left out, the INSERT runs on the master, and the record holds only the column the
    // key names.
    const RecordFromKey made = makeQuestionRecord(
        5, 2, u"Register Acme!"_s, u"INSERT INTO tblCompany (Name) VALUES ('Acme')"_s, master);
    EXPECT_EQ(made.refusal, QString());
    EXPECT_EQ(made.record, u"5::2::Register Acme!::INSERT::tblCompany::Name='Acme'::-::-::-"_s);

    // The same insert with CId 1, which the master already holds, fails when run; this gives a
    // refusal and no record.
    const RecordFromKey taken = makeQuestionRecord(
        5, 2, u"Again"_s, u"INSERT INTO tblCompany (CId, Name) VALUES (1, 'Again')"_s, master);
    EXPECT_EQ(taken.record, QString());
    EXPECT_TRUE(taken.refusal.startsWith(u"The key does not run: "_s))
        << taken.refusal.toStdString();

    // Refusals of the record itself come first, without the database.
    EXPECT_EQ(makeQuestionRecord(0, 1, u"Text"_s, u"SELECT DISTINCT Year FROM tblSalary"_s, master)
                  .refusal,
              u"The checker cannot judge DISTINCT."_s);
}

}  // namespace
}  // namespace bsql
