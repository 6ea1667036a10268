/*
 * Checks that normaliseStatement tidies a typed SQL statement: keywords go to capitals, words
 * matching the name list take its spelling in any case, blanks close up around comparisons, commas
 * and aggregate brackets, and comparisons with NULL become IS NULL or IS NOT NULL. Words it cannot
 * place are reported when spelling is on. The caret and selection anchor are carried over to the
 * tidied text. The fixture fills a name list and passes it to loadKeywords before each test, and
 * each call gets that list as an argument, so a test may change slots afterwards and see the
 * change in its next call.
 */
#include "checking/normaliser.h"

#include <gtest/gtest.h>

#include "schema/vocabulary.h"
#include "scripted_random.h"

using namespace Qt::StringLiterals;

namespace bsql {
namespace {

// Builds the one error line expected for a single unplaced word, ending in CR LF; several unknown
// words give these lines joined in the order the words appear, as in "selct Nmae frm".
QString unknown(const QString& word) {
    return "\"" + word + "\" is not correct or not supported!\r\n";
}

class NormaliserTest : public ::testing::Test {
protected:
    // The list is filled before loadKeywords gets it; slots from kVocabularySlots up to kListSlots
    // are left as NameList made them, which EmptyWordNeedsAnEmptySlot depends on.
    NormaliserTest() {
        // The schema's own names, except that the tax area's name must differ from the
        // company's: a word matching two slots gets both spellings.
        const char* vocabulary[kVocabularySlots] = {"tblCompany", "CId",   "Name",      "tblSalary",
                                                    "Income",     "Year",  "tblPerson", "PId",
                                                    "FName",      "LName", "MarriedTo", "LastRaid",
                                                    "tblTaxArea", "TId",   "AreaName",  "Tax"};
        for (int slot = 0; slot < kVocabularySlots; ++slot) names[slot] = vocabulary[slot];
        loadKeywords(names);
    }

    // Uses the four-argument form, with the caret as the only selection end; spelling is on and
    // the caret is at the start unless given.
    NormaliseResult run(const QString& text, bool spelling = true, int caret = 0) {
        return normaliseStatement(text, caret, names, spelling);
    }

    NameList names;
};

// One tidy case: the text as typed, the text it must become whatever the spelling option is, and
// the error text expected with spelling on.
struct Case {
    QString typed;
    QString expected;
    QString error;  // with the spelling option on
};

// Runs each case twice to pin down that the spelling option changes only the report and never the
// tidied text, and that with it off the error is always empty; SCOPED_TRACE names the typed text
// in any failure.
void expectCases(const std::vector<Case>& cases, const NameList& names) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        NormaliseResult on = normaliseStatement(c.typed, 0, names, true);
        EXPECT_EQ(on.text, c.expected);
        EXPECT_EQ(on.error, c.error);
        NormaliseResult off = normaliseStatement(c.typed, 0, names, false);
        EXPECT_EQ(off.text, c.expected);
        EXPECT_TRUE(off.error.isEmpty());
    }
}

// Shows the rewrites that need no error: "=NULL" with or without blanks becomes " IS NULL", an
// aggregate loses the blank before its bracket, a closing bracket glued to FROM gets one, and
// "VALUES(" gets a blank before the bracket.
TEST_F(NormaliserTest, SpacingAndSpelling) {
    expectCases(
        {
            {"select * from tblcompany", "SELECT * FROM tblCompany", ""},
            {"SELECT CID,NAME FROM TBLCOMPANY", "SELECT CId,Name FROM tblCompany", ""},
            // The blank typed last stays so that typing can go on.
            {"select ", "SELECT ", ""},
            {"   select", "SELECT", ""},
            {"Income = NULL", "Income IS NULL", ""},
            {"Income=NULL", "Income IS NULL", ""},
            {"Income =null", "Income IS NULL", ""},
            {"=NULL", "IS NULL", ""},
            {"SELECT avg (Income)", "SELECT AVG(Income)", ""},
            {"SELECT AVG (Income)", "SELECT AVG(Income)", ""},
            {"max(Income),min(Income),sum(Income)", "MAX(Income),MIN(Income),SUM(Income)", ""},
            {"MAX(Income),MIN (Income),SUM(Income)", "MAX(Income),MIN(Income),SUM(Income)", ""},
            {"COUNT(*)", "COUNT(*)", ""},
            {"COUNT (*)", "COUNT(*)", ""},
            {"SELECT count (FName)", "SELECT COUNT(FName)", ""},
            {"SELECT COUNT (FName),COUNT(*)", "SELECT COUNT(FName),COUNT(*)", ""},
            {"SELECT MAX(Income)FROM tblSalary", "SELECT MAX(Income) FROM tblSalary", ""},
            {"Income >= 7000", "Income>=7000", ""},
            // Blanks around "<" and ">" go before the words are read, as around "=".
            {"Income > 7000", "Income>7000", ""},
            {"Income < 7000", "Income<7000", ""},
            {"Income <> 7000", "Income<>7000", ""},
            {"Income <= 7000", "Income<=7000", ""},
            {"CId , Name", "CId,Name", ""},
            {"VALUES('Sark',28)", "VALUES ('Sark',28)", ""},
            {"INSERT INTO tblCompany ( Name ) VALUES ( 'Sark' )",
             "INSERT INTO tblCompany (Name) VALUES ('Sark')", ""},
            // Each pass halves a run of blanks once, so five become three and then two.
            {"SELECT     Name", "SELECT  Name", ""},
            {"SELECT    Name", "SELECT Name", ""},
            {"tblcompany.name", "tblCompany.Name", ""},
            {"[tblcompany];", "[tblCompany];", ""},
        },
        names);
}

// A word neither keyword nor name is excused by its place: the token right after "=", "<" or ">"
// (so "Tax=32" passes but "Tax 32" reports "32"), or the tokens after LIKE, AS or VIEW; with
// nothing to excuse it, it is reported and its text left as typed.
TEST_F(NormaliserTest, UnknownWordsAndExcuses) {
    expectCases(
        {
            {"SELECT Nmae FROM tblCompany", "SELECT Nmae FROM tblCompany", unknown("Nmae")},
            {"selct Nmae frm tblCompany", "selct Nmae frm tblCompany",
             unknown("selct") + unknown("Nmae") + unknown("frm")},
            // After "=", "<" or ">".
            {"WHERE Tax=32", "WHERE Tax=32", ""},
            {"WHERE Tax<32", "WHERE Tax<32", ""},
            {"WHERE Tax>32", "WHERE Tax>32", ""},
            {"WHERE Tax 32", "WHERE Tax 32", unknown("32")},
            {"WHERE Tax>=32", "WHERE Tax>=32", ""},
            // Two tokens after LIKE, VIEW or AS.
            {"WHERE Name LIKE 'A%'", "WHERE Name LIKE 'A%'", ""},
            {"WHERE Name NOT 'A%'", "WHERE Name NOT 'A%'", unknown("'A%'")},
            {"SELECT SUM(Income) AS Total", "SELECT SUM(Income) AS Total", ""},
            {"SELECT SUM(Income) OR Total", "SELECT SUM(Income) OR Total", unknown("Total")},
            {"CREATE VIEW vwTotal AS SELECT", "CREATE VIEW vwTotal AS SELECT", ""},
            {"SELECT Name AS x y", "SELECT Name AS x y", unknown("y")},
            // The excuses compare words in any case.
            {"SELECT SUM(Income) as Total", "SELECT SUM(Income) AS Total", ""},
            {"WHERE Name like 'A%'", "WHERE Name LIKE 'A%'", ""},
            {"create view vwTotal as SELECT", "CREATE VIEW vwTotal AS SELECT", ""},
        },
        names);
}

// What students paste and type every day comes out as the same statement as the plain form.
TEST_F(NormaliserTest, BlanksComparisonsAggregatesAndNull) {
    // Tabs, the no-break space, the vertical tab and the ideographic space each become one plain
    // blank before tidying, and NULL is only rewritten as a whole word, so "NULLs" stays, while an
    // assignment after SET, also after a comma, keeps "=NULL".
    expectCases(
        {
            // Any blank character is a blank.
            {"SELECT\t*\tFROM\ttblCompany", "SELECT * FROM tblCompany", ""},
            {"SELECT\t\tCId,\tName FROM tblCompany", "SELECT CId,Name FROM tblCompany", ""},
            {u"SELECT\u00a0*\u000bFROM\u3000tblCompany"_s, "SELECT * FROM tblCompany", ""},
            {"WHERE\tTax\t=\t32", "WHERE Tax=32", ""},
            // Every comparison is spaced as "=" is, and a number may stand on either side.
            {"WHERE Income < 7000", "WHERE Income<7000", ""},
            {"WHERE Income >= 7000", "WHERE Income>=7000", ""},
            {"WHERE Income > = 7000", "WHERE Income>=7000", ""},
            {"WHERE 25<Tax", "WHERE 25<Tax", ""},
            {"WHERE 25 < Tax", "WHERE 25<Tax", ""},
            {"WHERE 25 Tax", "WHERE 25 Tax", unknown("25")},
            // A misspelt name before a comparison is still reported.
            {"WHERE Incme < 7000", "WHERE Incme<7000", unknown("Incme")},
            // Aggregates in any case and spacing are closed up in one run.
            {"SELECT sum (Income)", "SELECT SUM(Income)", ""},
            {"SELECT Sum( Income )", "SELECT SUM(Income)", ""},
            {"SELECT sum  (Income)", "SELECT SUM(Income)", ""},
            {"SELECT Count( * ),mAx (Income)", "SELECT COUNT(*),MAX(Income)", ""},
            {"SELECT count(distinct Name)", "SELECT COUNT(DISTINCT Name)", ""},
            // Only whole words: a name that ends like an aggregate keeps its blank.
            {"SELECT Checksum (Tax)", "SELECT Checksum (Tax)", unknown("Checksum")},
            // A comparison with NULL in any case and spacing.
            {"WHERE LastRaid = null", "WHERE LastRaid IS NULL", ""},
            {"WHERE LastRaid=Null", "WHERE LastRaid IS NULL", ""},
            {"WHERE LastRaid <> NULL", "WHERE LastRaid IS NOT NULL", ""},
            {"WHERE LastRaid<>null", "WHERE LastRaid IS NOT NULL", ""},
            {"WHERE Name=NULLs", "WHERE Name=NULLs", ""},
            // An assignment of NULL is no comparison.
            {"UPDATE tblCompany SET Name = null WHERE Name=null",
             "UPDATE tblCompany SET Name=NULL WHERE Name IS NULL", ""},
            {"UPDATE tblPerson SET LastRaid=NULL,TId=NULL WHERE LName<>NULL",
             "UPDATE tblPerson SET LastRaid=NULL,TId=NULL WHERE LName IS NOT NULL", ""},
            {"SELECT Name FROM tblCompany WHERE Name=NULL",
             "SELECT Name FROM tblCompany WHERE Name IS NULL", ""},
        },
        names);
}

// A quote inside a word can switch on a flag under which the following words are not reported; the
// cases fix which quote places set it, which keywords and brackets set and clear it, and that the
// last case, run after the others, shows nothing carried between calls.
TEST_F(NormaliserTest, InLiteralFlag) {
    expectCases(
        {
            {"WHERE FName='Anna' AND LNmae='Stuart'", "WHERE FName='Anna' AND LNmae='Stuart'", ""},
            {"WHERE Name='No Tax' AND Yeer=2000", "WHERE Name='No Tax' AND Yeer=2000",
             unknown("Yeer")},
            {"WHERE Name='Nordic Power Ltd'", "WHERE Name='Nordic Power Ltd'", ""},
            {"WHERE Name='Nordic Power Ltd' AND Yeer=1", "WHERE Name='Nordic Power Ltd' AND Yeer=1",
             unknown("Yeer")},
            // Second character, second-to-last character.
            {"SELECT x'y Abc", "SELECT x'y Abc", unknown("x'y")},
            {"SELECT xy'z Abc", "SELECT xy'z Abc", unknown("xy'z") + unknown("Abc")},
            {"SELECT ' Abc", "SELECT ' Abc", unknown("'")},
            // VALUES, IN, BETWEEN and "[" switch it on; ")", "]" and ORDER switch it off.
            {"VALUES (Abc,Dfg) Xyz", "VALUES (Abc,Dfg) Xyz", unknown("Xyz")},
            {"values (Abc)", "VALUES (Abc)", ""},
            {"WHERE Year between Abc AND Dfg order BY Xyz",
             "WHERE Year BETWEEN Abc AND Dfg ORDER BY Xyz", unknown("Xyz")},
            {"WHERE CId in (Abc) OR Xyz", "WHERE CId IN (Abc) OR Xyz", unknown("Xyz")},
            {"WHERE CId IN (Abc,Dfg) OR Xyz", "WHERE CId IN (Abc,Dfg) OR Xyz", unknown("Xyz")},
            {"WHERE Year BETWEEN Abc AND Dfg ORDER BY Xyz",
             "WHERE Year BETWEEN Abc AND Dfg ORDER BY Xyz", unknown("Xyz")},
            {"SELECT [My Col] FROM Xyz", "SELECT [My Col] FROM Xyz", unknown("Xyz")},
            // The flag is cleared for each run.
            {"SELECT Abc", "SELECT Abc", unknown("Abc")},
        },
        names);
}

// A CR is dropped but an LF is not a blank, so "*\nFROM" is read as one word and reported whole;
// letters outside ASCII are compared but not taken as keywords, so "sélect" stays as typed.
TEST_F(NormaliserTest, LinesAndOddInput) {
    expectCases(
        {
            {"", "", ""},
            // A carriage return vanishes; the line feed stays inside the word.
            {"SELECT *\r\nFROM tblCompany", "SELECT *\nFROM tblCompany", unknown("*\nFROM")},
            {"\r\n", "\n", unknown("\n")},
            {"\r\r", "", ""},
            {" ;.,()[]=<>", ";.,()[]=<>", ""},
            {"'''", "'''", unknown("'''")},
            {"'", "'", unknown("'")},
            {"sélect ÄÖ 名前", "sélect ÄÖ 名前",
             unknown("sélect") + unknown("ÄÖ") + unknown("名前")},
        },
        names);
}

TEST_F(NormaliserTest, EmptyWordNeedsAnEmptySlot) {
    // "COUNT(*)" holds an empty word after ")".
    expectCases({{"count (*)", "COUNT(*)", ""}}, names);
    // With every view slot given a name there is no empty slot left, so the empty word after ")"
    // in "COUNT(*)" is reported as unknown(""); the same names also show that view names are
    // matched in any case, "Vw84" becoming "vw84".
    for (int slot = kFirstViewSlot; slot < kListSlots; ++slot)
        names[slot] = QString("vw%1").arg(slot);
    expectCases({{"count (*)", "COUNT(*)", unknown("")},
                 {"SELECT Vw84 FROM VW100", "SELECT vw84 FROM vw100", ""}},
                names);
}

// A word is compared with every slot and each match appends its spelling, so "tblcompany",
// matching both its own slot and the first view slot, comes out as the two spellings joined; case
// is ignored for letters outside ASCII too, "TBLäRGER" matching "tblÄrger".
TEST_F(NormaliserTest, EveryMatchingSlotAddsItsSpelling) {
    names[kFirstViewSlot] = "tblCompany";
    names[kFirstViewSlot + 1] = "tblÄrger";
    expectCases({{"select * from tblcompany", "SELECT * FROM tblCompanytblCompany", ""},
                 {"SELECT * FROM TBLäRGER", "SELECT * FROM tblÄrger", ""}},
                names);
}

// drawVocabulary fills a display list and a schema list from the scripted random value; the
// expected text shows the display list taking the drawn names such as tblFirm and FirmRegNo.
TEST(NormaliserDrawnTest, UsesTheDrawnSpelling) {
    NameList display, schema;
    // The single scripted value 0.5 is what picks the firm, person and rural-district variants.
    ScriptedRandom random({0.5});  // the firm, person and rural-district variants
    drawVocabulary(display, schema, random);
    NormaliseResult r =
        normaliseStatement("select firmname from tblfirm where firmregno=1", 0, display, true);
    EXPECT_EQ(r.text, "SELECT FirmName FROM tblFirm WHERE FirmRegNo=1");
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // The schema's own names are unknown words while another vocabulary is drawn.
    EXPECT_EQ(normaliseStatement("SELECT Name FROM tblFirm", 0, display, true).error,
              unknown("Name"));
}

// Statements already tidy must come back unchanged, with no error, and with the caret exactly
// where it was.
TEST_F(NormaliserTest, NormalFormStaysAndKeepsTheCaret) {
    const std::vector<QString> statements{
        "SELECT AVG(Income) FROM tblSalary WHERE Year=2000",
        "SELECT CId,Name FROM tblCompany ORDER BY Name DESC",
        "SELECT FName,LName FROM tblPerson WHERE LastRaid IS NULL",
        "SELECT COUNT(*) FROM tblPerson WHERE MarriedTo>0 AND TId<>2",
        "INSERT INTO tblCompany (Name) VALUES ('Nordic Power Ltd')",
        "DELETE FROM tblTaxArea WHERE AreaName LIKE 'N%'",
        "SELECT tblPerson.PId FROM tblPerson LEFT JOIN tblSalary ON tblPerson.PId=tblSalary.PId",
    };
    for (const QString& s : statements) {
        SCOPED_TRACE(s.toStdString());
        // Checks the start, a point inside the first word and the very end of each statement.
        for (int caret : {0, 7, static_cast<int>(s.size())}) {
            NormaliseResult r = run(s, true, caret);
            EXPECT_EQ(r.text, s);
            EXPECT_EQ(r.caret, caret);
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        }
    }
}

// The caret is mapped to the place after the same typed character: with "CId , Name " a caret of
// 4, just after the first blank, falls to 3 because that blank is dropped, and 5, after the comma,
// falls to 4. Out-of-range carets are clamped, 500 to the end 9 and -4 to 0.
TEST_F(NormaliserTest, CaretStaysAfterTheSameTypedCharacter) {
    struct CaretCase {
        const char* name;
        QString typed;
        int caret;
        QString expected;
        int expectedCaret;
    };
    // In "hex(zeroblob(10000))," the lower-case names are not aggregates, so each gets a blank
    // before its bracket and a caret at 21 moves to 23.
    const std::vector<CaretCase> cases{
        {"before a dropped blank", "CId , Name ", 3, "CId,Name ", 3},
        {"after a dropped blank", "CId , Name ", 4, "CId,Name ", 3},
        {"after the comma", "CId , Name ", 5, "CId,Name ", 4},
        {"at the end", "CId , Name ", 11, "CId,Name ", 9},
        {"past the end", "CId , Name ", 500, "CId,Name ", 9},
        {"before the start", "CId , Name ", -4, "CId,Name ", 0},
        {"blanks only", "   ", 3, "", 0},
        {"leading blanks", "  select", 4, "SELECT", 2},
        {"bracket typed last", "SELECT COUNT(", 13, "SELECT COUNT(", 13},
        {"blank put before a bracket", "hex(zeroblob(10000)),", 21, "hex (zeroblob (10000)),", 23},
        {"in the middle, after a bracket", "SELECT hex(x) FROM t", 13, "SELECT hex (x) FROM t", 14},
        {"in the middle, before a bracket", "SELECT hex(x) FROM t", 10, "SELECT hex (x) FROM t",
         10},
        {"closing bracket before FROM", "SELECT MAX(Income)FROM t", 18, "SELECT MAX(Income) FROM t",
         18},
        {"after FROM that got its blank", "SELECT MAX(Income)FROM t", 22,
         "SELECT MAX(Income) FROM t", 23},
        {"after a replaced =", "Income =NULL", 8, "Income IS NULL", 6},
        {"after NULL", "Income =NULL", 12, "Income IS NULL", 14},
        {"after the operator", "Income >= 7000", 9, "Income>=7000", 8},
        {"carriage return before", "SELECT\r\n*", 9, "SELECT\n*", 8},
        {"inside a word set in capitals", "select cid", 9, "SELECT CId", 9},
        {"after a tab", "SELECT\tcid", 7, "SELECT CId", 7},
        {"inside an aggregate closed up", "sum (Tax)", 6, "SUM(Tax)", 5},
        {"after a blank before <", "Tax < 7", 4, "Tax<7", 3},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Spelling is off because only text and carets are compared here; the anchor must equal
        // the caret when no selection is given.
        const NormaliseResult r = run(c.typed, false, c.caret);
        EXPECT_EQ(r.text, c.expected);
        EXPECT_EQ(r.caret, c.expectedCaret);
        EXPECT_EQ(r.anchor, r.caret) << "nothing selected";
    }
}

// Both selection ends go through the same mapping and keep their order, so a backwards selection
// stays backwards.
TEST_F(NormaliserTest, SelectionEndsAreCarriedOverAlike) {
    const struct {
        const char* name;
        int anchor, caret;
        int expectedAnchor, expectedCaret;
    } cases[] = {
        {"whole text", 0, 16, 0, 14},
        {"backwards", 16, 0, 14, 0},
        {"the word in brackets", 12, 15, 10, 13},
        {"from after the comma past a dropped blank", 5, 7, 4, 5},
    };
    // Two blanks are dropped, before and after the comma: index 12, "P", moves to 10, and 15, the
    // closing bracket, to 13, while the end 16 becomes 14.
    const QString typed = "CId , COUNT(PId)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The five-argument form takes the caret before the anchor.
        const NormaliseResult r = normaliseStatement(typed, c.caret, c.anchor, names, false);
        EXPECT_EQ(r.text, "CId,COUNT(PId)");
        EXPECT_EQ(r.anchor, c.expectedAnchor);
        EXPECT_EQ(r.caret, c.expectedCaret);
    }
}

// The statement box tidies after each blank and comma and the typing goes on at the caret it
// gets back; the text typed ends as the tidy of the whole, wherever the typing began. (Words in
// capitals: a lower-case function name loses its blank only in a later run, so typing it key by
// key gets ahead of a single run over the whole.)
TEST_F(NormaliserTest, TypingKeyByKeyEndsAsTheTidiedWhole) {
    const struct {
        QString before, typed, after;
    } cases[] = {
        {"", "SELECT COUNT(*) FROM tblWages", ""},
        {"", "SELECT hex(zeroblob(10000)),'0' FROM tblCompany", ""},
        {"SELECT ", "COUNT(*) ", "FROM tblWages"},
        {"SELECT ", "hex(zeroblob(10000)),'0' ", "FROM tblCompany"},
        {"SELECT CId,", "Name,", "Tax FROM tblCompany"},
        {"", "INSERT INTO tblCompany (Name,CId) VALUES ('Sark', 28)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.before + "|" + c.typed + "|" + c.after).toStdString());
        QString box = c.before + c.after;
        int caret = c.before.size();
        for (QChar key : c.typed) {
            // Each key is inserted at the caret as an editor would insert it, and the caret moves
            // past it.
            box.insert(caret, key);
            ++caret;
            // Tidying is run only after a blank or comma, and the text and caret it returns
            // replace the box and caret, so the next key goes where the normaliser put the caret.
            if (key == QLatin1Char(' ') || key == QLatin1Char(',')) {
                const NormaliseResult r = run(box, false, caret);
                box = r.text;
                caret = r.caret;
            }
        }
        // One last run applies what is still pending, such as a blank a lower-case function name
        // loses only in a later run, before the result is compared with one run over the whole
        // typed text.
        const NormaliseResult last = run(box, false, caret);
        const NormaliseResult whole = run(c.before + c.typed + c.after, false);
        EXPECT_EQ(last.text, whole.text);
        // The caret ends right after the typed text, before what stood after it.
        EXPECT_EQ(last.text.mid(last.caret), run(c.after, false).text);
    }
}

// Sixty OR clauses make a statement with many rewrites, to show that tidying and reporting reach
// its end.
TEST_F(NormaliserTest, LongStatementIsNormalisedToTheEnd) {
    QString typed = "select cid , name from tblcompany where cid = 0";
    QString expected = "SELECT CId,Name FROM tblCompany WHERE CId=0";
    for (int i = 1; i <= 60; ++i) {
        typed += QString(" or cid = %1").arg(i);
        expected += QString(" OR CId=%1").arg(i);
    }
    typed += " order by nmae";
    expected += " ORDER BY nmae";
    // Guards the construction: the expected text must hold over 150 blanks, equals signs and
    // commas.
    ASSERT_GT(expected.count(' ') + expected.count('=') + expected.count(','), 150);

    NormaliseResult r = run(typed);
    EXPECT_EQ(r.text, expected);
    EXPECT_EQ(r.error, unknown("nmae"));
    // A second run over the tidied text changes nothing, so the result is already a fixed point.
    EXPECT_EQ(run(r.text).text, expected);
}

}  // namespace
}  // namespace bsql
