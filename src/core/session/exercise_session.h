#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "answerlog/answer_log.h"
#include "checking/checker.h"
#include "checking/normaliser.h"
#include "common/prompts.h"
#include "common/random.h"
#include "schema/vocabulary.h"
#include "session/answer_log_writer.h"
#include "session/question_flow.h"
#include "session/session_state.h"
#include "session/statement_runner.h"

namespace bsql {

// What the question box and the scroll bar show for the current position.
struct QuestionShown {
    int position = -1;  // from 0
    int count = 0;      // positions in the set
    QString text;       // "n. question text"
    QString statement;  // the statement kept for the question
};

// What one Enter (or a table quick view) did, for the window to show. The steps happen in the
// order of the fields: the statement box, the message and executed-statement boxes, the results,
// the move to another question, the signal.
struct EnterOutcome {
    QString statement;  // the statement box: tidied, its brackets closed up, or cleared
    int caret = 0;
    int anchor = 0;
    QString message;               // the message box
    bool executedShown = false;    // the statement reached the router, so executed is meant
    QString executed;              // in the schema's names, as run and checked
    bool rejected = false;         // the normaliser's message kept it from running
    bool ran = false;              // it ran without error
    std::optional<DbError> error;  // the database refused it or it was stopped
    Verdict verdict = Verdict::Wrong;
    bool checked = false;  // it was checked against the question's key
    bool showResults = false;
    bool questionMoved = false;  // another question is current: show it
    Signal signal = Signal::None;
    bool startSignalTimer = false;     // the timer that ends the signal (and a quick view's mark)
    bool examinationFinished = false;  // the sum line is written: show the log
};

// One run of the program as the student and the teacher drive it: the mode, the drawn names,
// the questions and where the student is, the statements given, the points and the answer log.
// Every rule of a statement's way lives here (tidy, route and translate, run, the action after
// the run, check, record, log), and the desktop windows, the command line and the grader all go
// through it, so they cannot drift apart.
class ExerciseSession {
public:
    ExerciseSession(RandomSource& random, AnswerLogWriter& log, Prompts& prompts);

    const SessionState& state() const { return state_; }
    // The state to change directly, for tests that set up a situation no user could reach
    // quickly (every answer of a set given at once, say).
    SessionState& stateForTests() { return state_; }

    // Where statements run; the session does not own it.
    void setRunner(StatementRunner* runner) { runner_ = runner; }
    // Today's date, for the test code.
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    // Starts an exercise set: new names, the bank, the questions of the mode in their order,
    // and in the test a new answer log with the code. The categories matter only when
    // practising chosen questions. Returns the diagram's captions for the new names.
    std::vector<DiagramCaption> start(Mode mode, const QString& categories);

    // The options of the menus.
    void setSpelling(bool on);
    // A new choice also ends the mark of a quick view still showing.
    void setAfterCorrect(AfterCorrect action);
    // Shuffles the questions (in the test, with a new code in the log) or puts them back in
    // the bank's order.
    void orderRandomly();
    void orderInSequence();

    // The current question; an invalid position shows nothing (position -1).
    QuestionShown currentQuestion();
    // Moves on to the next question, as a recorded answer does.
    EnterOutcome nextQuestion();
    // Moves to a position chosen with the scroll bar; what was typed there is not kept.
    void moveToQuestion(int position);

    // Tidies the typed text (on the blank and comma keys).
    NormaliseResult tidy(const QString& text, int caret, int anchor) const;
    // Enter in the statement box.
    EnterOutcome enter(const QString& text, int caret, int anchor);
    // A click on a table's name: shows the whole table as a correct statement would, without
    // checking it; the window puts back what the statement box held.
    EnterOutcome quickView(const QString& tableName);
    // The signal timer's tick.
    void endSignal();

    // The test and the teacher.
    void setTeacherLoggedIn(bool in) { state_.teacherLoggedIn = in; }
    // "Log out": the teacher is gone and the program is back in the test.
    void logOut();
    // The replay of an answer file marks in the mode of testing oneself.
    void examineAnswers() { state_.programMode = Mode::TestYourself; }
    // Reads a saved answer file into the set: the names, the code, the order and the
    // statements; the log becomes the file's text. Returns the captions of its names.
    std::vector<DiagramCaption> loadAnswerFile(const answerlog::AnswerFile& file);
    // Sets the session up to mark answer files as the teacher's replay does: logged in, in the
    // mode of testing oneself, a set of a test's length. Each file is then loaded and examined.
    void beginMarking();
    // Sets the session up to check statements against one question of the bank (slot) with
    // the given drawn names, in a question mode.
    void beginCheck(const NameList& names, Mode mode, int slot);
    // The text a test's answers are saved as.
    QString answerFileText() const;
    // Starts replaying the set's statements: the first question, a new log with the names and
    // the code, no points yet. Views of earlier runs are forgotten.
    void startExamination();
    // One step of the replay: Enter on the current question's statement.
    EnterOutcome stepExamination();

private:
    void showQuestionFields();
    void nextQuestion(EnterOutcome& outcome);
    void recordAnswer(bool correct, EnterOutcome& outcome);
    void runStatement(EnterOutcome& outcome);
    void runFailed(const StatementRunner::Result& result, EnterOutcome& outcome);
    void writeTestCode();
    void appendToLog(const QString& text);
    void rewriteLog(const QString& content);
    void keepStatement(const QString& statement);

    SessionState state_;
    RandomSource& random_;
    AnswerLogWriter& log_;
    Prompts& prompts_;
    StatementRunner* runner_ = nullptr;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
};

// One statement entered against one question of the bank (slot) in a question mode, as Enter
// does, on database. Views it makes are added to displayNames. For the command line's check,
// the benchmarks and the fuzz targets.
EnterOutcome checkStatement(const QString& statement, int slot, Mode mode, bool spelling,
                            NameList& displayNames, WorkingDatabase& database);

}  // namespace bsql
