/*
 * Tests drive the results window inside a program built by the fixture. SetUp takes the main
 * window's results window and connects it to the fixture's data source, so each test starts with a
 * live connection. Each test calls refresh or a fetch with a statement, then reads the grid, model
 * and row-count label through the ui helpers to check layout, lazy fetching, fetch bounds, errors,
 * and stops by time limit, Stop or Escape. Refresh and fetches block while a statement runs, so
 * stops are pressed by single-shot QTimers that fire during the call. Expected message boxes get
 * scripted answers and are recorded in prompts.shown.
 */
#include "results/results_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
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
#include "program/desktop_program.h"
#include "program_fixture.h"
#include "startup/data_source.h"
#include "startup/startup.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

// The four-table cross join that the tests below count at 53,856 rows of 15 columns, far more than
// one batch, so fetching stays incomplete until forced.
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

// Fixture for every test here; the 7 passed to ProgramFixture is used as it stands.
class ResultsWindowTest : public testing::ProgramFixture {
protected:
    ResultsWindowTest() : ProgramFixture(7) {}

    // After a fatal failure in the base SetUp the program may not exist, so it returns before
    // touching it; the connection is asserted so no test runs against an unconnected window.
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        // Not owned: the pointer refers to the main window's own results window, which outlives
        // each test body.
        results = program->mainWindow()->resultsWindow();
        ASSERT_TRUE(results->setConnection(program->files.dataSource));
    }

    // Records a failure if refresh succeeds, but still returns the error so the caller can check
    // its number and text.
    DbError refreshFails(const QString& statement) {
        DbError error;
        EXPECT_FALSE(results->refresh(statement, &error));
        return error;
    }

    ResultsWindow* results = nullptr;
};

// Builds a standalone ResultsWindow from the program's settings and prompts, so its sizes are not
// affected by the main window's MDI area.
TEST_F(ResultsWindowTest, LayoutAndTexts) {
    ResultsWindow window(program->settings, program->prompts);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brenval's SQL Results of statement"));
    EXPECT_EQ(ui::backButton(&window)->text(), QStringLiteral("Back"));
    EXPECT_EQ(ui::selectOnlyNotice(&window)->text(),
              QStringLiteral("Please observe that only SELECT statements return a recordset! The "
                             "results shown now are not to be taken as valid!"));
    window.show();
    window.resize(665, 383);
    // Events are processed so the layout is applied before any geometry is read.
    QCoreApplication::processEvents();
    // The grid fills the window's width, with the same margin on either side.
    EXPECT_EQ(ui::grid(&window)->geometry(), QRect(8, 16, 665 - 16, 289));
    EXPECT_EQ(ui::backButton(&window)->geometry(), QRect(8, 312, 81, 33));

    // A larger window gives the room to the grid; button, row count and notice stay beneath it,
    // the row count under the button.
    for (const QSize size : {QSize(665, 383), QSize(1200, 800)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        // The notice is forced visible so its geometry takes part in the overlap checks even when
        // no statement was run.
        ui::selectOnlyNotice(&window)->setVisible(true);
        QCoreApplication::processEvents();
        const QRect grid = ui::grid(&window)->geometry();
        EXPECT_EQ(grid.topLeft(), QPoint(8, 16));
        // QRect::right is left + width - 1, so an 8 px right margin at width 1200 gives right
        // 1191.
        EXPECT_EQ(grid.right(), size.width() - 8 - 1);
        // The gap below the grid stays as at the design size: the grid bottom is 16 + 289 - 1 =
        // 304 and the button top 312, a gap of 8.
        EXPECT_EQ(ui::backButton(&window)->geometry().top() - grid.bottom(), 312 - (16 + 289) + 1);
        const QRect count = ui::rowCountLabel(&window)->geometry();
        const QRect notice = ui::selectOnlyNotice(&window)->geometry();
        EXPECT_EQ(count.left(), 8);
        EXPECT_GT(count.top(), ui::backButton(&window)->geometry().bottom());
        EXPECT_LT(count.bottom(), size.height());
        // The label must be wide enough for the longest count text, the cross join's 53,856 rows,
        // so that text is never clipped.
        EXPECT_GE(count.width(), ui::rowCountLabel(&window)->fontMetrics().horizontalAdvance(
                                     QStringLiteral("53,856 rows so far; scroll for more")));
        EXPECT_GT(notice.top(), grid.bottom());
        EXPECT_LT(notice.bottom(), size.height());
        EXPECT_FALSE(notice.intersects(count));
        EXPECT_FALSE(notice.intersects(ui::backButton(&window)->geometry()));
    }
    EXPECT_EQ(window.minimumSize(), QSize(665, 383)) << "smaller, the controls would overlap";
}

TEST_F(ResultsWindowTest, ColumnsFitTheirContentsAndTheGridHasNoEmptyStrip) {
    program->mainWindow()->show();
    program->mainWindow()->showResults();
    // Sums the widths of all model columns, to compare with the visible width of the grid.
    auto columnsWidth = [&] {
        int sum = 0;
        for (int c = 0; c < ui::model(results)->columnCount(); ++c)
            sum += ui::grid(results)->columnWidth(c);
        return sum;
    };
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT CId, Name FROM tblCompany"), nullptr));
    QCoreApplication::processEvents();
    // With two narrow columns the sum equals the viewport width, so no empty strip is left at the
    // right.
    EXPECT_EQ(columnsWidth(), ui::grid(results)->viewport()->width());
    EXPECT_GE(ui::grid(results)->columnWidth(0),
              ui::grid(results)->horizontalHeader()->sectionSizeHint(0));
    EXPECT_LT(ui::grid(results)->columnWidth(0), ui::grid(results)->viewport()->width() / 2)
        << "only the last column takes the room left";

    // Wider than the window: every column as wide as its contents, the last one too.
    const QString wide = QStringLiteral(
                             "SELECT Name AS [%1], Name AS [%2], Name AS [%3] FROM "
                             "tblCompany")
                             .arg(QString(40, QLatin1Char('a')), QString(40, QLatin1Char('b')),
                                  QString(60, QLatin1Char('c')));
    // The three aliases are 40, 40 and 60 characters long, so the headers alone are wider than the
    // grid.
    ASSERT_TRUE(results->refresh(wide, nullptr));
    QCoreApplication::processEvents();
    EXPECT_GT(columnsWidth(), ui::grid(results)->viewport()->width());
    for (int c = 0; c < 3; ++c) {
        // Each column is at least its header's size hint, but the check allows a column to be
        // capped at half the viewport width.
        const int contents = ui::grid(results)->horizontalHeader()->sectionSizeHint(c);
        EXPECT_GE(ui::grid(results)->columnWidth(c),
                  std::min(contents, ui::grid(results)->viewport()->width() / 2))
            << c;
    }
}

TEST_F(ResultsWindowTest, RowCountSaysHowManyRowsAreFetchedAndWhetherMoreFollow) {
    results->resize(665, 383);
    results->show();
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT * FROM tblCompany"), nullptr));
    // One, zero and eleven rows show the singular and plural forms; all are complete, so no scroll
    // hint appears.
    EXPECT_EQ(ui::rowCountLabel(results)->text(), QStringLiteral("11 rows"));
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT * FROM tblCompany WHERE CId=1"), nullptr));
    EXPECT_EQ(ui::rowCountLabel(results)->text(), QStringLiteral("1 row"));
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT * FROM tblCompany WHERE CId<0"), nullptr));
    EXPECT_EQ(ui::rowCountLabel(results)->text(), QStringLiteral("0 rows"));

    ASSERT_TRUE(results->refresh(kCrossJoin, nullptr));
    QCoreApplication::processEvents();
    // Only the first batch is in the model here, fewer than the join's total.
    const int fetched = ui::model(results)->rowCount();
    ASSERT_LT(fetched, 53856);
    EXPECT_EQ(ui::rowCountLabel(results)->text(),
              QStringLiteral("%1 rows so far; scroll for more").arg(fetched));
    // Scrolling fetches more, and the count follows.
    ui::grid(results)->scrollToBottom();
    QCoreApplication::processEvents();
    // The bottom scroll makes the view ask the model for more, and the label is expected to follow
    // the new count.
    ASSERT_GT(ui::model(results)->rowCount(), fetched);
    EXPECT_EQ(
        ui::rowCountLabel(results)->text(),
        QStringLiteral("%1 rows so far; scroll for more").arg(ui::model(results)->rowCount()));

    // Ctrl+End fetches the rest and goes to the last row.
    ui::grid(results)->setCurrentIndex(ui::model(results)->index(0, 0));
    // Ctrl+End from the first row fetches every remaining row before the view moves to the last
    // one.
    QTest::keyClick(ui::grid(results), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ui::model(results)->rowCount(), 53856);
    EXPECT_FALSE(ui::model(results)->canFetchMore());
    // The complete count is written with a thousands separator: 53856 reads "53,856 rows".
    EXPECT_EQ(ui::rowCountLabel(results)->text(), QStringLiteral("53,856 rows"));
    // Rows count from zero, so the last of 53,856 is row 53,855.
    EXPECT_EQ(ui::grid(results)->currentIndex().row(), 53855);
    EXPECT_TRUE(prompts.shown.empty());

    // A failed statement leaves no count behind.
    refreshFails(QStringLiteral("SELECT * FROM tblNowhere"));
    // The failed refresh clears the label instead of keeping the previous statement's count.
    EXPECT_EQ(ui::rowCountLabel(results)->text(), QString());
    results->hide();
}

// Every fetched row stays in memory, so the grid stops at a bound of rows or of bytes, and its
// row note says the rest are not fetched.
TEST_F(ResultsWindowTest, TheGridStopsFetchingAtItsBoundAndSaysSo) {
    // Each case gives a range of allowed rows, because fetching stops only at the end of a batch
    // and the exact stopping row is not pinned.
    struct Case {
        const char* name;
        QString statement;
        int leastRows, mostRows;
    };
    const std::vector<Case> cases = {
        {"rows: a five-way join", kCrossJoin + QStringLiteral(", tblPerson AS p2"), 100'000,
         100'000 + 255},
        // Each row holds 9000 characters, 18 KB: the bound of 32 MB comes after some 1,860.
        {"bytes: long rows",
         QStringLiteral("SELECT hex(zeroblob(4500)) FROM tblCompany, tblSalary, tblPerson"), 1'500,
         2'200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(results->refresh(c.statement, nullptr));
        // fetchAllRows forces fetching until the model reports no more, which here is the bound
        // and not the end of the result.
        results->fetchAllRows();
        const int rows = ui::model(results)->rowCount();
        EXPECT_GE(rows, c.leastRows);
        EXPECT_LE(rows, c.mostRows);
        EXPECT_FALSE(ui::model(results)->canFetchMore());
        ui::grid(results)->scrollToBottom();
        QCoreApplication::processEvents();
        // After the bound, canFetchMore is false, so the view's bottom scroll triggers no further
        // fetch.
        EXPECT_EQ(ui::model(results)->rowCount(), rows) << "scrolling fetches no more either";
        // The count is formatted with the English locale to match the label, e.g. 100000 becomes
        // "100,000".
        EXPECT_EQ(ui::rowCountLabel(results)->text(),
                  QStringLiteral("The first %1 rows; the grid holds no more, and the rest are not "
                                 "fetched")
                      .arg(QLocale(QLocale::English).toString(rows)));
    }
    // A new statement starts from nothing again.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT * FROM tblCompany"), nullptr));
    EXPECT_EQ(ui::rowCountLabel(results)->text(), QStringLiteral("11 rows"));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ResultsWindowTest, CtrlEndIsStoppedAtTheTimeLimitAndByStop) {
    program->mainWindow()->show();
    program->mainWindow()->showResults();
    // At the time limit: the grid keeps what came, and the box says why it ends there.
    program->settings.queryTimeLimitSeconds = 1;
    // kStalling yields x from 1 to 299 (x < 300) and then keeps recursing without ever reaching
    // the second condition within the limit.
    ASSERT_TRUE(results->refresh(kStalling, nullptr));
    // The time-limit message box is answered with Ok once; a second box would find no scripted
    // answer.
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    QTest::keyClick(ui::grid(results), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ui::model(results)->rowCount(), 299);
    EXPECT_EQ(ui::rowCountLabel(results)->text(), QStringLiteral("299 rows"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
    // After the stop no StatementWatch is left registered as running.
    EXPECT_EQ(StatementWatch::running(), nullptr);

    // By Stop: the busy bar shows while it fetches, and stopping needs no box.
    program->settings.queryTimeLimitSeconds = 60;
    ASSERT_TRUE(results->refresh(kStalling, nullptr));
    prompts = ScriptedPrompts();
    bool pressed = false;
    // The single-shot timer fires after 300 ms, while fetchAllRows is still blocking and
    // processing events.
    QTimer press;
    press.setSingleShot(true);
    press.start(300);
    // The press happens only while the busy bar is visible; if the timer fires too early nothing
    // is pressed and the check on pressed fails.
    QObject::connect(&press, &QTimer::timeout, [&] {
        StatementWatch* watch = StatementWatch::running();
        if (!watch || !watch->busyBar() || !watch->busyBar()->isVisible()) return;
        QTest::mouseClick(watch->stopButton(), Qt::LeftButton);
        pressed = true;
    });
    results->fetchAllRows();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(ui::model(results)->rowCount(), 299);
    EXPECT_TRUE(prompts.shown.empty());
    // Once stopped, the busy bar is hidden again.
    EXPECT_FALSE(results->statementWatch().busyBar()->isVisible());
}

// Aliases, bracketed or bare, become the horizontal header texts of the model.
TEST_F(ResultsWindowTest, ColumnHeadingsAreTheResultsNames) {
    ASSERT_TRUE(results->refresh(
        QStringLiteral("SELECT Name AS [FirmName], CId AS FirmId FROM tblCompany"), nullptr));
    EXPECT_EQ(ui::model(results)->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("FirmName"));
    EXPECT_EQ(ui::model(results)->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("FirmId"));
    EXPECT_EQ(ui::model(results)->rowCount(), 11);
    // A statement that ends on its own records StopReason::None.
    EXPECT_EQ(results->lastStop(), StopReason::None);
}

TEST_F(ResultsWindowTest, FailedRefreshReportsTheErrorAndEmptiesTheGrid) {
    // The grid is filled first so that the failed refresh visibly empties it.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT * FROM tblTaxArea"), nullptr));
    const DbError error = refreshFails(QStringLiteral("SELECT * FROM tblNowhere"));
    EXPECT_EQ(error.display(), QStringLiteral("1 no such table: tblNowhere"));
    EXPECT_EQ(ui::model(results)->rowCount(), 0);
    EXPECT_EQ(ui::model(results)->columnCount(), 0);
}

TEST_F(ResultsWindowTest, WithoutAConnectionTheRefreshFails) {
    // A data source file that does not exist makes setConnection fail, and a later refresh reports
    // kErrorConnection rather than a statement error.
    EXPECT_FALSE(results->setConnection(dir.filePath(QStringLiteral("missing.dsn"))));
    const DbError error = refreshFails(QStringLiteral("SELECT 1"));
    EXPECT_EQ(error.number, kErrorConnection);
}

TEST_F(ResultsWindowTest, HugeResultFetchesOnlyWhatTheGridShows) {
    // The window is shown at its minimum size so the visible rows decide how large the first batch
    // is.
    results->resize(665, 383);
    results->show();
    ASSERT_TRUE(results->refresh(kCrossJoin, nullptr));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::model(results)->canFetchMore());
    EXPECT_GT(ui::model(results)->rowCount(), 0);
    // Fewer than 1000 of the 53,856 rows are fetched while nothing scrolls.
    EXPECT_LT(ui::model(results)->rowCount(), 1000) << "of 53856 rows";
    EXPECT_EQ(ui::model(results)->columnCount(), 15);

    // Scrolling to the bottom fetches the next batch, and only that.
    const int before = ui::model(results)->rowCount();
    ui::grid(results)->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_GT(ui::model(results)->rowCount(), before);
    // One scroll to the bottom adds one batch, staying under 2000 rows.
    EXPECT_LT(ui::model(results)->rowCount(), 2000);
    results->hide();
}

TEST_F(ResultsWindowTest, UnfinishedResultBlocksNoChangeOverAnotherConnection) {
    // The cross join is left half-read so its statement stays open on the grid's connection while
    // another connection writes.
    ASSERT_TRUE(results->refresh(kCrossJoin, nullptr));
    ASSERT_TRUE(ui::model(results)->canFetchMore());

    DbError error;
    // A second, independent connection to the same data source performs the three changes.
    auto other = openDataSource(program->files.dataSource, &error);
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
    // Releasing the other connection before reading makes sure its changes are not held by it.
    other.reset();

    // The next refresh over the grid's own connection sees all three changes.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT COUNT(*) FROM tblTaxArea WHERE Name='Sark' "
                                                "UNION ALL SELECT COUNT(*) FROM tblCompany WHERE "
                                                "Name='Renamed' UNION ALL SELECT COUNT(*) FROM "
                                                "tblSalary WHERE CId=2"),
                                 nullptr));
    // Expected counts: one inserted tax area, one renamed company, and zero salaries left for CId
    // 2.
    ASSERT_EQ(ui::model(results)->rowCount(), 3);
    EXPECT_EQ(ui::model(results)->data(ui::model(results)->index(0, 0)).toInt(), 1);
    EXPECT_EQ(ui::model(results)->data(ui::model(results)->index(1, 0)).toInt(), 1);
    EXPECT_EQ(ui::model(results)->data(ui::model(results)->index(2, 0)).toInt(), 0);
}

// A one-second limit stops kEndless, which otherwise counts 17 to the eighth power rows.
TEST_F(ResultsWindowTest, EndlessSelectIsStoppedAtTheTimeLimit) {
    program->settings.queryTimeLimitSeconds = 1;
    const DbError error = refreshFails(kEndless);
    EXPECT_EQ(error.display(),
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
    EXPECT_EQ(results->lastStop(), StopReason::TimeLimit);
    EXPECT_EQ(StatementWatch::running(), nullptr);

    // The connection is fine afterwards.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT * FROM tblPerson"), nullptr));
    EXPECT_EQ(ui::model(results)->rowCount(), 17);
}

// Both ways of stopping are tried in turn against kEndless with a generous limit, so only the
// press can end it.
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
         [this](StatementWatch&) { QTest::keyClick(ui::grid(results), Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool pressed = false;
        QTimer press;
        press.setSingleShot(true);
        press.start(250);
        // The timer presses only when a watch is running with its busy bar visible; otherwise
        // pressed stays false and the case fails.
        QObject::connect(&press, &QTimer::timeout, [&] {
            StatementWatch* watch = StatementWatch::running();
            if (!watch || !watch->stopButton() || !watch->busyBar()->isVisible()) return;
            c.press(*watch);
            pressed = true;
        });
        // Blocks until the press stops the statement; the error then carries number 9 and the
        // user-stop text.
        const DbError error = refreshFails(kEndless);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(error.display(), QStringLiteral("9 The statement was stopped by the user."));
        EXPECT_EQ(results->lastStop(), StopReason::User);
        EXPECT_FALSE(results->statementWatch().busyBar()->isVisible());
        // The wait cursor set during the statement is removed when it is stopped.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ResultsWindowTest, FetchThatStallsWhileScrollingIsStoppedAndTheGridKeepsItsRows) {
    program->settings.queryTimeLimitSeconds = 1;
    // The first refresh fetches only a first batch of kStalling, fewer than its 299 rows.
    ASSERT_TRUE(results->refresh(kStalling, nullptr));
    const int first = ui::model(results)->rowCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 299);
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    // fetchMore reads the remaining 299 - first rows, then stalls until the one-second limit stops
    // it; the rows already fetched stay in the model.
    ui::model(results)->fetchMore();
    EXPECT_EQ(ui::model(results)->rowCount(), 299);
    EXPECT_FALSE(ui::model(results)->canFetchMore());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
}

// Back brings the exercise window to the front and checks the action for typing statements.
TEST_F(ResultsWindowTest, BackReturnsToTheExerciseWindow) {
    program->mainWindow()->showResults();
    EXPECT_EQ(program->mainWindow()->frontWindow(), results);
    QTest::mouseClick(ui::backButton(results), Qt::LeftButton);
    // Without a loaded main window there is no exercise window, and the expectation becomes
    // nullptr.
    EXPECT_EQ(program->mainWindow()->frontWindow(),
              (program->loadedMainWindow() ? program->loadedMainWindow()->loadedExerciseWindow()
                                           : nullptr));
    EXPECT_TRUE(ui::typeStatementsAction(program->mainWindow())->isChecked());
}

}  // namespace
}  // namespace bsql
