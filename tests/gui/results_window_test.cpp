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

class ResultsWindowTest : public testing::ProgramFixture {
protected:
    ResultsWindowTest() : ProgramFixture(7) {}

    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        form2 = program->resultsWindow();
        ASSERT_TRUE(form2->setConnection(program->files.dataSource));
    }

    DbError refreshFails(const QString& statement) {
        DbError error;
        EXPECT_FALSE(form2->refresh(statement, &error));
        return error;
    }

    Form2* form2 = nullptr;
};

TEST_F(ResultsWindowTest, LayoutAndTexts) {
    Form2 window(*program);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brenval's SQL Results of statement"));
    EXPECT_EQ(window.Command1->text(), QStringLiteral("Back"));
    EXPECT_EQ(window.lblObs->text(),
              QStringLiteral("Please observe that only SELECT statements return a recordset! The "
                             "results shown now are not to be taken as valid!"));
    window.show();
    window.resize(665, 383);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.DataGrid1->geometry(), QRect(8, 16, 569, 289));
    EXPECT_EQ(window.Command1->geometry(), QRect(8, 312, 81, 33));

    // A larger window gives the room to the grid; button and notice stay beneath it.
    window.resize(1200, 800);
    QCoreApplication::processEvents();
    const QRect grid = window.DataGrid1->geometry();
    EXPECT_EQ(grid.topLeft(), QPoint(8, 16));
    EXPECT_EQ(grid.right(), 1200 - (665 - 8 - 569) - 1);
    EXPECT_EQ(window.Command1->geometry().top() - grid.bottom(), 312 - (16 + 289) + 1);
    EXPECT_GT(window.lblObs->geometry().top(), grid.bottom());
    EXPECT_LT(window.lblObs->geometry().bottom(), 800);
}

TEST_F(ResultsWindowTest, ColumnHeadingsAreTheResultsNames) {
    ASSERT_TRUE(form2->refresh(
        QStringLiteral("SELECT Name AS [FirmName], CId AS FirmId FROM tblCompany"), nullptr));
    EXPECT_EQ(form2->model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("FirmName"));
    EXPECT_EQ(form2->model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("FirmId"));
    EXPECT_EQ(form2->model->rowCount(), 11);
    EXPECT_EQ(form2->lastStop(), StopReason::None);
}

TEST_F(ResultsWindowTest, FailedRefreshReportsTheErrorAndEmptiesTheGrid) {
    ASSERT_TRUE(form2->refresh(QStringLiteral("SELECT * FROM tblTaxArea"), nullptr));
    const DbError error = refreshFails(QStringLiteral("SELECT * FROM tblNowhere"));
    EXPECT_EQ(error.display(), QStringLiteral("1 no such table: tblNowhere"));
    EXPECT_EQ(form2->model->rowCount(), 0);
    EXPECT_EQ(form2->model->columnCount(), 0);
}

TEST_F(ResultsWindowTest, WithoutAConnectionTheRefreshFails) {
    EXPECT_FALSE(form2->setConnection(dir.filePath(QStringLiteral("missing.dsn"))));
    const DbError error = refreshFails(QStringLiteral("SELECT 1"));
    EXPECT_EQ(error.number, kErrorConnection);
}

TEST_F(ResultsWindowTest, HugeResultFetchesOnlyWhatTheGridShows) {
    form2->resize(665, 383);
    form2->show();
    ASSERT_TRUE(form2->refresh(kCrossJoin, nullptr));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form2->model->canFetchMore());
    EXPECT_GT(form2->model->rowCount(), 0);
    EXPECT_LT(form2->model->rowCount(), 1000) << "of 53856 rows";
    EXPECT_EQ(form2->model->columnCount(), 15);

    // Scrolling to the bottom fetches the next batch, and only that.
    const int before = form2->model->rowCount();
    form2->DataGrid1->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_GT(form2->model->rowCount(), before);
    EXPECT_LT(form2->model->rowCount(), 2000);
    form2->hide();
}

TEST_F(ResultsWindowTest, UnfinishedResultBlocksNoChangeOverAnotherConnection) {
    ASSERT_TRUE(form2->refresh(kCrossJoin, nullptr));
    ASSERT_TRUE(form2->model->canFetchMore());

    DbError error;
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
    other.reset();

    // The next refresh over the grid's own connection sees all three changes.
    ASSERT_TRUE(form2->refresh(QStringLiteral("SELECT COUNT(*) FROM tblTaxArea WHERE Name='Sark' "
                                              "UNION ALL SELECT COUNT(*) FROM tblCompany WHERE "
                                              "Name='Renamed' UNION ALL SELECT COUNT(*) FROM "
                                              "tblSalary WHERE CId=2"),
                               nullptr));
    ASSERT_EQ(form2->model->rowCount(), 3);
    EXPECT_EQ(form2->model->data(form2->model->index(0, 0)).toInt(), 1);
    EXPECT_EQ(form2->model->data(form2->model->index(1, 0)).toInt(), 1);
    EXPECT_EQ(form2->model->data(form2->model->index(2, 0)).toInt(), 0);
}

TEST_F(ResultsWindowTest, EndlessSelectIsStoppedAtTheTimeLimit) {
    program->settings.queryTimeLimitSeconds = 1;
    const DbError error = refreshFails(kEndless);
    EXPECT_EQ(error.display(),
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
    EXPECT_EQ(form2->lastStop(), StopReason::TimeLimit);
    EXPECT_EQ(StatementWatch::running(), nullptr);

    // The connection is fine afterwards.
    ASSERT_TRUE(form2->refresh(QStringLiteral("SELECT * FROM tblPerson"), nullptr));
    EXPECT_EQ(form2->model->rowCount(), 17);
}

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
         [this](StatementWatch&) { QTest::keyClick(form2->DataGrid1, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool pressed = false;
        QTimer press;
        press.setSingleShot(true);
        press.start(250);
        QObject::connect(&press, &QTimer::timeout, [&] {
            StatementWatch* watch = StatementWatch::running();
            if (!watch || !watch->stopButton() || !watch->busyBar()->isVisible()) return;
            c.press(*watch);
            pressed = true;
        });
        const DbError error = refreshFails(kEndless);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(error.display(), QStringLiteral("9 The statement was stopped by the user."));
        EXPECT_EQ(form2->lastStop(), StopReason::User);
        EXPECT_FALSE(form2->statementWatch().busyBar()->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(ResultsWindowTest, FetchThatStallsWhileScrollingIsStoppedAndTheGridKeepsItsRows) {
    program->settings.queryTimeLimitSeconds = 1;
    ASSERT_TRUE(form2->refresh(kStalling, nullptr));
    const int first = form2->model->rowCount();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 299);
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    form2->model->fetchMore();
    EXPECT_EQ(form2->model->rowCount(), 299);
    EXPECT_FALSE(form2->model->canFetchMore());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
}

TEST_F(ResultsWindowTest, BackReturnsToTheExerciseWindow) {
    program->mainWindow()->menu1b_Click();
    EXPECT_EQ(program->ActiveChild, form2);
    QTest::mouseClick(form2->Command1, Qt::LeftButton);
    EXPECT_EQ(program->ActiveChild, program->loadedExerciseWindow());
    EXPECT_TRUE(program->mainWindow()->menu1a->isChecked());
}

}  // namespace
}  // namespace bsql
