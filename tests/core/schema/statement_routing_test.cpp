/*
 * Tests how a typed statement is routed and carried from the drawn names a student sees back to
 * the schema's names. routeStatement picks the Select, CreateView or Other route, tidies the typed
 * text, and fills in the executed text and any view name. registerView then records a created
 * view's name in the display list, and givesNoRows tells the results window which statements yield
 * no rows. The display list matches the schema list slot by slot, so slot n of one stands for slot
 * n of the other.
 */
#include "schema/statement_routing.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace bsql {
namespace {

// Copies the words into the first slots of a NameList; the slots after them stay as constructed.
NameList names(const QStringList& vocabulary) {
    NameList list;
    for (int slot = 0; slot < vocabulary.size(); ++slot) list[slot] = vocabulary[slot];
    return list;
}

// The schema's names in slot order. Slots 2 and 14 both hold Name, one for the company table and
// one for the tax area table.
const NameList kSchemaNames =
    names({"tblCompany", "CId", "Name", "tblSalary", "Income", "Year", "tblPerson", "PId", "FName",
           "LName", "MarriedTo", "LastRaid", "tblTaxArea", "TId", "Name", "Tax"});

// Company "firm", salary "annual income" (columns with a blank), person "employee", tax area
// "city"; slots 16..83 filled as after a draw, the view slots empty.
NameList displayNames() {
    NameList list = names({"tblFirm", "FirmId", "FirmName", "tblAnnualInc", "Annual incomeIncome",
                           "Annual incomeYear", "tblEmployee", "EmployeeId", "EmployeeFName",
                           "EmployeeLName", "EmployeeMarriedTo", "EmployeeLastRaid", "tblCity",
                           "CityId", "CityName", "CityTaxRate"});
    // Every keyword slot gets a distinct placeholder, and no statement below contains any of them.
    for (int slot = kFirstKeywordSlot; slot < kBlankSlot; ++slot)
        list[slot] = QStringLiteral("WORD%1").arg(slot);
    // The blank slot holds one space, and the view tests below check that registerView leaves it
    // alone.
    list[kBlankSlot] = QStringLiteral(" ");
    return list;
}

TEST(RouteStatementTest, RoutesAndTranslates) {
    // Per the expectations, SELECT routing is case-sensitive: a lower-case select goes the Other
    // way and gets plain name replacement. A failed SELECT translation leaves executed empty. A
    // view is rebuilt as "CREATE VIEW name  AS " plus the translated body, with viewName keeping
    // the name's trailing blank.
    const struct {
        const char* name;
        QString typed;
        StatementRoute route;
        QString statement;
        QString executed;
        QString viewName;
    } cases[] = {
        {"select", "SELECT FirmName FROM tblFirm WHERE FirmId=2", StatementRoute::Select,
         "SELECT FirmName FROM tblFirm WHERE FirmId=2",
         "SELECT Name AS [FirmName] FROM tblCompany WHERE CId=2", ""},
        {"blanks inside brackets are dropped, also in statement",
         "SELECT [ Annual incomeIncome ] FROM tblAnnualInc", StatementRoute::Select,
         "SELECT [Annual incomeIncome] FROM tblAnnualInc",
         "SELECT Income AS [Annual incomeIncome] FROM tblSalary", ""},
        {"failed translation leaves executed empty", "SELECT FirmName", StatementRoute::Select,
         "SELECT FirmName", "", ""},
        {"lower-case select takes the plain route", "select FirmName from tblFirm",
         StatementRoute::Other, "select FirmName from tblFirm", "select Name from tblCompany", ""},
        {"insert", "INSERT INTO tblFirm (FirmId,FirmName) VALUES (9,'Acme')", StatementRoute::Other,
         "INSERT INTO tblFirm (FirmId,FirmName) VALUES (9,'Acme')",
         "INSERT INTO tblCompany (CId,Name) VALUES (9,'Acme')", ""},
        {"drawn name inside a longer word", "DELETE FROM tblFirm WHERE FirmName='tblFirms'",
         StatementRoute::Other, "DELETE FROM tblFirm WHERE FirmName='tblFirms'",
         "DELETE FROM tblCompany WHERE Name='tblCompanys'", ""},
        {"bracketed name in an update", "UPDATE tblAnnualInc SET [ Annual incomeIncome ]=0",
         StatementRoute::Other, "UPDATE tblAnnualInc SET [Annual incomeIncome]=0",
         "UPDATE tblSalary SET Income=0", ""},
        {"view over a star", "CREATE VIEW vwFirms AS SELECT * FROM tblFirm",
         StatementRoute::CreateView, "CREATE VIEW vwFirms AS SELECT * FROM tblFirm",
         "CREATE VIEW vwFirms  AS SELECT tblCompany.CId,tblCompany.Name FROM tblCompany",
         "vwFirms "},
        {"view over fields", "CREATE VIEW vwFirms AS SELECT FirmName FROM tblFirm",
         StatementRoute::CreateView, "CREATE VIEW vwFirms AS SELECT FirmName FROM tblFirm",
         "CREATE VIEW vwFirms  AS SELECT Name AS [FirmName] FROM tblCompany", "vwFirms "},
        // The body then starts with a blank, which the translation absorbs.
        {"two blanks before AS", "CREATE VIEW vwFirms  AS SELECT FirmName FROM tblFirm",
         StatementRoute::CreateView, "CREATE VIEW vwFirms  AS SELECT FirmName FROM tblFirm",
         "CREATE VIEW vwFirms  AS SELECT Name AS [FirmName] FROM tblCompany", "vwFirms "},
        {"three blanks before AS cut the body wrongly",
         "CREATE VIEW vw   AS SELECT FirmName FROM tblFirm", StatementRoute::CreateView,
         "CREATE VIEW vw   AS SELECT FirmName FROM tblFirm",
         "CREATE VIEW vw  AS SELECT T Name AS [T FirmName] FROM tblCompany", "vw "},
        {"view without a name or body", "CREATE VIEW", StatementRoute::CreateView, "CREATE VIEW",
         "CREATE VIEW  AS ", ""},
        {"view without a body", "CREATE VIEW vwX", StatementRoute::CreateView, "CREATE VIEW vwX",
         "CREATE VIEW  AS ", ""},
        {"other statement kinds", "DROP VIEW vwFirms", StatementRoute::Other, "DROP VIEW vwFirms",
         "DROP VIEW vwFirms", ""},
        {"empty text", "", StatementRoute::Other, "", "", ""},
        {"fix-up is one pass", "SELECT [  FirmName] FROM tblFirm", StatementRoute::Select,
         "SELECT [ FirmName] FROM tblFirm", "SELECT [ Name] AS [ FirmName] FROM tblCompany", ""},
    };
    // The keyword slots are filled as after a draw, and the view slots are empty.
    const NameList display = displayNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The display names come first: drawn words are looked up there, and the schema names in
        // the same slots take their place.
        const RoutedStatement routed = routeStatement(c.typed, display, kSchemaNames);
        EXPECT_EQ(routed.route, c.route);
        EXPECT_EQ(routed.statement, c.statement);
        EXPECT_EQ(routed.executed, c.executed);
        EXPECT_EQ(routed.viewName, c.viewName);
    }
}

TEST(RegisterViewTest, FillsTheViewSlotsThenReusesTheLast) {
    NameList display = displayNames();
    // The view slots run from kFirstViewSlot up to kListSlots - 1, 17 of them here. Each name is
    // registered with a trailing blank, which registerView trims.
    const int viewSlots = kListSlots - kFirstViewSlot;  // 84..100
    for (int view = 0; view < viewSlots; ++view)
        registerView(display, QStringLiteral("vw%1 ").arg(view));
    for (int view = 0; view < viewSlots; ++view)
        EXPECT_EQ(display[kFirstViewSlot + view], QStringLiteral("vw%1").arg(view));

    // With every view slot taken, each further name overwrites the last slot. Slot 99 keeps vw15,
    // and slot 100 ends with the later name, trimmed on both sides.
    registerView(display, "vwLate");
    registerView(display, " vwLater ");
    EXPECT_EQ(display[99], "vw15");
    EXPECT_EQ(display[100], "vwLater");
    EXPECT_EQ(display[kBlankSlot], " ");
}

TEST(RegisterViewTest, TakesTheFirstEmptySlotFromSlotZero) {
    NameList display = displayNames();
    // Clearing slot 20 shows that the search for a free slot starts at slot 0, not at the view
    // slots, so the first view lands in a keyword slot.
    display[20].clear();
    registerView(display, "vwFirst ");
    registerView(display, "vwSecond ");
    EXPECT_EQ(display[20], "vwFirst");
    EXPECT_EQ(display[kFirstViewSlot], "vwSecond");
}

TEST(RegisterViewTest, IgnoresABlankName) {
    NameList display = displayNames();
    for (int slot = kFirstViewSlot; slot < kListSlots; ++slot) display[slot] = "vwFull";
    // A name of blanks only, or an empty one, is dropped and does not take the reused last slot.
    registerView(display, "  ");
    registerView(display, "");
    EXPECT_EQ(display[100], "vwFull");
}

}  // namespace
}  // namespace bsql

// The results window says that only a SELECT gives rows, for any other statement in the box.
TEST(GivesNoRowsTest, OnlyASelectGivesRows) {
    // The empty text and a statement starting with SELECT both give false. A SELECT inside the
    // UPDATE's literal does not make that statement give rows.
    const std::vector<std::pair<QString, bool>> cases = {
        {"SELECT * FROM tblFirm", false},
        {"", false},
        {"DELETE FROM tblFirm", true},
        {"CREATE VIEW v AS SELECT 1", true},
        {"UPDATE tblFirm SET FirmName = 'SELECT'", true},
    };
    for (const auto& [statement, noRows] : cases)
        EXPECT_EQ(bsql::givesNoRows(statement), noRows) << statement.toStdString();
}
