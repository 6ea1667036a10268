/*
 * Tests the results window through a program built by the fixture, reaching its grid, model and
 * buttons as public members. SetUp takes the program's results window and connects it to the
 * fixture's data source; each test then runs refresh or fetchMore and checks the model, the
 * layout, the error text and the recorded stop reason. Blocking statements are stopped by
 * single-shot QTimers that fire during the call and press Stop or Escape on the running
 * StatementWatch. Expected message boxes get scripted answers and are recorded in prompts.shown.
 */
#include "schema/results_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "exercise/exercise_window.h"
#include "mainwindow/main_window.h"
#include "program.h"
#include "program_fixture.h"
#include "startup/startup.h"
#include "test_support.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

const QString kCrossJoin =
    QStringLiteral("SELECT * FROM tblCompany, tblSalary, tblPerson, tblTaxArea");
// Counting seventeen persons to the eighth power takes minutes.
const QString kEndless = QStringLiteral(
    "SELECT COUNT(*) FROM tblPerson, tblPerson, tblPerson, tblPerson, tblPerson, tblPerson, "
    "tblPerson, tblPerson");
// 299 rows at once, then nothing for ever.
const QString kStalling = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
    "SELECT x FROM c WHERE x < 300 OR x > 1000000000000");

// Fixture shared by the tests below; the 7 passed to ProgramFixture is used as it stands.
class ResultsWindowTest : public testing::ProgramFixture {
protected:
    ResultsWindowTest() : ProgramFixture(7) {}

    // Returns early after a fatal failure in the base SetUp, so a missing program is never used;
    // the connection must succeed before any test runs.
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        results = program->resultsWindow();
        ASSERT_TRUE(results->setConnection(program->files.dataSource));
    }

    // Expects refresh to fail and returns the error for the test to compare.
    DbError refreshFails(const QString& statement) {
        DbError error;
        EXPECT_FALSE(results->refresh(statement, &error));
        return error;
    }

    // Not owned; refers to the program's own results window.
    ResultsWindow* results = nullptr;
};

TEST_F(ResultsWindowTest, LayoutAndTexts) {
    // A separate window built from the whole program, so its layout is measured apart from the
    // main window.
    ResultsWindow window(*program);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brenval's SQL Results of statement"));
    EXPECT_EQ(window.backButton->text(), QStringLiteral("Back"));
    EXPECT_EQ(window.selectOnlyNotice->text(),
              QStringLiteral("Please observe that only SELECT statements return a recordset! The "
                             "results shown now are not to be taken as valid!"));
    window.show();
    window.resize(665, 383);
    QCoreApplication::processEvents();
    // At 665 wide the 569 px grid leaves 665 - 8 - 569 = 88 px to its right.
    EXPECT_EQ(window.grid->geometry(), QRect(8, 16, 569, 289));
    EXPECT_EQ(window.backButton->geometry(), QRect(8, 312, 81, 33));

    // A larger window gives the room to the grid; button and notice stay beneath it.
    window.resize(1200, 800);
    QCoreApplication::processEvents();
    const QRect grid = window.grid->geometry();
    EXPECT_EQ(grid.topLeft(), QPoint(8, 16));
    // The 88 px right margin is kept when the window grows: at 1200 wide the grid's right edge is
    // 1200 - 88 - 1 = 1111.
    EXPECT_EQ(grid.right(), 1200 - (665 - 8 - 569) - 1);
    // The gap from grid bottom 304 to button top 312, 8 px, stays the same at the larger size.
    EXPECT_EQ(window.backButton->geometry().top() - grid.bottom(), 312 - (16 + 289) + 1);
    EXPECT_GT(window.selectOnlyNotice->geometry().top(), grid.bottom());
    EXPECT_LT(window.selectOnlyNotice->geometry().bottom(), 800);
}

TEST_F(ResultsWindowTest, ColumnHeadingsAreTheResultsNames) {
    ASSERT_TRUE(results->refresh(
        QStringLiteral("SELECT Name AS [FirmName], CId AS FirmId FROM tblCompany"), nullptr));
    EXPECT_EQ(results->model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("FirmName"));
    EXPECT_EQ(results->model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("FirmId"));
    EXPECT_EQ(results->model->rowCount(), 11);
    EXPECT_EQ(results->lastStop(), StopReason::None);
}

TEST_F(ResultsWindowTest, FailedRefreshReportsTheErrorAndEmptiesTheGrid) {
    // The grid is filled first so that the failed refresh visibly empties it.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT * FROM tblTaxArea"), nullptr));
    const DbError error = refreshFails(QStringLiteral("SELECT * FROM tblNowhere"));
    EXPECT_EQ(error.display(), QStringLiteral("1 no such table: tblNowhere"));
    EXPECT_EQ(results->model->rowCount(), 0);
    EXPECT_EQ(results->model->columnCount(), 0);
}

TEST_F(ResultsWindowTest, WithoutAConnectionTheRefreshFails) {
    // A missing data source file makes setConnection fail, and refresh then reports
    // kErrorConnection.
    EXPECT_FALSE(results->setConnection(dir.filePath(QStringLiteral("missing.dsn"))));
    const DbError error = refreshFails(QStringLiteral("SELECT 1"));
    EXPECT_EQ(error.number, kErrorConnection);
}

TEST_F(ResultsWindowTest, HugeResultFetchesOnlyWhatTheGridShows) {
    // Shown at the design size so the visible rows decide the first batch.
    results->resize(665, 383);
    results->show();
    ASSERT_TRUE(results->refresh(kCrossJoin, nullptr));
    QCoreApplication::processEvents();
    EXPECT_TRUE(results->model->canFetchMore());
    EXPECT_GT(results->model->rowCount(), 0);
    EXPECT_LT(results->model->rowCount(), 1000) << "of 53856 rows";
    EXPECT_EQ(results->model->columnCount(), 15);

    // Scrolling to the bottom fetches the next batch, and only that.
    const int before = results->model->rowCount();
    results->grid->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_GT(results->model->rowCount(), before);
    EXPECT_LT(results->model->rowCount(), 2000);
    results->hide();
}

TEST_F(ResultsWindowTest, UnfinishedResultBlocksNoChangeOverAnotherConnection) {
    ASSERT_TRUE(results->refresh(kCrossJoin, nullptr));
    ASSERT_TRUE(results->model->canFetchMore());

    DbError error;
    // WorkingDatabase::open gives a second connection that writes while the grid's statement is
    // still unfinished.
    auto other = WorkingDatabase::open(program->files.dataSource, &error);
    ASSERT_TRUE(other) << error.display().toStdString();
    EXPECT_TRUE(other->execute(QStringLiteral("INSERT INTO tblTaxArea (Name, Tax) VALUES "
                                              "('Sark', 28)"),
                               &error))
        << error.display().toStdString();
    EXPECT_TRUE(
        other->execute(QStringLiteral("UPDATE tblCompany SET Name='Renamed' WHERE CId=1"), &error))
        << error.display().toStdString();
    EXPECT_TRUE(other->execute(QStringLiteral("DELETE FROM tblSalary WHERE CId=2"), &error))
        << error.display().toStdString();
    // The second connection is released before the grid reads the changes.
    other.reset();

    // The next refresh over the grid's own connection sees all three changes.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT COUNT(*) FROM tblTaxArea WHERE Name='Sark' "
                                                "UNION ALL SELECT COUNT(*) FROM tblCompany WHERE "
                                                "Name='Renamed' UNION ALL SELECT COUNT(*) FROM "
                                                "tblSalary WHERE CId=2"),
                                 nullptr));
    // Expected counts: one inserted tax area, one renamed company, no salaries left for CId 2.
    ASSERT_EQ(results->model->rowCount(), 3);
    EXPECT_EQ(results->model->data(results->model->index(0, 0)).toInt(), 1);
    EXPECT_EQ(results->model->data(results->model->index(1, 0)).toInt(), 1);
    EXPECT_EQ(results->model->data(results->model->index(2, 0)).toInt(), 0);
}

TEST_F(ResultsWindowTest, EndlessSelectIsStoppedAtTheTimeLimit) {
    // With a one-second limit kEndless is stopped and refresh fails with the time-limit text and
    // reason.
    program->settings.queryTimeLimitSeconds = 1;
    const DbError error = refreshFails(kEndless);
    EXPECT_EQ(error.display(),
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
    EXPECT_EQ(results->lastStop(), StopReason::TimeLimit);
    EXPECT_EQ(StatementWatch::running(), nullptr);

    // The connection is fine afterwards.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT * FROM tblPerson"), nullptr));
    EXPECT_EQ(results->model->rowCount(), 17);
}

// Each case stops kEndless with a 60-second limit, so only the press can end it; Escape goes to
// the grid to show it works away from the watch.
TEST_F(ResultsWindowTest, StopButtonAndEscapeStopTheStatement) {
    program->settings.queryTimeLimitSeconds = 60;
    program->mainWindow()->show();
    struct Case {
        const char* name;
        std::function<void(StatementWatch&)> press;
    };
    const std::vector<Case> cases = {
        {"Stop", [](StatementWatch& w) { QTest::mouseClick(w.stopButton(), Qt::LeftButton); }},
        {"Escape anywhere",
         [this](StatementWatch&) { QTest::keyClick(results->grid, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool pressed = false;
        QTimer press;
        press.setSingleShot(true);
        press.start(250);
        // Presses only while a watch is running with its busy bar visible; otherwise pressed stays
        // false and the case fails.
        QObject::connect(&press, &QTimer::timeout, [&] {
            StatementWatch* watch = StatementWatch::running();
            if (!watch || !watch->stopButton() || !watch->busyBar()->isVisible()) return;
            c.press(*watch);
            pressed = true;
        });
        const DbError error = refreshFails(kEndless);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(error.display(), QStringLiteral("9 The statement was stopped by the user."));
        EXPECT_EQ(results->lastStop(), StopReason::User);
        EXPECT_FALSE(results->statementWatch().busyBar()->isVisible());
        // The wait cursor is gone once the statement is stopped.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ResultsWindowTest, FetchThatStallsWhileScrollingIsStoppedAndTheGridKeepsItsRows) {
    program->settings.queryTimeLimitSeconds = 1;
    // The refresh fetches only a first batch of kStalling's 299 rows.
    ASSERT_TRUE(results->refresh(kStalling, nullptr));
    const int first = results->model->rowCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 299);
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    // fetchMore reads up to row 299, then stalls until the limit; the message box is answered
    // once, and the fetched rows stay in the model.
    results->model->fetchMore();
    EXPECT_EQ(results->model->rowCount(), 299);
    EXPECT_FALSE(results->model->canFetchMore());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
}

TEST_F(ResultsWindowTest, BackReturnsToTheExerciseWindow) {
    program->mainWindow()->showResults();
    // ActiveChild holds the window in front, here the results window after showResults.
    EXPECT_EQ(program->ActiveChild, results);
    // Back makes the exercise window active again and checks the action for typing statements.
    QTest::mouseClick(results->backButton, Qt::LeftButton);
    EXPECT_EQ(program->ActiveChild, program->loadedExerciseWindow());
    EXPECT_TRUE(program->mainWindow()->typeStatementsAction->isChecked());
}

}  // namespace
}  // namespace bsql
