/*
 * Tests that the program's windows work with a screen reader, by keyboard and at large font sizes.
 * The fixture swaps Qt's accessibility update handler for hear, which records each event's type,
 * object and the widget's description at that moment into the fixture's heard vector, reached
 * through the file-level pointer heardEvents. SetUp marks the platform's accessibility active,
 * because events reach the handler only then, and TearDown undoes each step. start opens an
 * exercise window in a given mode and enter types a statement and presses Return; free helpers
 * check accessible names, label relations, colour contrast, that label text fits, and that widgets
 * do not overlap.
 */
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogs/login_dialog.h"
#include "dialogs/save_answers_dialog.h"
#include "exercise/exercise_window.h"
#include "mainwindow/about_box.h"
#include "mainwindow/help_window.h"
#include "marking/answer_file_grader.h"
#include "program_fixture.h"
#include "questionfile/school_questions_window.h"
#include "questions/question_bank.h"
#include "results/answer_log_window.h"
#include "results/results_window.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

// What a screen reader is told, collected by an update handler in place of the platform's.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString description;
};

// Points at the running test's heard vector; null outside a test, so hear then drops every event.
std::vector<Heard>* heardEvents = nullptr;

// The description is read when the event arrives, so a later change to it does not alter what was
// recorded; objects that are not widgets get an empty description.
void hear(QAccessibleEvent* event) {
    if (!heardEvents) return;
    QObject* object = event->object();
    auto* widget = qobject_cast<QWidget*>(object);
    heardEvents->push_back(
        {event->type(), object, widget ? widget->accessibleDescription() : QString()});
}

// An object name to look up, paired with the accessible name it must carry.
struct NamedPart {
    const char* objectName;
    const char* accessibleName;
};

// Every part that carries information has the name a screen reader says for it.
void expectNames(const QWidget* window, const std::vector<NamedPart>& parts) {
    for (const NamedPart& part : parts) {
        SCOPED_TRACE(part.objectName);
        // A missing part ends the whole check at once, since ASSERT_TRUE returns from this
        // function; SCOPED_TRACE tells which part it was.
        auto* widget = window->findChild<QWidget*>(QLatin1String(part.objectName));
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->accessibleName(), QLatin1String(part.accessibleName));
        // The name reaches the accessibility interface, which is what a screen reader reads.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->text(QAccessible::Name), QLatin1String(part.accessibleName));
    }
}

// The widget a label is tied to, as the accessibility interface reports it.
QObject* labelled(QLabel* label) {
    // Returns the first related object whose relation includes Labelled, or null when the label
    // has no interface or no such relation.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
    if (!face) return nullptr;
    for (const auto& [other, relation] : face->relations(QAccessible::Labelled))
        if (other && (relation & QAccessible::Labelled)) return other->object();
    return nullptr;
}

class AccessibilityTest : public testing::ProgramFixture {
protected:
    AccessibilityTest() : ProgramFixture(20240611) {}

    void SetUp() override {
        ProgramFixture::SetUp();
        // Set before the handler is installed so the first event already has a vector to go into.
        heardEvents = &heard;
        // Events reach the handler only while a screen reader listens: the platform is told one
        // does.
        if (QPlatformAccessibility* platform =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(true);
        // installUpdateHandler returns the handler it replaced; it is kept so TearDown can put it
        // back.
        previousHandler = QAccessible::installUpdateHandler(hear);
    }
    void TearDown() override {
        // Undone in reverse order of SetUp: the handler first, then the platform flag, then the
        // pointer.
        QAccessible::installUpdateHandler(previousHandler);
        if (QPlatformAccessibility* platform =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(false);
        heardEvents = nullptr;
        ProgramFixture::TearDown();
    }

    ExerciseWindow* start(int mode, const QString& categories = {}) {
        // The int is cast to Mode; the signal timer is shortened to 20 ms so tests waiting for the
        // signal to end do not wait long.
        program->mainWindow()->startProgram(Mode(mode), categories);
        exercise = program->mainWindow()->exerciseWindow();
        ui::signalTimer(exercise)->setInterval(20);
        return exercise;
    }
    void enter(const QString& statement) {
        ui::statementEdit(exercise)->setPlainText(statement);
        // The cursor goes to the end so Return comes after the whole statement; heard is cleared
        // first so alerts() sees only what this key caused.
        ui::statementEdit(exercise)->moveCursor(QTextCursor::End);
        heard.clear();
        QTest::keyClick(ui::statementEdit(exercise), Qt::Key_Return);
    }
    // The alerts sent on the statement box, with what its description said at each.
    QStringList alerts() const {
        // Only Alert events on the statement edit count, each with the description that edit had
        // when the alert was raised.
        QStringList said;
        for (const Heard& h : heard)
            if (h.type == QAccessible::Alert && h.object == ui::statementEdit(exercise))
                said << h.description;
        return said;
    }

    std::vector<Heard> heard;
    QAccessible::UpdateHandler previousHandler = nullptr;
    ExerciseWindow* exercise = nullptr;
};

TEST_F(AccessibilityTest, EveryPartOfTheExerciseWindowHasANameAndTheCaptionsAreTied) {
    // Beyond the part names, the exercise window and its MDI frame must both be named Exercise,
    // and each caption must be reported as the label of the view it heads.
    start(1, QStringLiteral("0"));
    expectNames(exercise, {
                              {"questionView", "Question"},
                              {"statementEdit", "SQL statement"},
                              {"messageView", "Error message"},
                              {"questionScrollBar", "Question number"},
                              {"positionLabel", "Position"},
                              {"versionLabel", "Version"},
                              {"verdictLabel", "Verdict"},
                              {"schemaDiagram", "Database diagram"},
                          });
    EXPECT_EQ(exercise->accessibleName(), QStringLiteral("Exercise"));
    auto* frame = qobject_cast<QMdiSubWindow*>(exercise->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->accessibleName(), QStringLiteral("Exercise"));

    EXPECT_EQ(labelled(ui::questionCaption(exercise)), ui::questionView(exercise));
    EXPECT_EQ(labelled(ui::statementCaption(exercise)), ui::statementEdit(exercise));
    EXPECT_EQ(labelled(ui::messageCaption(exercise)), ui::messageView(exercise));
}

TEST_F(AccessibilityTest, EveryDiagramLabelGivesItsWholeNameAndItsType) {
    // In each box, label 0 is the table and its name must end in ", table"; every other label is a
    // column and must end in one of the four type words. Names start with the untrimmed-down
    // caption, so labels cut short on screen still say their whole name.
    start(0);
    const auto boxes = ui::diagramLabels(exercise);
    const QStringList types = {QStringLiteral("Counter"), QStringLiteral("Text"),
                               QStringLiteral("Number"), QStringLiteral("Date")};
    QStringList names;
    // The diagram has four boxes, b from 0 to 3.
    for (int b = 0; b < 4; ++b) {
        for (int i = 0; i < int(boxes[b].size()); ++i) {
            const QString whole = exercise->diagramCaption(b, i).trimmed();
            const QString name = boxes[b][i]->accessibleName();
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(name.startsWith(whole + QStringLiteral(", ")));
            // Skips the caption and the ", " after it: a name "Amount, Number" with caption
            // "Amount" (six characters) gives mid(8), "Number".
            const QString kind = name.mid(whole.size() + 2);
            EXPECT_TRUE(i == 0 ? kind == QStringLiteral("table") : types.contains(kind));
            names << name;
        }
    }
    // Even names the labels cut short are told apart.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(AccessibilityTest, TheDiagramsDescriptionHoldsEveryColumnAndTheLinksInWords) {
    start(0);
    const QString said = ui::schemaDiagram(exercise)->accessibleDescription();
    const auto boxes = ui::diagramLabels(exercise);
    for (int b = 0; b < 4; ++b) {
        EXPECT_TRUE(said.contains(
            QStringLiteral("Table %1: ").arg(exercise->diagramCaption(b, 0).trimmed())))
            << said.toStdString();
        for (int i = 1; i < int(boxes[b].size()); ++i) {
            const QString name = boxes[b][i]->accessibleName();
            // The column's type is the last word of its accessible name, so a name "Amount,
            // Number" makes the text to look for "Amount (Number)".
            const QString column = exercise->diagramCaption(b, i).trimmed() + QStringLiteral(" (") +
                                   name.mid(name.lastIndexOf(QLatin1Char(' ')) + 1) +
                                   QLatin1Char(')');
            EXPECT_TRUE(said.contains(column)) << column.toStdString();
        }
    }
    // The one-to-many links as the drawn names have them: a company pays many salaries.
    const QString company = exercise->diagramCaption(0, 0).trimmed();
    const QString salary = exercise->diagramCaption(1, 0).trimmed();
    EXPECT_TRUE(said.contains(QStringLiteral("Each %1 has many %2").arg(company, salary)))
        << said.toStdString();
    // Exactly four "has many" phrases, one for each one-to-many link.
    EXPECT_EQ(said.count(QStringLiteral("has many")), 4);
}

TEST_F(AccessibilityTest, AMessageAVerdictAndANewQuestionAreSaidOnTheStatementBox) {
    start(2);
    // Lengthened to one second here so the verdict can be checked while the signal still shows,
    // before waiting for it to stop.
    ui::signalTimer(exercise)->setInterval(1000);
    // A statement that runs but answers another question.
    const QString wrong = wrongSelectOnASelectQuestion(exercise);
    enter(wrong);
    const QString message = ui::messageView(exercise)->toPlainText();
    ASSERT_FALSE(message.isEmpty());
    // One Return must raise alerts carrying both the error message and the grey verdict's text.
    const QStringList said = alerts();
    EXPECT_TRUE(said.contains(message)) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said.contains(ExerciseWindow::verdictText(CaptionFlash::Grey)));
    // The verdict is shown in a sign and a word, not in colour alone, and the words outlast the
    // signal's colour.
    auto* verdict = ui::part<QLabel>(exercise, QStringLiteral("verdictLabel"));
    EXPECT_TRUE(verdict->isVisibleTo(exercise));
    EXPECT_EQ(verdict->text(), ExerciseWindow::verdictText(CaptionFlash::Grey));
    // Waits up to 20 s for the signal timer to stop, then checks the verdict is still shown and
    // still in the label's description.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ui::signalTimer(exercise)->isActive(); }, 20000));
    EXPECT_TRUE(verdict->isVisibleTo(exercise));
    EXPECT_EQ(verdict->accessibleDescription(), ExerciseWindow::verdictText(CaptionFlash::Grey));

    // The same message again is said again.
    enter(wrong);
    EXPECT_TRUE(alerts().contains(message));

    heard.clear();
    QScrollBar* bar = ui::questionScrollBar(exercise);
    // Moves to question 1, or to 0 if already at 1, so the position always changes and exactly one
    // new-question alert is expected.
    bar->setValue(bar->value() == 0 ? 1 : 0);
    const QStringList question = alerts();
    ASSERT_EQ(question.size(), 1);
    // The alert starts with the position label's text and ends with the new question's text.
    EXPECT_TRUE(question.front().endsWith(ui::questionView(exercise)->toPlainText()));
    EXPECT_TRUE(question.front().startsWith(
        ui::part<QLabel>(exercise, QStringLiteral("positionLabel"))->text()));
}

TEST_F(AccessibilityTest, TheOtherWindowsNameTheirParts) {
    start(0);
    ResultsWindow* results = program->mainWindow()->resultsWindow();
    expectNames(results,
                {{"grid", "Results"}, {"rowCountLabel", "Rows"}, {"selectOnlyNotice", "Notice"}});
    EXPECT_EQ(labelled(ui::rowCountLabel(results)), ui::grid(results));
    // A two-row query; the grid's description must then equal the row-count label's text, and not
    // be empty, so a screen reader hears the count on the grid itself.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT 1 UNION SELECT 2"), nullptr));
    EXPECT_EQ(ui::grid(results)->accessibleDescription(), ui::rowCountLabel(results)->text());
    EXPECT_FALSE(ui::grid(results)->accessibleDescription().isEmpty());

    HelpWindow help;
    expectNames(&help, {{"browser", "Help"}});
    // Links in the help text can be followed from the keyboard.
    EXPECT_TRUE(ui::browser(&help)->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);

    AnswerLogWindow log;
    expectNames(&log, {{"logView", "Answer log"}});

    AboutBox about;
    expectNames(&about, {{"iconLabel", "Program icon"}});

    ScriptedPrompts quiet;
    SaveAnswersDialog save(quiet, dir.path(), [](const QString&) { return HandIn{}; });
    expectNames(&save, {{"firstNameEdit", "Your first name"}, {"lastNameEdit", "Your last name"}});
    EXPECT_EQ(labelled(ui::firstNameLabel(&save)), ui::firstNameEdit(&save));
    EXPECT_EQ(labelled(ui::lastNameLabel(&save)), ui::lastNameEdit(&save));

    LoginDialog login(settings.test, quiet, [](bool) {});
    expectNames(&login, {{"userNameEdit", "User Name"}, {"passwordEdit", "Password"}});

    ModeDialog* modes = showModeDialog(true);
    ASSERT_TRUE(modes);
    expectNames(modes, {{"helpView", "About the modes"}});
    modes->close();

    // The school questions window needs a master image read from the test master; a null result
    // stops the test.
    const auto master = marking::readMasterImage(testing::masterPath(), nullptr);
    ASSERT_TRUE(master);
    SchoolQuestionsWindow questions({quiet, *master, {}});
    expectNames(&questions, {{"pathEdit", "Question file"},
                             {"questionList", "The school's questions"},
                             {"faultList", "Faults of the file"},
                             {"questionTextEdit", "Question text"},
                             {"pointsBox", "Points"},
                             {"answerStatementEdit", "Answer statement"},
                             {"recordView", "Record"}});
    // A list box is read by its value; its label says what it is.
    EXPECT_EQ(questions.findChild<QWidget*>(QStringLiteral("categoryBox"))->accessibleName(),
              QStringLiteral("Category"));
    // Each label of the question-file form must be reported as the label of its own field.
    for (const auto& [label, box] : {std::pair{"pathLabel", "pathEdit"},
                                     {"questionTextLabel", "questionTextEdit"},
                                     {"categoryLabel", "categoryBox"},
                                     {"pointsLabel", "pointsBox"},
                                     {"answerStatementLabel", "answerStatementEdit"},
                                     {"recordLabel", "recordView"}}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(labelled(questions.findChild<QLabel*>(QLatin1String(label))),
                  questions.findChild<QWidget*>(QLatin1String(box)));
    }
}

// Ctrl+Page Down and Ctrl+Page Up move through the questions from the statement box, as the
// Question menu's commands do, never past either end; without questions the menu is gone.
TEST_F(AccessibilityTest, TheQuestionKeysMoveOneQuestionAndStopAtTheEnds) {
    start(2);
    MainWindow* main = program->mainWindow();
    // The window is shown and activated so key clicks reach the focused statement box as real
    // keystrokes would; count must exceed 2 for the steps from 0 to 1 to 2 to exist.
    main->show();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QWidget* box = ui::statementEdit(exercise);
    box->setFocus();
    const SessionState& s = program->session.state();
    const int count = s.questions.questionCount;
    ASSERT_GT(count, 2);
    struct Step {
        Qt::Key key;
        int from, to;
    };
    // Each step sets the position through the scroll bar, presses the key with Ctrl and checks the
    // new position and question text; the last two press Page Up at the first question and Page
    // Down at the last, where the position must not move.
    for (const Step& step : std::vector<Step>{{Qt::Key_PageDown, 0, 1},
                                              {Qt::Key_PageDown, 1, 2},
                                              {Qt::Key_PageUp, 2, 1},
                                              {Qt::Key_PageUp, 0, 0},
                                              {Qt::Key_PageDown, count - 1, count - 1}}) {
        SCOPED_TRACE(step.from);
        ui::questionScrollBar(exercise)->setValue(step.from);
        ASSERT_EQ(s.questionPosition, step.from);
        QTest::keyClick(box, step.key, Qt::ControlModifier);
        EXPECT_EQ(s.questionPosition, step.to);
        EXPECT_EQ(ui::questionView(exercise)->toPlainText(),
                  program->session.currentQuestion().text);
    }
    auto* next = main->findChild<QAction*>(QStringLiteral("nextQuestionAction"));
    ASSERT_TRUE(next);
    EXPECT_TRUE(MainWindow::reachable(next));
    // Triggering the menu action at the last question also leaves the position there.
    next->trigger();
    EXPECT_EQ(s.questionPosition, count - 1);

    start(0);
    EXPECT_FALSE(MainWindow::reachable(next));
}

// Tab leaves the results grid for Back; the arrow keys move inside it.
TEST_F(AccessibilityTest, TabLeavesTheResultsGrid) {
    start(0);
    MainWindow* main = program->mainWindow();
    main->show();
    ResultsWindow* results = main->resultsWindow();
    // A two-by-two result so the arrow keys have a cell to move to both right and down.
    ASSERT_TRUE(results->refresh(QStringLiteral("SELECT 1, 2 UNION SELECT 3, 4"), nullptr));
    main->showResults();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTableView* grid = ui::grid(results);
    grid->setFocus();
    // Starts in the top-left cell; Right gives column 1, Down gives row 1, and Tab must then go to
    // Back rather than to another cell.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(ui::backButton(results)->hasFocus());
}

// The contrast of two colours as WCAG reckons it, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    // Each sRGB channel is made linear (values up to 0.03928 divided by 12.92, larger ones raised
    // to 2.4) and weighted; 0.05 is added to both sides of the ratio. Black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST_F(AccessibilityTest, TheVersionAndTheVerdictReadWellOnTheGreen) {
    start(2);
    // Each label's text colour against its window colour, from its own palette, must reach 4.5 to
    // 1.
    for (const char* name : {"versionLabel", "verdictLabel", "positionLabel"}) {
        SCOPED_TRACE(name);
        auto* label = ui::part<QLabel>(exercise, QLatin1String(name));
        ASSERT_TRUE(label);
        const QPalette palette = label->palette();
        EXPECT_GE(contrast(palette.color(QPalette::WindowText), palette.color(QPalette::Window)),
                  4.5);
    }
}

// Whether the label shows its text whole in its own font and room.
void expectWhole(const QLabel* label) {
    SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
    // Empty and hidden labels pass without checks. A wrapped label passes when the height it needs
    // at its width fits its height; any other needs its text's advance within the contents width
    // and the line height within the contents height plus 2 pixels.
    if (label->text().isEmpty() || !label->isVisibleTo(label->window())) return;
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        return;
    }
    EXPECT_LE(metrics.horizontalAdvance(label->text()), room.width());
    EXPECT_LE(metrics.height(), room.height() + 2);
}

QString describe(const QWidget* widget) {
    // Used in failure messages: object name, label text if it is a label, and geometry as x,y then
    // width x height.
    const auto* label = qobject_cast<const QLabel*>(widget);
    const QRect r = widget->geometry();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(widget->objectName(), label ? label->text() : QString())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

void expectApart(const std::vector<QWidget*>& widgets) {
    // Each pair is compared once, j after i, in window coordinates since the widgets may have
    // different parents; pairs with a hidden widget are skipped, and touching edges pass because
    // intersects needs a shared area.
    for (std::size_t i = 0; i < widgets.size(); ++i)
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            if (!widgets[i]->isVisibleTo(widgets[i]->window()) ||
                !widgets[j]->isVisibleTo(widgets[j]->window()))
                continue;
            const QRect a(widgets[i]->mapTo(widgets[i]->window(), QPoint()), widgets[i]->size());
            const QRect b(widgets[j]->mapTo(widgets[j]->window(), QPoint()), widgets[j]->size());
            EXPECT_FALSE(a.intersects(b)) << describe(widgets[i]).toStdString() << " over "
                                          << describe(widgets[j]).toStdString();
        }
}

// At any font size (the ctest entry gui_large_font runs this at 150% with the screen's scaling
// off) the captions, the diagram's labels and legend, and the About box show their text whole,
// and none lies over another.
TEST_F(AccessibilityTest, TheWindowsHoldAtTheFontSizeOfTheDesktop) {
    start(2);
    MainWindow* main = program->mainWindow();
    main->show();
    // Moving to question 1 and processing events lets the position label and layout settle on a
    // real question before anything is measured.
    ui::questionScrollBar(exercise)->setValue(1);
    QApplication::processEvents();
    std::vector<QWidget*> row;
    for (const char* name : {"questionCaption", "positionLabel", "questionScrollFrame",
                             "statementCaption", "messageCaption", "questionView", "statementEdit",
                             "messageView", "schemaDiagram", "versionLabel"}) {
        auto* widget = exercise->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(widget) << name;
        row.push_back(widget);
        if (auto* label = qobject_cast<QLabel*>(widget)) expectWhole(label);
    }
    expectApart(row);
    std::vector<QWidget*> drawn;
    for (QLabel* label : ui::schemaDiagram(exercise)->findChildren<QLabel*>()) {
        // The "1" and "N" marks sit on the lines, in the corners of their clear boxes.
        if (!label->testAttribute(Qt::WA_TransparentForMouseEvents)) drawn.push_back(label);
        // A drawn name may be cut short in the middle by design; what shows must fit.
        expectWhole(label);
        // Each label's rectangle must lie within the diagram's own rectangle.
        EXPECT_TRUE(ui::schemaDiagram(exercise)->rect().contains(label->geometry()));
    }
    expectApart(drawn);

    AboutBox about;
    about.show();
    QApplication::processEvents();
    // Each About box label must show its text whole and lie within the box, mapped into the box's
    // coordinates.
    for (QLabel* label : about.findChildren<QLabel*>()) {
        expectWhole(label);
        EXPECT_TRUE(about.rect().contains(QRect(label->mapTo(&about, QPoint()), label->size())));
    }
}

}  // namespace
}  // namespace bsql
