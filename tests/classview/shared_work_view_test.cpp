#include "shared_work_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "class_window.h"
#include "marking/class_results.h"
#include "test_support.h"

namespace bsql::classview {
namespace {

using bsql::testing::ScriptedPrompts;

std::array<QString, kVocabularySlots> drawn(const QString& company, const QString& person) {
    return {"tbl" + company,  company + "Id",   company + "Name",     "tblPay",
            "PayIncome",      "PayYear",        "tbl" + person,       person + "Id",
            person + "FName", person + "LName", person + "MarriedTo", person + "LastRaid",
            "tblCity",        "CityId",         "CityName",           "CityTax"};
}

marking::PositionMark answer(int bankIndex, const QString& statement, bool right,
                             const QString& executed = {}) {
    marking::PositionMark mark;
    mark.bankIndex = bankIndex;
    mark.statement = statement;
    mark.answered = !statement.isEmpty();
    mark.points = 2;
    mark.scored = right ? 2 : 0;
    mark.executed = executed;
    return mark;
}

// A class of three: Alva's first answer holds Bea's table and column, and Bea's answer to that
// question holds them too; Alva and Cleo gave one odd wrong answer alike.
marking::ClassResults smallClass() {
    marking::ClassResults results;
    const QString odd = QStringLiteral("SELECT CId FROM tblCompany WHERE CId < 0");
    results.work = {
        {QStringLiteral("Ahl_Alva"),
         drawn(QStringLiteral("Firm"), QStringLiteral("Staff")),
         {answer(24, QStringLiteral("SELECT ShopName FROM tblShop"), false),
          answer(8, QStringLiteral("SELECT FirmId FROM tblFirm WHERE FirmId < 0"), false, odd)}},
        {QStringLiteral("Berg_Bea"),
         drawn(QStringLiteral("Shop"), QStringLiteral("Worker")),
         {answer(25, QStringLiteral("SELECT ShopName FROM tblShop"), true),
          answer(9, QStringLiteral("SELECT * FROM tblWorker"), true)}},
        {QStringLiteral("Cole_Cleo"),
         drawn(QStringLiteral("Office"), QStringLiteral("Member")),
         {answer(27, QStringLiteral("SELECT OfficeName FROM tblOffice"), true),
          answer(8, QStringLiteral("SELECT OfficeId FROM tblOffice WHERE OfficeId < 0"), false,
                 odd)}},
    };
    for (const marking::StudentWork& work : results.work) {
        marking::StudentResult student;
        student.name = work.name;
        student.file = work.name + QStringLiteral(".txt");
        results.students.push_back(student);
    }
    results.sharedWork = marking::findSharedWork(results.work);
    return results;
}

// The tab "Shared work" lists the pairs, the strongest first, with their evidence; choosing one
// shows the two students' answers of the questions concerned side by side, the names the other
// drew bold and underlined (not told by colour alone).
TEST(SharedWorkTab, ListsThePairsAndShowsTheAnswersSideBySide) {
    ScriptedPrompts prompts;
    ClassWindow window(smallClass(), prompts, {});
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("classTabs"));
    ASSERT_TRUE(tabs);
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("&Shared work")) tab = i;
    ASSERT_GE(tab, 0);
    tabs->setCurrentIndex(tab);

    auto* pairs = window.findChild<QTreeWidget*>(QStringLiteral("sharedWorkPairs"));
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->topLevelItemCount(), 2);
    const QTreeWidgetItem* top = pairs->topLevelItem(0);
    EXPECT_EQ(top->text(SharedWorkView::kStudentsColumn), QStringLiteral("Ahl_Alva and Berg_Bea"));
    EXPECT_EQ(top->text(SharedWorkView::kNamesColumn), QStringLiteral("ShopName tblShop"));
    EXPECT_TRUE(top->text(SharedWorkView::kEvidenceColumn)
                    .contains(QStringLiteral("Ahl_Alva's answer 1 uses ShopName and tblShop, "
                                             "drawn only by Berg_Bea")));
    const QTreeWidgetItem* second = pairs->topLevelItem(1);
    EXPECT_EQ(second->text(SharedWorkView::kStudentsColumn),
              QStringLiteral("Ahl_Alva and Cole_Cleo"));
    EXPECT_EQ(second->text(SharedWorkView::kWrongColumn), QStringLiteral("1"));
    EXPECT_LT(second->text(SharedWorkView::kScoreColumn).toDouble(),
              top->text(SharedWorkView::kScoreColumn).toDouble());

    auto* answers = window.findChild<QTextBrowser*>(QStringLiteral("sharedWorkAnswers"));
    ASSERT_TRUE(answers);
    pairs->setFocus();
    pairs->setCurrentItem(pairs->topLevelItem(1));
    QTest::keyClick(pairs, Qt::Key_Up);
    const QString html = answers->toHtml();
    const QString plain = answers->toPlainText();
    EXPECT_TRUE(plain.contains(QStringLiteral("Ahl_Alva"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Answer 1:")));
    EXPECT_TRUE(plain.contains(QStringLiteral("SELECT ShopName FROM tblShop")));
    // Alva's answer and Bea's own, one in each column.
    EXPECT_EQ(plain.count(QStringLiteral("SELECT ShopName FROM tblShop")), 2);
    EXPECT_TRUE(plain.contains(QStringLiteral("wrong")));
    EXPECT_TRUE(plain.contains(QStringLiteral("right")));
    EXPECT_TRUE(html.contains(QStringLiteral("text-decoration: underline"))) << html.toStdString();

    // The other pair: the odd wrong answer of both, with nothing marked in it.
    QTest::keyClick(pairs, Qt::Key_Down);
    const QString other = answers->toPlainText();
    EXPECT_TRUE(other.contains(QStringLiteral("SELECT FirmId FROM tblFirm WHERE FirmId < 0")));
    EXPECT_TRUE(
        other.contains(QStringLiteral("SELECT OfficeId FROM tblOffice WHERE OfficeId < 0")));
    EXPECT_TRUE(other.contains(QStringLiteral("1 wrong answer given by these two alone")));
}

// Whether the cell's text shows whole: wrapped at its column's width, it fits the row.
bool cellWhole(QTreeWidget* tree, QTreeWidgetItem* item, int column) {
    const QRect cell = tree->visualItemRect(item);
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    const int width = tree->columnWidth(column) - 2 * margin;
    const QRect needed = tree->fontMetrics().boundingRect(QRect(0, 0, width, 100000),
                                                          Qt::TextWordWrap, item->text(column));
    return needed.width() <= width && needed.height() <= cell.height();
}

// A class where one student copied much from another: long names, several answers, many names
// drawn by the other, so the evidence runs to several lines.
marking::ClassResults copiedClass() {
    marking::ClassResults results;
    const auto names = drawn(QStringLiteral("Corporation"), QStringLiteral("Employee"));
    std::vector<marking::PositionMark> own;
    std::vector<marking::PositionMark> copied;
    for (int p = 0; p < 6; ++p) {
        const QString statement = QStringLiteral(
                                      "SELECT EmployeeFName, EmployeeLName, EmployeeLastRaid FROM "
                                      "tblEmployee WHERE EmployeeId > %1")
                                      .arg(p);
        own.push_back(answer(8 + p, statement, true));
        copied.push_back(answer(8 + p, statement, false));
    }
    results.work = {
        {QStringLiteral("Westerberg-Lindqvist_Alva-Kristina"),
         drawn(QStringLiteral("Firm"), QStringLiteral("Staff")), copied},
        {QStringLiteral("Bergström-Ahlgren_Beatrice-Maria"), names, own},
    };
    for (const marking::StudentWork& work : results.work) {
        marking::StudentResult student;
        student.name = work.name;
        student.file = work.name + QStringLiteral(".txt");
        results.students.push_back(student);
    }
    results.sharedWork = marking::findSharedWork(results.work);
    return results;
}

// The tab gives the evidence the room: the table of students above takes no more than its rows,
// the answers side by side take the rest of the page without a second scroll area around them,
// and the list's cells and its empty-state text show whole (at 100 % and, as the ctest entry
// gui_shared_work_large_font runs it, at 150 %).
TEST(SharedWorkTab, GivesTheEvidenceTheRoom) {
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "pairs" : "none");
        ScriptedPrompts prompts;
        ClassWindow window(shared ? copiedClass() : marking::ClassResults{}, prompts, {});
        // As the window opens on a screen of 1280x900 (the offscreen one is smaller).
        window.resize(1216, 855);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("classTabs"));
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("&Shared work")) tabs->setCurrentIndex(i);
        QApplication::processEvents();
        auto* pairs = window.findChild<QTreeWidget*>(QStringLiteral("sharedWorkPairs"));
        auto* answers = window.findChild<QTextBrowser*>(QStringLiteral("sharedWorkAnswers"));
        ASSERT_TRUE(pairs && answers);
        // Answers side by side only where there is a pair to show.
        ASSERT_EQ(answers->isVisible(), shared);
        for (QWidget* w = answers->parentWidget(); w && w != tabs; w = w->parentWidget())
            EXPECT_FALSE(qobject_cast<QScrollArea*>(w)) << "a scroll area around the answers";

        if (!shared) {
            QTreeWidgetItem* none = pairs->topLevelItem(0);
            ASSERT_TRUE(none);
            const QRect line = pairs->visualItemRect(none);
            EXPECT_GE(line.width(), pairs->fontMetrics().horizontalAdvance(none->text(0)) + 8)
                << "the text that no answers look shared is cut";
            EXPECT_LE(line.height(), 2 * pairs->fontMetrics().lineSpacing()) << "one line";
            continue;
        }
        ASSERT_GE(pairs->topLevelItemCount(), 1);
        QTreeWidgetItem* top = pairs->topLevelItem(0);
        EXPECT_GE(top->text(SharedWorkView::kEvidenceColumn).size(), 150)
            << "the fixture's evidence is long enough to need more than one line";
        for (int column : {SharedWorkView::kStudentsColumn, SharedWorkView::kNamesColumn,
                           SharedWorkView::kEvidenceColumn})
            EXPECT_TRUE(cellWhole(pairs, top, column))
                << column << ": " << top->text(column).toStdString();
        // The strongest pair's answers are shown at once, in room for a good part of them.
        EXPECT_FALSE(answers->toPlainText().isEmpty());
        const int lines = answers->fontMetrics().lineSpacing();
        EXPECT_GE(answers->viewport()->height(), 10 * lines);
        // The two students fill two rows of the table above; it is not much higher.
        auto* table = window.findChild<QTableView*>(QStringLiteral("classTable"));
        int rows = table->horizontalHeader()->height() + 2 * table->frameWidth() +
                   table->horizontalScrollBar()->sizeHint().height();
        rows += 3 * table->rowHeight(0);
        EXPECT_LE(table->height(), rows + 4);
    }
}

TEST(SharedWorkTab, SaysSoWhenNothingLooksShared) {
    marking::ClassResults results;
    SharedWorkView view(results);
    auto* pairs = view.findChild<QTreeWidget*>(QStringLiteral("sharedWorkPairs"));
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->topLevelItemCount(), 1);
    EXPECT_EQ(pairs->topLevelItem(0)->text(0), QStringLiteral("No answers look shared."));
    view.showPair(0);
    EXPECT_TRUE(view.findChild<QTextBrowser*>(QStringLiteral("sharedWorkAnswers"))
                    ->toPlainText()
                    .isEmpty());
}

}  // namespace
}  // namespace bsql::classview
