/*
 * Checks the class window's shared-work tab on a small hand-made class of three, and checks the
 * view on its own with an empty class. The helpers build each student's drawn names from two words
 * and the mark of each answer. smallClass fills the work, then one result per student, then the
 * shared pairs, so the pairs come from the same work the tab shows. The first test finds the tab
 * by its caption and reads the columns of the pair list. It then moves the selection with the
 * keyboard and reads the answer pane as plain text and as HTML.
 */
#include "shared_work_view.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "class_window.h"
#include "marking/class_results.h"
#include "test_support.h"

namespace bsql::classview {
namespace {

using bsql::testing::ScriptedPrompts;

// Builds one student's drawn names: a company table and a person table named after the two words,
// with their columns, plus pay and city tables that come out the same for every call. For example,
// "Shop" gives tblShop, ShopId and ShopName, so an answer that uses ShopName points to the student
// who drew Shop.
std::array<QString, kVocabularySlots> drawn(const QString& company, const QString& person) {
    return {"tbl" + company,  company + "Id",   company + "Name",     "tblPay",
            "PayIncome",      "PayYear",        "tbl" + person,       person + "Id",
            person + "FName", person + "LName", person + "MarriedTo", person + "LastRaid",
            "tblCity",        "CityId",         "CityName",           "CityTax"};
}

// An answer counts as given only when its statement is non-empty. Every answer is worth 2 points
// and scores 2 when right and 0 when wrong. The executed statement defaults to empty; only the two
// odd answers pass one, and it is the same statement for both.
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
    // The first student's answer 1 names tblShop and ShopName, which only the second student drew.
    // The first and third students both answer bank question 8 wrongly with the same executed
    // statement. Answers are listed in position order, so each one's place in its list is its
    // answer number.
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
    // One StudentResult per work entry, in the same order. The file name is the student name plus
    // ".txt".
    for (const marking::StudentWork& work : results.work) {
        marking::StudentResult student;
        student.name = work.name;
        student.file = work.name + QStringLiteral(".txt");
        results.students.push_back(student);
    }
    // Computed last, from the finished work list, so the pairs match exactly the work that the
    // window displays.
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
    // Searches by caption, mnemonic ampersand included. The last match wins, and -1 is left when
    // no tab has that caption.
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("&Shared work")) tab = i;
    ASSERT_GE(tab, 0);
    tabs->setCurrentIndex(tab);

    auto* pairs = window.findChild<QTreeWidget*>(QStringLiteral("sharedWorkPairs"));
    ASSERT_TRUE(pairs);
    // Two pairs are expected: the first and second students through the drawn names, and the first
    // and third through the shared wrong answer. The second and third students form no pair.
    ASSERT_EQ(pairs->topLevelItemCount(), 2);
    const QTreeWidgetItem* top = pairs->topLevelItem(0);
    EXPECT_EQ(top->text(SharedWorkView::kStudentsColumn), QStringLiteral("Ahl_Alva and Berg_Bea"));
    // The names column lists the shared names separated by spaces, here the column before the
    // table.
    EXPECT_EQ(top->text(SharedWorkView::kNamesColumn), QStringLiteral("ShopName tblShop"));
    EXPECT_TRUE(top->text(SharedWorkView::kEvidenceColumn)
                    .contains(QStringLiteral("Ahl_Alva's answer 1 uses ShopName and tblShop, "
                                             "drawn only by Berg_Bea")));
    const QTreeWidgetItem* second = pairs->topLevelItem(1);
    EXPECT_EQ(second->text(SharedWorkView::kStudentsColumn),
              QStringLiteral("Ahl_Alva and Cole_Cleo"));
    EXPECT_EQ(second->text(SharedWorkView::kWrongColumn), QStringLiteral("1"));
    // The second row scores lower than the first, which shows the list is ordered strongest first.
    EXPECT_LT(second->text(SharedWorkView::kScoreColumn).toDouble(),
              top->text(SharedWorkView::kScoreColumn).toDouble());

    auto* answers = window.findChild<QTextBrowser*>(QStringLiteral("sharedWorkAnswers"));
    ASSERT_TRUE(answers);
    // The tree needs focus for keyClick to move its current item. Starting on row 1 and pressing
    // Up selects row 0, so the pane is filled through the selection change and not through a
    // direct showPair call.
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
    // The marking of drawn names is checked in the HTML, because plain text keeps no underlining.
    EXPECT_TRUE(html.contains(QStringLiteral("text-decoration: underline"))) << html.toStdString();

    // The other pair: the odd wrong answer of both, with nothing marked in it.
    QTest::keyClick(pairs, Qt::Key_Down);
    // After Down the pane shows the second pair: both wrong answers to question 8 and the sentence
    // saying no one else gave it.
    const QString other = answers->toPlainText();
    EXPECT_TRUE(other.contains(QStringLiteral("SELECT FirmId FROM tblFirm WHERE FirmId < 0")));
    EXPECT_TRUE(
        other.contains(QStringLiteral("SELECT OfficeId FROM tblOffice WHERE OfficeId < 0")));
    EXPECT_TRUE(other.contains(QStringLiteral("1 wrong answer given by these two alone")));
}

// With empty ClassResults the tree holds a single placeholder row instead of pairs. Calling
// showPair(0) on that row must leave the answer pane empty rather than treat the placeholder as a
// pair.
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
