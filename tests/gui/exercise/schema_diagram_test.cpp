/*
 * Tests the exercise window's schema diagram: a click or Enter on a table's header label opens a
 * quick view of that table in the results window, while column labels and test mode run nothing.
 * Each check drives the window through the fixture's helpers (start, type, state, results) and
 * then reads the results model, the front window and the saved state. The last test feeds captions
 * through setDiagramCaptions and checks how labels shrink, elide and fill their tooltips.
 */
#include "widgets/schema_diagram.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <map>

#include "exercise_window_fixture.h"
#include "window_parts.h"

namespace bsql {
namespace {

// The diagram in the exercise window: its labels, their fitted captions and the quick view a
// table's name runs.
class SchemaDiagramTest : public testing::ExerciseWindowTest {};

TEST_F(SchemaDiagramTest, QuickViewShowsTheTableAndPutsTheHalfTypedStatementBack) {
    start(2);
    const int position = state().questionPosition;
    const QString recorded = state().questions.savedSql[bankIndex()];
    const QString halfTyped = QStringLiteral("SELECT %1 FR").arg(name(8));
    type(halfTyped);
    // Column 0 of box 2 is that table's header label, so the click runs the quick view.
    QTest::mouseClick(ui::diagramLabel(exercise, 2, 0), Qt::LeftButton);

    EXPECT_EQ(program->mainWindow()->frontWindow(), results());
    EXPECT_EQ(ui::model(results())->rowCount(), 17);
    EXPECT_EQ(ui::model(results())->headerData(1, Qt::Horizontal).toString(),
              state().displayNames[8]);
    // The half-typed statement must survive the quick view unchanged, with no prompt shown.
    EXPECT_EQ(text(), halfTyped);
    EXPECT_EQ(state().questionPosition, position);
    EXPECT_EQ(state().questions.savedSql[bankIndex()], recorded) << "a quick view records nothing";
    // While the signal plays, the quick view flag is set and afterCorrect stays Clear.
    EXPECT_TRUE(state().userOptions.quickView);
    EXPECT_EQ(state().userOptions.afterCorrect, AfterCorrect::Clear);
    EXPECT_TRUE(prompts.shown.empty());

    // Once the signal ends, the flag drops and the colour returns to rest; afterCorrect is never
    // touched.
    waitForSignalEnd();
    EXPECT_FALSE(state().userOptions.quickView);
    EXPECT_EQ(state().userOptions.afterCorrect, AfterCorrect::Clear);
    EXPECT_EQ(signal(), ExerciseWindow::restingColour());
}

TEST_F(SchemaDiagramTest, OnlyTableHeadersRunAQuickViewAndNoneInTheTest) {
    start(0);
    type(QStringLiteral("x"));
    // Filling the results with a one-row query makes a stray quick view visible: any table shown
    // would change the row count.
    results()->refresh(QStringLiteral("SELECT 1"), nullptr);
    // Column 2 of box 1 is a column label, not a header, so the front window and results stay as
    // they were.
    QTest::mouseClick(ui::diagramLabel(exercise, 1, 2), Qt::LeftButton);
    EXPECT_EQ(program->mainWindow()->frontWindow(), exercise);
    EXPECT_EQ(ui::model(results())->rowCount(), 1);
    EXPECT_FALSE(state().userOptions.quickView);

    QTest::mouseClick(ui::diagramLabel(exercise, 3, 0), Qt::LeftButton);
    EXPECT_EQ(program->mainWindow()->frontWindow(), results());
    EXPECT_EQ(ui::model(results())->rowCount(), 8);
    EXPECT_EQ(text(), QStringLiteral("x"));

    // In Test mode no header runs a quick view. Each box's results are reset first, so a quick
    // view from an earlier box can't hide a failure in this one.
    program->mainWindow()->startProgram(Mode::Test, {});
    for (int box = 0; box < 4; ++box) {
        SCOPED_TRACE(box);
        results()->refresh(QStringLiteral("SELECT 1"), nullptr);
        QTest::mouseClick(ui::diagramLabel(exercise, box, 0), Qt::LeftButton);
        EXPECT_EQ(ui::model(results())->rowCount(), 1);
        EXPECT_FALSE(state().userOptions.quickView);
    }
}

// The quick view of a table is reached with the keyboard too: Tab to the table's name, then
// Enter shows its rows as a click does, and the statement box keeps what was typed.
TEST_F(SchemaDiagramTest, TheTablesQuickViewWorksFromTheKeyboard) {
    start(0);
    main()->show();
    main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
    type(QStringLiteral("SELECT half typed"));
    QLabel* table = ui::diagramLabel(exercise, 2, 0);
    ui::statementEdit(exercise)->setFocus();
    bool reached = false;
    // The walk is capped at 12 Tab presses so it ends even if focus never lands on the label. The
    // ASSERT then stops the test before Return goes to another widget.
    for (int i = 0; i < 12 && !reached; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = QApplication::focusWidget() == table;
    }
    ASSERT_TRUE(reached) << "Tab reaches the table's name";
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(main()->frontWindow(), results());
    EXPECT_EQ(ui::model(results())->rowCount(), 17);
    EXPECT_EQ(text(), QStringLiteral("SELECT half typed"));
}

TEST_F(SchemaDiagramTest, ALongDrawnNameIsCutShortAloneAndWholeInItsTooltip) {
    start(0);
    QLabel* longName = ui::diagramLabel(exercise, 3, 1);
    QLabel* neighbour = ui::diagramLabel(exercise, 3, 2);
    QLabel* header = ui::diagramLabel(exercise, 3, 0);
    const QFont columnFont = QApplication::font(longName);
    std::map<QLabel*, qreal> sizesBefore;
    for (const auto& labels : ui::diagramLabels(exercise))
        for (QLabel* label : labels) sizesBefore[label] = label->font().pointSizeF();
    // Captions here use box 4 where diagramLabel and diagramCaption use box 3, as the checks below
    // rely on.
    exercise->setDiagramCaptions({{4, 1, QStringLiteral(" Rural districtTaxDistrictIdentity")},
                                  {4, 2, QStringLiteral(" Rural districtName")},
                                  {4, 0, QStringLiteral(" tblRuralDistrictsOfTheTaxAuthority")}});

    // Too long even a little smaller: cut short, whole in the tooltip above the label's role.
    EXPECT_TRUE(longName->text().contains(QChar(0x2026))) << longName->text().toStdString();
    // The drawn text, ellipsis included, fits inside the label's width.
    EXPECT_LE(longName->fontMetrics().horizontalAdvance(longName->text()), longName->width());
    EXPECT_EQ(longName->toolTip(),
              QStringLiteral("Rural districtTaxDistrictIdentity\nId of tax area"));
    // diagramCaption keeps the caption exactly as set, leading space included. The tooltip drops
    // that space and adds the column's role on a second line.
    EXPECT_EQ(exercise->diagramCaption(3, 1), QStringLiteral(" Rural districtTaxDistrictIdentity"));
    EXPECT_LT(longName->font().pointSizeF(), columnFont.pointSizeF());
    EXPECT_GE(longName->font().pointSizeF(), columnFont.pointSizeF() * 0.75)
        << "never as small as to be hard to read";
    // A little too long: a little smaller, whole.
    EXPECT_EQ(neighbour->text(), QStringLiteral(" Rural districtName"));
    EXPECT_EQ(neighbour->toolTip(), QStringLiteral("Rural districtName\nName of tax area"));
    EXPECT_LE(neighbour->fontMetrics().horizontalAdvance(neighbour->text()), neighbour->width());
    // Every other label keeps its size.
    for (const auto& labels : ui::diagramLabels(exercise))
        for (QLabel* label : labels) {
            // The header is skipped too, since its caption was also replaced.
            if (label == longName || label == neighbour || label == header) continue;
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_EQ(label->font().pointSizeF(), sizesBefore[label]);
        }

    // The quick view asks for the table by its whole name.
    program->session.setSpelling(false);
    QTest::mouseClick(header, Qt::LeftButton);
    // The executed statement names the table by its full caption, without the leading space.
    EXPECT_EQ(ui::executedStatementView(exercise)->toPlainText(),
              QStringLiteral("SELECT * FROM tblRuralDistrictsOfTheTaxAuthority;"));

    // A short name is shown whole again, in the diagram's size; the tooltip follows one rule.
    exercise->setDiagramCaptions({{4, 1, QStringLiteral(" CityId")}});
    EXPECT_EQ(longName->text(), QStringLiteral(" CityId"));
    EXPECT_EQ(longName->font().pointSizeF(), columnFont.pointSizeF());
    EXPECT_EQ(longName->toolTip(), QStringLiteral("CityId\nId of tax area"));
}

}  // namespace
}  // namespace bsql
