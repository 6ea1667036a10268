/*
 * Tests the exercise window of a running program through its keys and widgets. Each test starts a
 * mode through the fixture and types or enters statements in the statement box. It then checks the
 * caption's signal colour, the message and verdict texts, the saved SQL, the answer log, the
 * question position, which window is in front, and the boxes the scripted prompts recorded. The
 * fixture gives every test a fresh working copy, so rows changed by one test are not seen by the
 * next. Some tests show the main window and resize it to check the layout, focus order and scroll
 * bars.
 */
#include "exercise/exercise_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <memory>

#include "checking/normaliser.h"
#include "common/text_file.h"
#include "exercise_window_fixture.h"
#include "mainwindow/main_window.h"
#include "program_fixture.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "results/results_window.h"
#include "session/second_opinion.h"
#include "startup/startup.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ExerciseWindowTest;
using testing::ScriptedPrompts;

// The caption's colour after a right answer.
const QColor kGreen(0, 255, 0);
// The caption's colour after a wrong one; both are compared with signal(), and once the signal
// ends the colour goes back to restingColour().
const QColor kGrey(128, 128, 128);

// Each after-correct choice of the main window, tried in turn on the same mode 2 session.
TEST_F(ExerciseWindowTest, CorrectAnswerInMode2TakesTheChosenAction) {
    struct Case {
        const char* name;
        // The MainWindow member that sets the action taken after a right answer.
        void (MainWindow::*choose)();
        bool green;
        bool movesOn;
        bool resultsShown;
    };
    const std::vector<Case> cases = {
        {"green signal", &MainWindow::afterCorrectGreenSignal, true, false, false},
        {"clear SQL, next question", &MainWindow::afterCorrectClear, true, true, false},
        {"show results", &MainWindow::afterCorrectShowResults, false, false, true},
        {"show results, next question", &MainWindow::afterCorrectShowResultsAndClear, false, true,
         true},
    };
    // Started once; the loop's cases follow one another in the same session.
    start(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (main()->*c.choose)();
        // Brings the statement window back after a case that put the results in front.
        main()->typeStatements();
        // A fresh SELECT question for each case, taken from the start of the order.
        const int position = goToQuestion(QStringLiteral("SELECT"));
        const int answered = bankIndex();
        const QString answer = modelAnswer();
        enter(answer);

        // A right SELECT leaves the message box empty.
        EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString());
        EXPECT_EQ(state().questions.savedSql[answered], answer);
        // Moving on is one position forward.
        EXPECT_EQ(state().questionPosition, c.movesOn ? position + 1 : position);
        EXPECT_EQ(program->mainWindow()->frontWindow(), c.resultsShown
                                                            ? static_cast<QWidget*>(results())
                                                            : static_cast<QWidget*>(exercise));
        // Only the green-signal and clear choices flash green; the results choices leave the
        // resting colour.
        EXPECT_EQ(signal(), c.green ? kGreen : ExerciseWindow::restingColour());
        // Moving on shows the next question's own (empty) statement; staying keeps the answer.
        EXPECT_EQ(text(), c.movesOn ? QString() : answer);
        if (c.resultsShown) {
            EXPECT_GT(ui::model(results())->rowCount(), 0);
        }
        // Lets the flash end, so the next case's colour check does not see this case's signal.
        waitForSignalEnd();
        EXPECT_EQ(signal(), ExerciseWindow::restingColour());
    }
    // No SELECT answer raised a box in any case.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ExerciseWindowTest, WrongAnswerTurnsTheCaptionGreyForAMomentAndKeepsTheStatement) {
    start(2);
    const int position = goToQuestion(QStringLiteral("SELECT"));
    // A statement that runs but answers another question.
    const QString wrong = QStringLiteral("SELECT %1 FROM %2;").arg(name(13), name(12));
    // It runs, so the message that follows comes from the checker and not from the database.
    enter(wrong);

    EXPECT_EQ(signal(), kGrey);
    // Grey lasts as long as the signal timer runs, and the timer is still running right after
    // Enter.
    EXPECT_TRUE(ui::signalTimer(exercise)->isActive());
    EXPECT_EQ(state().questionPosition, position);
    EXPECT_EQ(text(), wrong);
    // A wrong answer is still saved for its question, and the window stays on it.
    EXPECT_EQ(state().questions.savedSql[bankIndex()], wrong);
    EXPECT_FALSE(ui::messageView(exercise)->toPlainText().isEmpty());
    EXPECT_EQ(program->mainWindow()->frontWindow(), exercise);
    waitForSignalEnd();
    EXPECT_EQ(signal(), ExerciseWindow::restingColour());
}

TEST_F(ExerciseWindowTest, StatementTheDatabaseRejectsIsWrongInMode1WithoutAMessageBox) {
    // Mode 1 over category 0.
    start(1, QStringLiteral("0"));
    // With spelling off, the name of slot 3 plus an x goes through as typed and names a table that
    // does not exist.
    program->session.setSpelling(false);
    enter(QStringLiteral("SELECT %1 FROM %2;").arg(name(1), name(3) + QStringLiteral("x")));
    EXPECT_EQ(signal(), kGrey);
    // The rejected statement counts as wrong and is still saved, and no box is raised for it.
    EXPECT_EQ(state().questions.savedSql[bankIndex()], text());
    EXPECT_TRUE(prompts.shown.empty());
}

// In mode 0 every statement that is not a SELECT raises one Ok box with the executed statement.
// Each after-run choice is tried with an UPDATE.
TEST_F(ExerciseWindowTest, Mode0AfterRunActionsAndTheMessageBoxWithTheExecutedStatement) {
    struct Case {
        const char* name;
        void (MainWindow::*choose)();
        bool green;
        bool cleared;
        bool resultsShown;
    };
    const std::vector<Case> cases = {
        {"1: green signal", &MainWindow::afterCorrectGreenSignal, true, false, false},
        {"2: clear", &MainWindow::afterCorrectClear, false, true, false},
        {"3: results", &MainWindow::afterCorrectShowResults, false, false, true},
        {"4: clear and results", &MainWindow::afterCorrectShowResultsAndClear, false, true, true},
    };
    start(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (main()->*c.choose)();
        main()->typeStatements();
        // One Ok for the UPDATE's box; the assertion below requires exactly one.
        prompts = ScriptedPrompts({PromptAnswer::Ok});
        const QString update =
            QStringLiteral("UPDATE %1 SET %2=33 WHERE %3=1;").arg(name(12), name(15), name(13));
        enter(update);

        ASSERT_EQ(prompts.shown.size(), 1u);
        const PromptRequest& box = prompts.shown[0];
        EXPECT_EQ(box.text, ui::executedStatementView(exercise)->toPlainText());
        // The executed statement names the database's table, tblTaxArea, whatever name slot 12 was
        // drawn as.
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("UPDATE tblTaxArea SET ")));
        EXPECT_TRUE(box.title.isEmpty());
        EXPECT_EQ(box.buttons, PromptButtons::Ok);
        EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString());
        // In mode 0 only the first choice flashes green.
        EXPECT_EQ(signal(), c.green ? kGreen : ExerciseWindow::restingColour());
        EXPECT_EQ(text(), c.cleared ? QString() : update);
        EXPECT_EQ(program->mainWindow()->frontWindow(), c.resultsShown
                                                            ? static_cast<QWidget*>(results())
                                                            : static_cast<QWidget*>(exercise));
        // Only a statement left standing that is no SELECT raises the notice.
        if (c.resultsShown) {
            EXPECT_EQ(ui::selectOnlyNotice(results())->isVisible(), !c.cleared);
        }
        // Lets each case's signal end before the next.
        waitForSignalEnd();
    }

    // Every case set the same field of row 1 to 33, and the value reads back afterwards, so the
    // UPDATEs changed the working copy.
    ASSERT_TRUE(
        results()->refresh(QStringLiteral("SELECT Tax FROM tblTaxArea WHERE TId=1"), nullptr));
    EXPECT_EQ(ui::model(results())->data(ui::model(results())->index(0, 0)).toInt(), 33);
}

TEST_F(ExerciseWindowTest, Mode0ShowsTheDatabaseErrorAfterTheMessageBox) {
    // Mode 0, spelling off, so the unknown table reaches the database.
    start(0);
    program->session.setSpelling(false);
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    enter(QStringLiteral("DELETE FROM tblNowhere;"));
    // The box is shown even though the DELETE fails, and the database's error follows in the
    // message box.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
              QStringLiteral("1 no such table: tblNowhere"));
    // A failure neither flashes green nor grey in mode 0.
    EXPECT_EQ(signal(), ExerciseWindow::restingColour());

    // A failed SELECT reports in the same form and shows no box.
    enter(QStringLiteral("SELECT * FROM tblNowhere;"));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
              QStringLiteral("1 no such table: tblNowhere"));
    // Still one box: the failed SELECT added none.
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(ExerciseWindowTest, CreatedViewBecomesAKnownWord) {
    // Mode 0, where a CREATE VIEW raises one box.
    start(0);
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    enter(QStringLiteral("CREATE VIEW Rich AS SELECT %1 FROM %2;").arg(name(2), name(0)));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString());
    // The view's name takes the first view slot of the drawn names.
    EXPECT_EQ(state().displayNames[kFirstViewSlot], QStringLiteral("Rich"));
    // Written in lower case, it is still found as the view.
    enter(QStringLiteral("select * from rich;"));
    // The keywords of the executed statement come out in upper case.
    EXPECT_EQ(ui::executedStatementView(exercise)->toPlainText().left(14),
              QStringLiteral("SELECT * FROM "));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString());
    // The view selects one field from the table of slot 0, which has 11 rows.
    EXPECT_EQ(ui::model(results())->rowCount(), 11);
}

// Return and the keypad's Enter in a question mode and in the test: none may leave a line break in
// the statement.
TEST_F(ExerciseWindowTest, EnterNeverLeavesALineBreak) {
    struct Case {
        int mode;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Each case starts its mode afresh.
    const std::vector<Case> cases = {
        {0, Qt::Key_Return, Qt::NoModifier}, {0, Qt::Key_Enter, Qt::KeypadModifier},
        {2, Qt::Key_Return, Qt::NoModifier}, {2, Qt::Key_Enter, Qt::KeypadModifier},
        {3, Qt::Key_Return, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " key " << c.key);
        start(c.mode);
        program->session.setSpelling(false);
        // A statement the database rejects keeps the box filled in every mode.
        type(QStringLiteral("SELECT nothing FROM nowhere;"));
        // The caret at the start of the line, where a plain line break would split the statement
        // if Enter inserted one.
        ui::statementEdit(exercise)->moveCursor(QTextCursor::StartOfLine);
        QTest::keyClick(ui::statementEdit(exercise), c.key, c.modifiers);
        const QString saved = state().questions.savedSql[state().questions.questionOrder[0]];
        // Mode 3 hands the answer in and moves on, so the saved answer of the first question is
        // checked instead of the box.
        const QString shown = c.mode == 3 ? saved : text();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
        // QTextDocument marks line breaks with U+2029, so that is checked as well as '\n'.
        EXPECT_FALSE(shown.contains(QChar::ParagraphSeparator));
        EXPECT_EQ(shown, QStringLiteral("SELECT nothing FROM nowhere;"));
    }
}

// Shift or Ctrl with Enter starts a new line: the box shows it, the tidy keeps it, nothing is
// handed in; Enter alone then runs or logs the statement with the line break as a blank.
TEST_F(ExerciseWindowTest, ShiftOrCtrlEnterStartsANewLineAndOnlyEnterHandsIn) {
    // The test (mode 3), where each Enter logs two lines and moves on one question.
    start(3);
    program->session.setSpelling(false);
    QPlainTextEdit* edit = ui::statementEdit(exercise);
    int position = 0;
    // Shift and then Ctrl, each in turn on a new question.
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(modifier == Qt::ShiftModifier ? "Shift" : "Ctrl");
        // The log's length before, to show that Shift or Ctrl with Enter adds nothing.
        const qsizetype logged = logLines().size();
        type(QString());
        QTest::keyClicks(edit, QStringLiteral("select *"));
        QTest::keyClick(edit, Qt::Key_Return, modifier);
        QTest::keyClicks(edit, QStringLiteral("from t where a=1"));
        // Keywords come out in upper case, and the line break typed with the modifier is kept.
        EXPECT_EQ(text(), QStringLiteral("SELECT *\nFROM t WHERE a=1"));
        EXPECT_EQ(edit->document()->blockCount(), 2) << "shown as two lines";
        EXPECT_EQ(logLines().size(), logged);
        EXPECT_EQ(state().questionPosition, position);

        // Enter alone hands the statement in.
        QTest::keyClick(edit, Qt::Key_Return);
        const QStringList log = logLines();
        // Two new lines: the question and then the answer.
        ASSERT_EQ(log.size(), logged + 2);
        // The line break is logged as a single blank.
        EXPECT_EQ(log.last(), QStringLiteral("SELECT * FROM t WHERE a=1"));
        EXPECT_EQ(state().questionPosition, ++position);
    }

    // In a question mode the statement runs as one line.
    start(0);
    // Spelling off, as in the test above.
    program->session.setSpelling(false);
    type(QStringLiteral("SELECT *"));
    QTest::keyClick(ui::statementEdit(exercise), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(ui::statementEdit(exercise), QStringLiteral("FROM ") + name(0));
    // Shift+Enter in mode 0 runs nothing either.
    EXPECT_EQ(ui::executedStatementView(exercise)->toPlainText(), QString()) << "nothing ran";
    QTest::keyClick(ui::statementEdit(exercise), Qt::Key_Return);
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString());
    // Enter runs the statement, and the box no longer holds a line break.
    EXPECT_FALSE(text().contains(QLatin1Char('\n')));
    EXPECT_GT(ui::model(results())->rowCount(), 0);
}

// The verdict's colour lasts a second; its words stay until the next statement or another
// question, also for a screen reader. A right answer that moves on says so on the next question.
TEST_F(ExerciseWindowTest, TheVerdictStaysInWordsUntilTheNextStatementOrQuestion) {
    // Mode 2, where the verdict label shows on its own and not only as a flash.
    start(2);
    auto* verdict = ui::part<QLabel>(exercise, QStringLiteral("verdictLabel"));
    goToQuestion(QStringLiteral("SELECT"));
    // A statement that runs but answers another question.
    const QString wrong = QStringLiteral("SELECT %1 FROM %2;").arg(name(13), name(12));
    enter(wrong);
    // The colour has ended, but the words remain.
    waitForSignalEnd();
    EXPECT_EQ(signal(), ExerciseWindow::restingColour());
    EXPECT_TRUE(verdict->isVisibleTo(exercise));
    EXPECT_EQ(verdict->text(), ExerciseWindow::verdictText(CaptionFlash::Grey));
    // The label's accessible description carries the same words.
    EXPECT_EQ(verdict->accessibleDescription(), verdict->text());

    // Another question has no verdict yet.
    QScrollBar* bar = ui::questionScrollBar(exercise);
    // Moves to question 1 from 0, or to 0 from any other.
    bar->setValue(bar->value() == 0 ? 1 : 0);
    EXPECT_FALSE(verdict->isVisibleTo(exercise));
    EXPECT_EQ(verdict->accessibleDescription(), QString());

    // Both choices that move on after a right answer.
    for (void (MainWindow::*choose)() :
         {&MainWindow::afterCorrectClear, &MainWindow::afterCorrectShowResultsAndClear}) {
        (main()->*choose)();
        main()->typeStatements();
        const int position = goToQuestion(QStringLiteral("SELECT"));
        enter(modelAnswer());
        waitForSignalEnd();
        // The verdict shown here belongs to the question just left.
        ASSERT_EQ(state().questionPosition, position + 1);
        EXPECT_TRUE(verdict->isVisibleTo(exercise));
        EXPECT_EQ(verdict->text(),
                  QStringLiteral("\u2714 Question %1 was right").arg(position + 1));
        EXPECT_EQ(verdict->accessibleDescription(), verdict->text());
    }

    // The next statement has a verdict of its own.
    main()->typeStatements();
    program->session.setSpelling(false);
    // Rejected by the database, so it gets the grey verdict.
    enter(QStringLiteral("SELECT nothing FROM nowhere"));
    EXPECT_EQ(verdict->text(), ExerciseWindow::verdictText(CaptionFlash::Grey));
}

// In the test a refused answer is logged and the test moves on; the refusal, shown beside the
// next question, says which question it is about.
TEST_F(ExerciseWindowTest, ARefusalInTheTestSaysWhichQuestionItIsAbout) {
    // The test, where a refused statement is logged and the position still moves on.
    start(3);
    // Position 2, which the message calls question 3.
    ui::questionScrollBar(exercise)->setValue(2);
    // An INNER JOIN, which the message below names as the cause of the refusal.
    enter(QStringLiteral("SELECT * FROM %1 INNER JOIN %2 ON %1.%3=%2.%3")
              .arg(name(0), name(4), name(1)));
    // Moved on from position 2 to 3.
    EXPECT_EQ(state().questionPosition, 3);
    const QString message = ui::messageView(exercise)->toPlainText();
    EXPECT_TRUE(message.startsWith(QStringLiteral("About your answer to question 3: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("INNER"))) << message.toStdString();
}

// Each mode shows its own counters: own statements have no question, so no position.
TEST_F(ExerciseWindowTest, OwnStatementsShowNoQuestionCounter) {
    // Mode 2 shows a question counter.
    start(2);
    ui::questionScrollBar(exercise)->setValue(1);
    auto* position = ui::part<QLabel>(exercise, QStringLiteral("positionLabel"));
    // Position 1 is shown as question 2, out of this set's 14.
    EXPECT_EQ(position->text(), QStringLiteral("Question 2 of 14"));
    // Switching mode in the same window hides the label and empties it.
    main()->startProgram(Mode::OwnStatements, {});
    EXPECT_FALSE(position->isVisibleTo(exercise));
    EXPECT_EQ(position->text(), QString());
    EXPECT_EQ(ui::questionView(exercise)->toPlainText(), QString());
}

// In the test Enter logs the question's text and the tidied statement, then shows the next
// question.
TEST_F(ExerciseWindowTest, EnterInTheTestHandsTheAnswerToTheLogAndMovesOn) {
    start(3);
    // Spelling off, so the unknown table is logged as typed.
    program->session.setSpelling(false);
    const QString question = ui::questionView(exercise)->toPlainText();
    const int answered = bankIndex();
    // Lower-case keywords become upper case; the table name keeps its case.
    enter(QStringLiteral("select * from nowhere"));
    const QStringList log = logLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], question);
    EXPECT_EQ(log.last(), QStringLiteral("SELECT * FROM nowhere"));
    // The logged text is also what is saved as the answer.
    EXPECT_EQ(state().questions.savedSql[answered], log.last());
    EXPECT_EQ(state().questionPosition, 1);
    // The next question's text starts with its number, 2.
    EXPECT_TRUE(ui::questionView(exercise)->toPlainText().startsWith(QStringLiteral("2. ")));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString()) << "nothing was run";
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ExerciseWindowTest, CommaAndBlankReleaseTidyTheStatementWhileItIsTyped) {
    // Mode 0, in which each space or comma key released tidies the statement.
    start(0);
    ui::statementEdit(exercise)->clear();
    // keyClicks sends each character with its own release, so the text is tidied many times while
    // it is typed.
    QTest::keyClicks(ui::statementEdit(exercise),
                     QStringLiteral("select %1 , %2").arg(name(1), name(2)));
    // Each release rewrote the text and left the caret at its end, so typing went on there.
    EXPECT_EQ(text(), QStringLiteral("SELECT %1,%2").arg(name(1), name(2)));

    // type() sets the text with no key event, so no tidy happens here.
    type(QStringLiteral("SELECT a,b FROM t"));
    QTextCursor caret = ui::statementEdit(exercise)->textCursor();
    // Position 8 lies between "a" and its comma in "SELECT a,b FROM t".
    caret.setPosition(8);
    ui::statementEdit(exercise)->setTextCursor(caret);
    QTest::keyClick(ui::statementEdit(exercise), Qt::Key_Comma);
    EXPECT_EQ(text(), QStringLiteral("SELECT a,,b FROM t"));
    // The new comma lands at 8, and the caret is just after it at 9.
    EXPECT_EQ(ui::statementEdit(exercise)->textCursor().position(), 9);
}

// The question is read with the keyboard: Tab reaches its box and the box keeps the focus, then
// the scroll bar, whose arrows move one question.
TEST_F(ExerciseWindowTest, TheQuestionAndItsScrollBarAreReachedWithTab) {
    // Mode 2, with the main window shown and active, so focus and Tab behave as they would for a
    // user.
    start(2);
    main()->show();
    QApplication::setActiveWindow(main());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
    ui::statementEdit(exercise)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui::statementEdit(exercise)->hasFocus(); }, 10000));
    QWidget* question = ui::questionView(exercise);
    // At most ten Tabs from the statement box; the question box must come within them.
    for (int i = 0; i < 10 && !question->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(question->hasFocus());
    // A short wait: nothing may take the focus back once the events are processed.
    QTest::qWait(50);
    EXPECT_TRUE(question->hasFocus()) << "the question box keeps the focus";
    EXPECT_TRUE(ui::questionView(exercise)->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    // The next Tab leaves the question box for the scroll bar.
    QTest::keyClick(question, Qt::Key_Tab);
    QScrollBar* bar = ui::questionScrollBar(exercise);
    ASSERT_TRUE(bar->hasFocus());
    const int before = state().questionPosition;
    // Each arrow is one question; End goes to the last, counted from 0.
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(state().questionPosition, before + 1);
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(state().questionPosition, state().questions.questionCount - 1);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(state().questionPosition, state().questions.questionCount - 2);
}

TEST_F(ExerciseWindowTest, ScrollingAwayDiscardsAStatementThatWasNotRecorded) {
    // Mode 2: Enter records the statement; typing alone does not.
    start(2);
    enter(QStringLiteral("SELECT %1 FROM %2;").arg(name(14), name(12)));
    const QString recorded = text();
    ASSERT_EQ(state().questions.savedSql[bankIndex()], recorded);
    // Typed but not entered, so it is not saved.
    type(QStringLiteral("SELECT half"));

    ui::questionScrollBar(exercise)->setValue(1);
    EXPECT_EQ(state().questionPosition, 1);
    EXPECT_TRUE(ui::questionView(exercise)->toPlainText().startsWith(QStringLiteral("2. ")));
    // The next question has no saved statement.
    EXPECT_EQ(text(), QString());
    ui::questionScrollBar(exercise)->setValue(0);
    // The half-typed text was dropped, and the recorded one comes back.
    EXPECT_EQ(text(), recorded);
}

TEST_F(ExerciseWindowTest, CorrectAnswerOnTheLastQuestionWrapsToTheFirst) {
    // Mode 1 over the UPDATE category: four questions, at positions 0 to 3.
    start(1, QStringLiteral(";6"));  // the four UPDATE questions
    ASSERT_EQ(state().questions.questionCount, 4);
    // A saved statement on the first question shows that the wrap reloads it.
    state().questions.savedSql[state().questions.questionOrder[0]] = QStringLiteral("kept");
    ui::questionScrollBar(exercise)->setValue(3);
    // The UPDATE's box, answered with Ok.
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    enter(modelAnswer());
    // A right answer on position 3 goes to 0, not 4.
    EXPECT_EQ(state().questionPosition, 0);
    EXPECT_EQ(text(), QStringLiteral("kept"));
    EXPECT_EQ(signal(), kGreen);
}

// The message box speaks of the statement on screen: another question or another mode clears
// it, and an empty statement shows its message alone, without an empty box before it.
TEST_F(ExerciseWindowTest, TheMessageBoxSpeaksOnlyOfWhatIsOnScreen) {
    // Mode 0, spelling off.
    start(0);
    program->session.setSpelling(false);
    prompts = ScriptedPrompts();  // any box would fail the test
    // An empty statement gives a message without a box.
    enter(QString());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(ui::messageView(exercise)->toPlainText().startsWith(QStringLiteral("3129 ")))
        << ui::messageView(exercise)->toPlainText().toStdString();

    enter(QStringLiteral("SELECT nothing FROM nowhere"));
    ASSERT_FALSE(ui::messageView(exercise)->toPlainText().isEmpty());
    // Another mode empties the message box.
    main()->startProgram(Mode::PractiseQuestions, QStringLiteral(";1"));
    EXPECT_TRUE(ui::messageView(exercise)->toPlainText().isEmpty());

    // A note on what was typed belongs to its question.
    type(QStringLiteral("SELECT \u20ac"));
    ASSERT_FALSE(ui::messageView(exercise)->toPlainText().isEmpty());
    // Moving to another question takes the note away.
    ui::questionScrollBar(exercise)->setValue(1);
    EXPECT_TRUE(ui::messageView(exercise)->toPlainText().isEmpty());
}

// Testing oneself ends with how it went: after the last question, the right answers and the
// points, as a teacher's log gives them.
TEST_F(ExerciseWindowTest, TestingOneselfEndsWithASummary) {
    // Mode 2 with the clear choice, so each right answer moves on by itself.
    start(2);
    program->session.setSpelling(false);
    program->session.setAfterCorrect(AfterCorrect::Clear);
    // Forty Oks, more than the boxes this run can raise.
    prompts = ScriptedPrompts(std::deque<PromptAnswer>(40, PromptAnswer::Ok));
    const int count = state().questions.questionCount;
    for (int p = 0; p < count; ++p) {
        // Each round must start on the next position.
        ASSERT_EQ(state().questionPosition, p);
        // The first question answered wrongly, the others with their keys.
        enter(p == 0 ? QStringLiteral("SELECT nothing FROM nowhere") : modelAnswer());
        // A wrong answer stays on its question, so the test moves on by hand.
        if (p == 0) ui::questionScrollBar(exercise)->setValue(1);
    }
    const SelfTestSummary summary = program->session.selfTestSummary();
    EXPECT_EQ(summary.right, count - 1);
    std::vector<QString> notes;
    for (const PromptRequest& box : prompts.shown)
        if (box.title == QStringLiteral("Test yourself")) notes.push_back(box.text);
    // One summary, after the last question.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("You have been through all %1 questions: %2 "
                                                   "right, %3 of %4 points.")
                                        .arg(count)
                                        .arg(count - 1)
                                        .arg(summary.scored)
                                        .arg(summary.possible)))
        << notes[0].toStdString();
}

TEST_F(ExerciseWindowTest, StatementWithoutEndIsStoppedAtTheTimeLimit) {
    start(0);
    // One second, so the endless statement stops quickly.
    program->settings.queryTimeLimitSeconds = 1;
    program->session.setSpelling(false);
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    // A recursive count without end, which only the time limit stops.
    enter(
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
                       "SELECT MAX(x) FROM c;"));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
    // Exactly one box was raised in this run.
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(ui::statementEdit(exercise)->isEnabled());
    // No statement watch is left running once the limit has stopped it.
    EXPECT_EQ(StatementWatch::running(), nullptr);

    // In the question modes it counts as wrong, and the reason stands in the message box.
    program->mainWindow()->startProgram(Mode::TestYourself, {});
    program->session.setSpelling(false);
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    enter(
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) "
                       "SELECT MAX(x) FROM c;"));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
              QStringLiteral("9 The statement was stopped after 1 second (time limit)."));
    // A stopped statement counts as wrong.
    EXPECT_EQ(signal(), kGrey);
    EXPECT_EQ(state().questions.savedSql[bankIndex()], text());
}

TEST_F(ExerciseWindowTest, StopButtonStopsARunningSelectAndHoldsOtherInputBack) {
    start(0);
    // A 60 second limit, so only the stop button can end the statement within the test.
    program->settings.queryTimeLimitSeconds = 60;
    program->session.setSpelling(false);
    main()->show();
    bool sawBusy = false, statementBoxOff = false, menusOff = false, typingHeld = false;
    // A timer of the test's own, so it cannot outlive the test's variables.
    QTimer press;
    press.setSingleShot(true);
    press.start(300);
    QObject::connect(&press, &QTimer::timeout, [&] {
        StatementWatch* watch = StatementWatch::running();
        // Without a watch or stop button the flags stay false, and the checks below fail.
        if (!watch || !watch->stopButton()) return;
        sawBusy = watch->busyShown() && watch->busyBar()->isVisible();
        statementBoxOff = !ui::statementEdit(exercise)->isEnabled();
        menusOff = !main()->menuBar()->isEnabled();
        const QString before = ui::messageView(exercise)->toPlainText();
        // Typing into the message box while the statement runs must change nothing.
        QTest::keyClicks(ui::messageView(exercise), QStringLiteral("typed"));
        typingHeld = ui::messageView(exercise)->toPlainText() == before;
        // The click that ends the statement, so that enter() below returns.
        QTest::mouseClick(watch->stopButton(), Qt::LeftButton);
    });
    // Seventeen persons to the seventh power times eight areas: minutes of work.
    const QString endless = QStringLiteral("SELECT MAX(%1) FROM %2,%2,%2,%2,%2,%2,%2,%3;")
                                .arg(name(15), name(6), name(12));
    enter(endless);
    // Each flag was set inside the timer while the statement ran.
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(statementBoxOff);
    EXPECT_TRUE(menusOff);
    EXPECT_TRUE(typingHeld);
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
              QStringLiteral("9 The statement was stopped by the user."));
    // Everything is enabled again after the stop.
    EXPECT_TRUE(ui::statementEdit(exercise)->isEnabled());
    EXPECT_TRUE(main()->menuBar()->isEnabled());
    EXPECT_FALSE(results()->statementWatch().busyBar()->isVisible());
    // A stopped SELECT leaves the statement window in front.
    EXPECT_EQ(program->mainWindow()->frontWindow(), exercise);
}

TEST_F(ExerciseWindowTest, CrossJoinShowsItsFirstRowsAndAnUnfinishedResultBlocksNoChange) {
    start(0);
    // Four tables joined without a condition.
    enter(QStringLiteral("SELECT * FROM %1,%2,%3,%4;").arg(name(0), name(3), name(6), name(12)));
    ASSERT_EQ(ui::messageView(exercise)->toPlainText(), QString());
    EXPECT_EQ(program->mainWindow()->frontWindow(), results());
    QSqlQueryModel* model = ui::model(results());
    // The model has fetched only its first rows and can fetch more.
    EXPECT_TRUE(model->canFetchMore());
    EXPECT_GT(model->rowCount(), 0);
    EXPECT_LT(model->rowCount(), 1000) << "of 11 * 36 * 17 * 8 = 53856 rows";

    main()->typeStatements();
    // One Ok for each of the two changes below.
    prompts = ScriptedPrompts({PromptAnswer::Ok, PromptAnswer::Ok});
    // Both changes go through while the cross join's model is still unfinished.
    enter(QStringLiteral("INSERT INTO %1 (%2) VALUES ('Acme');").arg(name(0), name(2)));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString());
    enter(QStringLiteral("DELETE FROM %1 WHERE %2=1;").arg(name(0), name(1)));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString());
    EXPECT_EQ(prompts.shown.size(), 2u);

    enter(QStringLiteral("SELECT %1 FROM %2;").arg(name(2), name(0)));
    // 11 rows: eleven plus the one inserted, less the one deleted.
    EXPECT_EQ(model->rowCount(), 11);
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->data(model->index(row, 0)).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Acme")));
}

// The statement box tidies after each blank and comma while the student types on; every key
// lands after the character it followed, at the end of the text or in its middle.
TEST_F(ExerciseWindowTest, TypedKeysLandWhereTheyWereTypedWhileTheBoxTidies) {
    // Mode 0, tidied as the keys are typed.
    start(0);
    // The caret sits between before and after; typed goes in at the caret.
    struct Case {
        QString before;  // already in the box before the caret
        QString typed;   // typed key by key
        QString after;   // already in the box after the caret
    };
    // Plain text, long function calls and inserts in the middle of the text.
    const std::vector<Case> cases = {
        {"", "SELECT COUNT(*) FROM tblWages", ""},
        {"", "SELECT hex(zeroblob(10000)),'0' FROM tblWages", ""},
        {"SELECT ", "COUNT(*) ", "FROM tblWages"},
        {"SELECT ", "hex(zeroblob(10000)),'0' ", "FROM tblWages"},
        {"SELECT a,", "MAX(b),c,", "d FROM t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.before + "|" + c.typed + "|" + c.after).toStdString());
        // setPlainText tidies nothing; only the keys typed do.
        ui::statementEdit(exercise)->setPlainText(c.before + c.after);
        QTextCursor cursor = ui::statementEdit(exercise)->textCursor();
        cursor.setPosition(c.before.size());
        ui::statementEdit(exercise)->setTextCursor(cursor);
        QTest::keyClicks(ui::statementEdit(exercise), c.typed);
        // Enter tidies once more before it runs the statement.
        exercise->tidyStatement();
        const auto tidied = [&](const QString& s) {
            // The tidy rule applied to the whole text at once, in the drawn names.
            return bsql::normaliseStatement(s, 0, state().displayNames, true).text;
        };
        // Tidying key by key ends where one tidy of the whole would.
        EXPECT_EQ(text(), tidied(c.before + c.typed + c.after));
        // The caret stays just before the tidied rest, so the tail that was after it is untouched.
        EXPECT_EQ(text().mid(ui::statementEdit(exercise)->textCursor().position()),
                  tidied(c.after));
    }
}

TEST_F(ExerciseWindowTest, ASelectionKeepsTheSameCharactersThroughATidy) {
    start(0);
    ui::statementEdit(exercise)->setPlainText(QStringLiteral("SELECT hex(x),y FROM t"));
    QTextCursor cursor = ui::statementEdit(exercise)->textCursor();
    // 11 to 15 covers "x),y".
    cursor.setPosition(11);  // "x),y"
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    ui::statementEdit(exercise)->setTextCursor(cursor);
    // A space release tidies without a space being typed.
    QTest::keyRelease(ui::statementEdit(exercise), Qt::Key_Space);
    // The tidy adds a blank after "hex", moving the text after it one place right.
    EXPECT_EQ(text(), QStringLiteral("SELECT hex (x),y FROM t"));
    // The selection moves with its characters.
    EXPECT_EQ(ui::statementEdit(exercise)->textCursor().selectedText(), QStringLiteral("x),y"));
    // It was 15, and one blank before it makes 16.
    EXPECT_EQ(ui::statementEdit(exercise)->textCursor().position(), 16) << "the caret at its end";
}

// COUNT of all rows, of a field and under a condition: each result is one column headed "Field0".
TEST_F(ExerciseWindowTest, CountOfAllRowsAndOfAFieldRunHeadedField0) {
    start(0);
    for (const QString& statement :
         {QStringLiteral("SELECT COUNT(*) FROM %1").arg(name(0)),
          QStringLiteral("SELECT COUNT(%1) FROM %2").arg(name(1), name(0)),
          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2>5").arg(name(0), name(1))}) {
        SCOPED_TRACE(statement.toStdString());
        // Brings the statement window back, since each SELECT puts the results in front.
        main()->typeStatements();
        ui::statementEdit(exercise)->clear();
        // Typed key by key, so the tidy runs as it would for a user.
        QTest::keyClicks(ui::statementEdit(exercise), statement);
        QTest::keyClick(ui::statementEdit(exercise), Qt::Key_Return);
        EXPECT_EQ(ui::messageView(exercise)->toPlainText(), QString());
        // The statement stays as typed.
        EXPECT_EQ(text(), statement);
        EXPECT_EQ(program->mainWindow()->frontWindow(), results());
        QSqlQueryModel* model = ui::model(results());
        ASSERT_EQ(model->columnCount(), 1);
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Field0"));
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_GT(model->data(model->index(0, 0)).toInt(), 0);
    }
    // Eleven companies, six of them after the fifth.
    EXPECT_EQ(ui::model(results())->data(ui::model(results())->index(0, 0)).toInt(), 6);
}

TEST_F(ExerciseWindowTest, AClickInTheQuestionScrollBarsTrackMovesOneQuestion) {
    // Mode 2, starting on position 0.
    start(2);
    ASSERT_EQ(state().questionPosition, 0);
    // A page step on the track is one question, just as an arrow is.
    ui::questionScrollBar(exercise)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(state().questionPosition, 1);
    ui::questionScrollBar(exercise)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(state().questionPosition, 2);
    ui::questionScrollBar(exercise)->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(state().questionPosition, 1);
}

TEST_F(ExerciseWindowTest, TheMessageBoxShowsARefusalWhole) {
    start(0);
    // Mode 0 with spelling off, so each statement reaches the check that refuses it.
    program->session.setSpelling(false);
    main()->show();
    // A little above the smallest size the box has about three lines, and a refusal needs more;
    // the question and statement boxes give it their room above their two lines.
    main()->resize(main()->minimumSizeHint() + QSize(0, 60));
    QCoreApplication::processEvents();
    // The message box's size with no message, kept to compare with.
    const QRect design = ui::messageView(exercise)->geometry();
    for (const QString& refused :
         {QStringLiteral("ATTACH 'x.db' AS y"), QStringLiteral("VACUUM INTO 'copy.db'"),
          QStringLiteral("PRAGMA journal_mode=DELETE")}) {
        SCOPED_TRACE(refused.toStdString());
        // One Ok for any box these statements raise.
        prompts = ScriptedPrompts({PromptAnswer::Ok});
        main()->typeStatements();
        enter(refused);
        const QString message = ui::messageView(exercise)->toPlainText();
        // Each refusal is a message with "not allowed".
        ASSERT_TRUE(message.contains(QStringLiteral("not allowed"))) << message.toStdString();
        QCoreApplication::processEvents();
        // A scroll maximum of 0 means every line is in sight.
        EXPECT_EQ(ui::messageView(exercise)->verticalScrollBar()->maximum(), 0)
            << "every line in sight";
        // The box grew to take the refusal.
        EXPECT_GT(ui::messageView(exercise)->height(), design.height());
        // The grown box does not cover the version label.
        EXPECT_FALSE(ui::messageView(exercise)->geometry().intersects(
            ui::versionLabel(exercise)->geometry()));
    }
    // An empty message box gives the box its own size back.
    ui::messageView(exercise)->clear();
    QCoreApplication::processEvents();
    // With the message emptied, the box gets back exactly its former geometry.
    EXPECT_EQ(ui::messageView(exercise)->geometry(), design);
}

TEST_F(ExerciseWindowTest, ASmallMainWindowNeverLaysTheControlsOverOneAnother) {
    start(2);
    main()->show();
    // 300 by 200, below what the exercise window needs.
    main()->resize(300, 200);
    QCoreApplication::processEvents();
    // The exercise window keeps its minimum size instead of shrinking with the main window.
    EXPECT_GE(exercise->width(), exercise->minimumWidth());
    EXPECT_GE(exercise->height(), exercise->minimumHeight());
    EXPECT_FALSE(
        ui::versionLabel(exercise)->geometry().intersects(ui::messageView(exercise)->geometry()));
    // The version label stays inside the window.
    EXPECT_TRUE(exercise->rect().contains(ui::versionLabel(exercise)->geometry()));
    main()->showResults();
    main()->resize(300, 200);
    QCoreApplication::processEvents();
    // The same holds for the results window: the back button does not cover the grid.
    EXPECT_FALSE(ui::backButton(results())->geometry().intersects(ui::grid(results())->geometry()));
    EXPECT_TRUE(results()->rect().contains(ui::rowCountLabel(results())->geometry()));
}

// A larger window gives its room to the question, statement and message boxes; the diagram
// keeps its drawn size and the version label stays in the corner.
TEST_F(ExerciseWindowTest, TheBoxesGrowWithTheWindowAndTheDiagramKeepsItsSize) {
    // Mode 0, with the window resized directly.
    start(0);
    exercise->resize(800, 600);
    QCoreApplication::processEvents();
    const QRect sql = ui::statementEdit(exercise)->geometry();
    const QSize diagram = ui::schemaDiagram(exercise)->size();
    exercise->resize(1000, 700);
    QCoreApplication::processEvents();
    // The label's corner is the window's last pixel: 1000 wide gives right 999, and 700 high gives
    // bottom 699.
    EXPECT_EQ(ui::versionLabel(exercise)->geometry().right(), 999 - 0);
    EXPECT_EQ(ui::versionLabel(exercise)->geometry().bottom(), 699);
    EXPECT_GT(ui::statementEdit(exercise)->width(), sql.width());
    EXPECT_GT(ui::statementEdit(exercise)->height(), sql.height());
    EXPECT_GT(ui::messageView(exercise)->width(), sql.width());
    // The diagram does not take any of the extra room.
    EXPECT_EQ(ui::schemaDiagram(exercise)->size(), diagram);
    // The boxes follow one another without overlapping.
    EXPECT_LT(ui::questionView(exercise)->geometry().bottom(),
              ui::statementEdit(exercise)->geometry().top());
    EXPECT_LT(ui::statementEdit(exercise)->geometry().bottom(),
              ui::messageView(exercise)->geometry().top());
}

// A wrong SELECT that returns the key's rows: the second opinion stands on its own line below
// the numbered message; one that returns other rows gets the numbered message alone.
TEST_F(ExerciseWindowTest, TheSecondOpinionFollowsTheNumberedMessage) {
    // Mode 2.
    start(2);
    // Puts question 17 first in the order.
    state().questions.questionOrder[0] = 17;  // the tax area called London
    // Scrolling away and back shows the question now at position 0.
    ui::questionScrollBar(exercise)->setValue(1);
    ui::questionScrollBar(exercise)->setValue(0);
    ASSERT_EQ(bankIndex(), 17);
    // LIKE with no wildcard returns the key's rows but is judged wrong.
    enter(QStringLiteral("SELECT * FROM %1 WHERE %2 LIKE 'London'").arg(name(12), name(14)));
    EXPECT_EQ(signal(), kGrey);
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
              QStringLiteral("6. Not correct condition!\n") + sameRowsNote());
    waitForSignalEnd();
    // Other rows: the numbered message alone.
    enter(QStringLiteral("SELECT * FROM %1 WHERE %2 LIKE 'Paris'").arg(name(12), name(14)));
    EXPECT_EQ(ui::messageView(exercise)->toPlainText(),
              QStringLiteral("6. Not correct condition!"));
}

}  // namespace
}  // namespace bsql
