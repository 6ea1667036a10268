#include "exercise/example_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "exercise_window_fixture.h"
#include "mainwindow/main_window.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ExerciseWindowTest;

QPushButton* exampleButton(const QObject* window) {
    return ui::part<QPushButton>(window, QStringLiteral("exampleButton"));
}

class ExampleWindowTest : public ExerciseWindowTest {
protected:
    // The question of the tax area called London at the first position.
    void askLondon(int mode) {
        start(mode, mode == 1 ? QStringLiteral("0") : QString());
        state().questions.questionOrder[0] = 17;
        ui::questionScrollBar(exercise)->setValue(1);
        ui::questionScrollBar(exercise)->setValue(0);
        ASSERT_EQ(bankIndex(), 17);
    }
    bool exampleOffered() {
        return QTest::qWaitFor([&] { return exampleButton(exercise)->isVisible(); }, 10000);
    }
    // Enter and then as long as a search could take: the button must not come.
    void expectNoExample() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !exercise->exampleSearchRunning(); }, 10000));
        QApplication::processEvents();
        EXPECT_FALSE(exampleButton(exercise)->isVisible());
    }
    static QStringList headings(QTableWidget* table) {
        QStringList list;
        for (int c = 0; c < table->columnCount(); ++c)
            list.append(table->horizontalHeaderItem(c)->text());
        return list;
    }
};

// A wrong answer whose rows are not the answer's offers an example beside the message box; the
// message stays the checker's, the key opens the window, and Esc closes it.
TEST_F(ExampleWindowTest, AWrongAnswerOffersAnExampleInTheDrawnNames) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        askLondon(mode);
        main()->show();
        QApplication::setActiveWindow(main());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
        enter(QStringLiteral("SELECT * FROM %1 WHERE %2='Cardiff'").arg(name(12), name(14)));
        EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
                  QStringLiteral("6. Not correct condition!"));
        ASSERT_TRUE(exampleOffered());
        EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
                  QStringLiteral("6. Not correct condition!"));
        QPushButton* button = exampleButton(exercise);
        EXPECT_EQ(button->text(), QStringLiteral("Show an &example"));
        EXPECT_EQ(button->accessibleName(), QStringLiteral("Show an example"));
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
        // Tab from the message box reaches it.
        ui::messageView(exercise)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui::messageView(exercise)->hasFocus(); }, 10000));
        QTest::keyClick(ui::messageView(exercise), Qt::Key_Tab);
        EXPECT_TRUE(button->hasFocus());

        // The access key, from the statement box (the button clicks itself a moment later).
        ui::statementEdit(exercise)->setFocus();
        QTest::keyClick(ui::statementEdit(exercise), Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return main()->loadedExampleWindow() && main()->loadedExampleWindow()->isVisible();
            },
            10000));
        ExampleWindow* window = main()->loadedExampleWindow();
        EXPECT_EQ(window->parentWidget(), main());

        // One tax area in the drawn names, London or Cardiff.
        auto* table = ui::part<QTableWidget>(window, QStringLiteral("exampleTable0"));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->accessibleName(), QStringLiteral("Table ") + state().displayNames[12]);
        EXPECT_EQ(headings(table), QStringList({state().displayNames[13], state().displayNames[14],
                                                state().displayNames[15]}));
        ASSERT_EQ(table->rowCount(), 1);
        const QString area = table->item(0, 1)->text();
        EXPECT_TRUE(area == "London" || area == "Cardiff") << area.toStdString();
        EXPECT_FALSE(window->findChild<QTableWidget*>(QStringLiteral("exampleTable1")));

        // Side by side, the row that differs marked in words as well as in colour.
        auto* yours = ui::part<QTableWidget>(window, QStringLiteral("yourRows"));
        auto* key = ui::part<QTableWidget>(window, QStringLiteral("keyRows"));
        ASSERT_TRUE(yours && key);
        EXPECT_EQ(yours->accessibleName(), QStringLiteral("Your statement returns"));
        EXPECT_EQ(key->accessibleName(), QStringLiteral("The answer returns"));
        QTableWidget* holder = area == "London" ? key : yours;
        QTableWidget* other = area == "London" ? yours : key;
        ASSERT_EQ(holder->rowCount(), 1);
        EXPECT_EQ(other->rowCount(), 0);
        EXPECT_EQ(holder->item(0, 0)->text(), QStringLiteral("\u2260 yes"));
        EXPECT_TRUE(holder->item(0, 2)->font().bold());
        EXPECT_EQ(holder->item(0, 2)->text(), area);

        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());

        // The next Enter takes the offer back.
        enter(QStringLiteral("SELECT * FROM %1 WHERE %2='London'").arg(name(12), name(14)));
        EXPECT_FALSE(exampleButton(exercise)->isVisible());
        main()->hide();
    }
}

// Rows that are the answer's, a right answer and the test offer none.
TEST_F(ExampleWindowTest, NoExampleWhereTheRowsAreTheAnswersOrInTheTest) {
    askLondon(2);
    enter(QStringLiteral("SELECT * FROM %1 WHERE %2 LIKE 'London'").arg(name(12), name(14)));
    expectNoExample();
    enter(QStringLiteral("SELECT * FROM %1 WHERE %2='London'").arg(name(12), name(14)));
    expectNoExample();

    start(3);
    enter(QStringLiteral("SELECT * FROM %1 WHERE %2='Cardiff'").arg(name(12), name(14)));
    expectNoExample();
}

// A search that finds none says why in the window instead of showing rows.
TEST_F(ExampleWindowTest, WithoutAnExampleTheWindowSaysWhy) {
    ExampleWindow window;
    ExampleSearch search;
    search.outcome = ExampleSearch::Outcome::Stopped;
    search.note = QStringLiteral("No example could be found within the time limit of 1 seconds.");
    window.showSearch(search, state().displayNames, state().schemaNames);
    EXPECT_EQ(ui::part<QLabel>(&window, QStringLiteral("exampleIntro"))->text(), search.note);
    EXPECT_FALSE(window.findChild<QTableWidget*>(QStringLiteral("yourRows")));
}

// The two results head a column alike, however each statement wrote it: by its name alone, and
// with its table only where two columns of one result share the name.
TEST(ExampleWindowHeadings, OneStyleForBothSides) {
    const QStringList tables = {"tblFirm", "tblPay", "tblStaff", "tblCity area"};
    struct Case {
        const char* name;
        QStringList headings;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {"qualified", {"tblFirm FirmName"}, {"FirmName"}},
        {"not qualified", {"FirmName"}, {"FirmName"}},
        {"a join's columns", {"tblFirm FirmName", "tblPay PayYear"}, {"FirmName", "PayYear"}},
        {"a name two tables share",
         {"tblFirm FirmId", "tblPay FirmId", "PayYear"},
         {"tblFirm.FirmId", "tblPay.FirmId", "PayYear"}},
        {"a table name with a blank", {"tblCity area CityTax"}, {"CityTax"}},
        {"an alias and a function",
         {"Total", "SUM(PayIncome)", "Field1"},
         {"Total", "SUM(PayIncome)", "Field1"}},
        {"a table's name alone", {"tblFirm"}, {"tblFirm"}},
        {"another case", {"TBLFIRM FirmName"}, {"FirmName"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExampleWindow::resultHeadings(c.headings, tables), c.shown);
    }
}

// The window fits the screen's room: placed inside it and no larger, two results side by side
// where they fit and one above the other where they do not, so a wide join needs no scrolling
// sideways.
TEST_F(ExampleWindowTest, FitsTheScreenAndStacksResultsTooWideSideBySide) {
    NameList display = state().displayNames;
    const NameList& schema = state().schemaNames;
    const auto row = [](int columns) {
        QVariantList values;
        for (int c = 0; c < columns; ++c) values << 2000 + c;
        return values;
    };
    const auto result = [&](const QStringList& headings) {
        ExampleResult r;
        r.headings = headings;
        r.rows = {row(int(headings.size()))};
        r.differs = {true};
        return r;
    };
    QStringList narrow{display[2]};
    // Each of the two alone fits the offscreen screen of 800 pixels; both side by side do not.
    QStringList wide;
    for (int slot : {1, 2, 4, 5}) wide << display[0] + ' ' + display[slot] + "LongerName";
    struct Case {
        const char* name;
        QStringList yours, key;
        bool sideBySide;
    };
    const std::vector<Case> cases = {
        {"narrow", narrow, narrow, true},
        {"a wide join", wide, wide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExampleSearch search;
        search.outcome = ExampleSearch::Outcome::Found;
        WrongAnswerExample example;
        example.tables = {{QStringLiteral("tblCompany"),
                           {QStringLiteral("CId"), QStringLiteral("Name")},
                           {{8, QStringLiteral("Highland Timber")}}}};
        example.yours = result(c.yours);
        example.key = result(c.key);
        search.example = example;
        ExampleWindow window(main());
        window.showSearch(search, display, schema);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect room = window.screen()->availableGeometry();
        EXPECT_TRUE(room.contains(window.geometry()))
            << window.geometry().x() << "," << window.geometry().y() << " " << window.width() << "x"
            << window.height();
        EXPECT_EQ(bool(window.findChild<QHBoxLayout*>(QStringLiteral("resultsSideBySide"))),
                  c.sideBySide);
        EXPECT_EQ(bool(window.findChild<QVBoxLayout*>(QStringLiteral("resultsOneAboveTheOther"))),
                  !c.sideBySide);
        auto* scroll = window.findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "scrolled sideways";
        // Both sides head the drawn column alike.
        auto* yours = ui::part<QTableWidget>(&window, QStringLiteral("yourRows"));
        auto* key = ui::part<QTableWidget>(&window, QStringLiteral("keyRows"));
        EXPECT_EQ(yours->horizontalHeaderItem(1)->text(), key->horizontalHeaderItem(1)->text());
    }
}

}  // namespace
}  // namespace bsql
