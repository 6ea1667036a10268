/*
 * Tests the examination replay, in which the exercise window presses Enter by itself on each
 * stored statement at every tick of its replay timer. Each test puts answers into savedSql, starts
 * the log afresh from its vocabulary lines and marks the teacher as logged in. It then sets the
 * position before the first question, calls nextQuestion, starts the replay timer and waits until
 * it stops. loggedEntries then reads the verdicts and SUM lines back from the answer log. The
 * second test runs a separate program with real message boxes; the other two use the fixture's
 * scripted prompts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <deque>
#include <vector>

#include "answerlog/answer_log.h"
#include "exercise_window_fixture.h"
#include "program/desktop_program.h"
#include "program/qt_prompts.h"
#include "questions/model_answers.h"
#include "startup/startup.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

// The verdicts of an examination's log, in order, and its sum lines.
struct LoggedEntries {
    // One entry per numbered answer line, in log order; true where the line carries no "- - - - >
    // " marker.
    std::vector<bool> verdicts;
    // Every line starting with "SUM: ", in order, so a test can check that exactly one was
    // written.
    QStringList sumLines;
};

// Lines that match neither form, such as the vocabulary or the question text, are skipped.
LoggedEntries loggedEntries(const QStringList& lines) {
    // An answer line is an optional marker, a number with a dot, any text, and digits followed by
    // digits in brackets at the end. For example, "2. SELECT x 3(3)" gives true and "- - - - > 2.
    // SELECT x 0(3)" gives false. Static, so it is compiled once for every call.
    static const QRegularExpression entry(
        QStringLiteral("^(- - - - > )?\\d+\\. .* \\d+\\(\\d+\\)$"));
    LoggedEntries found;
    for (const QString& line : lines) {
        // Group 1 holds the marker, so an empty capture is a verdict of right.
        if (const auto m = entry.match(line); m.hasMatch())
            found.verdicts.push_back(m.captured(1).isEmpty());
        else if (line.startsWith(QStringLiteral("SUM: ")))
            found.sumLines << line;
    }
    return found;
}

// The exercise window pressing Enter on each stored statement of an examination.
class ExaminationReplayTest : public testing::ExerciseWindowTest {};

TEST_F(ExaminationReplayTest, ExaminationLogsEachVerdictMovesOnAndStops) {
    // Mode 2, with the fixture's scripted prompts.
    start(2);
    // As a replay of saved answers: every third statement is nonsense the normaliser rejects.
    const QuestionSet& set = state().questions;
    // Built from the question records as the answers are stored, so the SUM line and the session
    // totals can be checked without fixed numbers.
    int expectedPossible = 0, expectedScored = 0;
    for (int p = 0; p < set.questionCount; ++p) {
        const int s = set.questionOrder[p];
        // Field 1 of the question's record counts as its points, and every question adds to the
        // possible total whether answered right or not.
        const int points = recordFields(set.questionBank[s]).value(1).toInt();
        expectedPossible += points;
        // Positions 0, 3, 6 and so on get the nonsense; with seven questions that is three wrong
        // and four right, and only the right ones add to expectedScored.
        if (p % 3 == 0) {
            state().questions.savedSql[s] = QStringLiteral("SELEKT gibberish");
        } else {
            // The model answer, written in this session's drawn names, so it should be judged
            // right.
            state().questions.savedSql[s] = renderModelAnswer(s, state().displayNames);
            expectedScored += points;
        }
    }
    // One Ok per question answers any box the replay raises.
    prompts = ScriptedPrompts(std::deque<PromptAnswer>(set.questionCount, PromptAnswer::Ok));
    // Starts the log with only the vocabulary lines, so every answer line parsed later comes from
    // this replay.
    program->answerLog.rewrite(answerlog::vocabularyLines(state().displayNames), nullptr);
    state().teacherLoggedIn = true;
    // Set before the first question, so that nextQuestion starts the replay at the first one.
    state().questionPosition = -1;
    exercise->nextQuestion();
    // A 1 ms tick keeps the replay quick; the test takes the timer going inactive as the end of
    // the examination.
    ui::replayTimer(exercise)->setInterval(1);
    ui::replayTimer(exercise)->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui::replayTimer(exercise)->isActive(); }, 20000));

    const LoggedEntries logged = loggedEntries(logLines());
    const std::vector<bool>& entries = logged.verdicts;
    // A hard stop, because the loop below indexes entries by position.
    ASSERT_EQ(int(entries.size()), set.questionCount);
    EXPECT_EQ(
        logged.sumLines,
        QStringList{QStringLiteral("SUM: %1 of %2").arg(expectedScored).arg(expectedPossible)});
    EXPECT_TRUE(state().testFinished);
    EXPECT_EQ(state().pointsPossible, expectedPossible);
    EXPECT_EQ(state().pointsScored, expectedScored);
    for (int p = 0; p < set.questionCount; ++p) {
        SCOPED_TRACE(p);
        // Right exactly where the model answer was stored, matching the p % 3 rule above.
        EXPECT_EQ(entries[p], p % 3 != 0);
    }
}

TEST_F(ExaminationReplayTest, ExaminationClosesTheBoxOfAnExecutedStatementAsEnterWould) {
    // Real prompts, so any box is a true modal widget rather than a scripted answer.
    QtPrompts screen;
    // Its own program on the fixture's directory, random source and settings, so the real boxes
    // belong to it.
    DesktopProgram examining(programFiles(dir.path()), screen, random, settings);
    examining.mainWindow()->startProgram(
        Mode::PractiseQuestions,
        QStringLiteral(";6"));  // four UPDATE questions, each with a box
    // The window and state of this program, not of the fixture's.
    ExerciseWindow* window = examining.mainWindow()->exerciseWindow();
    SessionState& s = examining.session.stateForTests();
    for (int p = 0; p < s.questions.questionCount; ++p) {
        const int answered = s.questions.questionOrder[p];
        s.questions.savedSql[answered] = renderModelAnswer(answered, s.displayNames);
    }
    examining.answerLog.rewrite(answerlog::vocabularyLines(s.displayNames), nullptr);
    // Should a box stay open, the watchdog ends it rather than the test waiting for ever.
    int rescued = 0;
    // Every 5 seconds it closes whatever modal widget is active and counts it; rescued must stay
    // 0.
    QTimer watchdog;
    watchdog.start(5000);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++rescued;
            modal->close();
        }
    });
    s.teacherLoggedIn = true;
    s.questionPosition = -1;
    window->nextQuestion();
    // 5 ms ticks leave the event loop time to run between statements.
    ui::replayTimer(window)->setInterval(5);
    ui::replayTimer(window)->start();
    // A 30 second ceiling, longer than the watchdog's period, so a box left open is closed before
    // the wait gives up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui::replayTimer(window)->isActive(); }, 30000));
    EXPECT_EQ(rescued, 0);
    const LoggedEntries logged = loggedEntries(logLines());
    // All four UPDATE answers judged right.
    EXPECT_EQ(logged.verdicts, std::vector<bool>(4, true));
    EXPECT_TRUE(s.testFinished);
}

// The replay answers the box of each executed statement itself, so none reaches the person;
// the person's own Enter afterwards shows the box again.
TEST_F(ExaminationReplayTest, TheReplayAnswersTheBoxOfAnExecutedStatementItself) {
    // Mode 1 over the UPDATE category, each of whose statements would raise a box when run.
    start(1, QStringLiteral(";6"));  // four UPDATE questions, each with a box
    SessionState& s = state();
    for (int p = 0; p < s.questions.questionCount; ++p) {
        const int answered = s.questions.questionOrder[p];
        s.questions.savedSql[answered] = renderModelAnswer(answered, s.displayNames);
    }
    program->answerLog.rewrite(answerlog::vocabularyLines(s.displayNames), nullptr);
    prompts = ScriptedPrompts();  // any box would fail the test
    s.teacherLoggedIn = true;
    s.questionPosition = -1;
    exercise->nextQuestion();
    ui::replayTimer(exercise)->setInterval(1);
    ui::replayTimer(exercise)->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui::replayTimer(exercise)->isActive(); }, 30000));
    // Nothing reached the scripted prompts, so the replay dealt with every box itself.
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(loggedEntries(logLines()).verdicts, std::vector<bool>(4, true));
    EXPECT_TRUE(s.testFinished);

    // Mode 0: the person's own statement outside the replay.
    start(0);
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    enter(QStringLiteral("UPDATE %1 SET %2=33 WHERE %3=1;").arg(name(12), name(15), name(13)));
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The box shows the statement as executed, the same text as the executed-statement view.
    EXPECT_EQ(prompts.shown[0].text, ui::executedStatementView(exercise)->toPlainText());
}

}  // namespace
}  // namespace bsql
