#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "answerlog/answer_log.h"
#include "brenvals_core_export.h"
#include "checking/checker.h"
#include "checking/normaliser.h"
#include "common/prompts.h"
#include "common/random.h"
#include "schema/vocabulary.h"
#include "session/answer_log_writer.h"
#include "session/question_flow.h"
#include "session/session_state.h"
#include "session/statement_runner.h"
#include "session/typed_statement.h"
#include "session/wrong_answer_example.h"

namespace bsql {

// What the question box and the scroll bar show for the current position.
struct BRENVALS_CORE_EXPORT QuestionShown {
    int position = -1;  // from 0
    int count = 0;      // positions in the set
    QString text;       // "n. question text"
    QString statement;  // the statement kept for the question
};

// How testing oneself went, as the results log gives it to a teacher.
struct BRENVALS_CORE_EXPORT SelfTestSummary {
    int right = 0;      // questions whose last checked answer was right
    int questions = 0;  // questions in the set
    int scored = 0;     // the points of the right ones
    int possible = 0;   // the points of all of them

    bool operator==(const SelfTestSummary&) const = default;
};

// What one Enter (or a table quick view) did, for the window to show. The steps happen in the
// order of the fields: the statement box, the message and executed-statement boxes, the results,
// the move to another question, the signal.
struct BRENVALS_CORE_EXPORT EnterOutcome {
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
    // The position of the question the statement was entered on (-1 before the first), which
    // the verdict and the message speak of also when another question is current now.
    int answeredPosition = -1;
    // The verdict recorded for that question, right or not, for a student to see until the
    // next statement or question; nothing outside the question modes and during an
    // examination.
    std::optional<bool> recordedRight;
    CaptionFlash flash = CaptionFlash::None;
    bool startSignalTimer = false;     // the timer that ends the signal (and a quick view's mark)
    bool examinationFinished = false;  // the sum line is written: show the log
    // The test's answer was not saved (the message says why): the student stays on the
    // question, and Enter tries again.
    bool notSaved = false;
    // The test went past its last question to the first, for the first time: say how to hand
    // in. The answers can still be changed.
    bool lastQuestionPassed = false;
    // Testing oneself went past the last question: how it went.
    std::optional<SelfTestSummary> summary;
    // In the question modes, for a SELECT judged wrong that ran: whether it returns the rows
    // of the question's key (run out of sight under the same limits). Nothing when the key was
    // not compared: another verdict or mode, no SELECT on either side, or a run stopped.
    std::optional<bool> sameRowsAsKey;
    // The line the message box adds below the message when the rows are the key's.
    QString secondOpinion;
    // When the rows are not the key's: the two statements, for whoever wants an example of rows
    // on which they differ (findWrongAnswerExample). Nothing is computed for it here.
    std::optional<ExampleQuestion> exampleQuestion;
};

// What starting a set did.
struct BRENVALS_CORE_EXPORT StartOutcome {
    // False when no set was started: the test runs in another copy of the program, or an old
    // answer log could not be kept. The student has been told; the state is as it was, and the
    // window goes back to the mode dialog.
    bool started = true;
    bool continued = false;  // a test that was not handed in is taken up again
    QString keptAs;          // where the old answer log went before a new test replaced it
    std::vector<DiagramCaption> captions;
};

// What "End test" did.
enum class HandIn {
    Saved,        // saved and handed in; the student has been told where
    NotReplaced,  // a file of that name is there and the student chose not to replace it
    Failed,       // the file could not be written; why says why
};

// One run of the program as the student and the teacher drive it: the mode, the drawn names,
// the questions and where the student is, the statements given, the points and the answer log.
// Every rule of a statement's way lives here (tidy, route and translate, run, the action after
// the run, check, record, log), and the desktop windows, the command line and the grader all go
// through it, so they cannot drift apart.
class BRENVALS_CORE_EXPORT ExerciseSession {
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
    // The school's own questions (the records of a sound question file) and how many of them a
    // test draws, as the machine's settings give them at start.
    void setSchoolQuestions(const QStringList& records, int inTest) {
        state_.schoolQuestions = records;
        state_.schoolQuestionsInTest = inTest;
    }

    // Starts an exercise set: new names, the bank, the questions of the mode in their order,
    // and in the test a new answer log with the code. The categories matter only when
    // practising chosen questions. The test is held against other copies of the program while
    // it runs; when the answer log holds a test that was not handed in, the student is asked
    // whether to continue it (its names, code and answers) or to start a new one, and the old
    // log is then kept beside the new one.
    StartOutcome start(Mode mode, const QString& categories);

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
    // "Question n of 14"; empty when no question is shown, and always when practising one's
    // own statements, which have no questions.
    QString questionCounterText() const;
    // How many questions of the set hold an answer.
    int answeredCount() const;
    // How testing oneself stands: the right answers and their points.
    SelfTestSummary selfTestSummary() const;
    // Moves on to the next question, as a recorded answer does.
    EnterOutcome nextQuestion();
    // Moves to a position chosen with the scroll bar; what was typed there is not kept.
    void moveToQuestion(int position);

    // Tidies the typed text (on the blank and comma keys). A line break the student typed to
    // start a new line stays where it was when a blank is there after the tidy; the normaliser
    // itself reads it as a blank.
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
    // "Examine answers" once the teacher has logged in: reads the chosen file (an empty path:
    // none was chosen, and the set's own statements are replayed), has the teacher confirm the
    // test's date and starts the replay in the mode of testing oneself. A file that cannot be
    // used, or a date not confirmed, is reported and changes nothing: no mode, set or log.
    // Returns the captions of the names marked with, or nothing.
    std::optional<std::vector<DiagramCaption>> examineAnswerFile(const QString& path);
    // Before either rewrites the answer log, a test in it that was not handed in is said to the
    // teacher, who chooses to keep it aside (as a new test keeps an old log) or to stop; a
    // handed-in log is kept aside without asking. Stopping changes nothing.
    // "Resume Test" once the teacher has logged in: reads the file as examineAnswerFile does,
    // and on success the test goes on with its names and answers and the teacher is logged out.
    std::optional<std::vector<DiagramCaption>> resumeTest(const QString& path);
    // The teacher is done with an examination (its log closed, or "Log out"): the teacher is
    // logged out, and the examined set does not stay on screen as if it were the test: the test
    // kept aside for the examination is taken up again where the student was (its log back in
    // place of the examination's), or else a new test starts. Nothing when no examination was
    // shown; then only the teacher is logged out.
    std::optional<StartOutcome> leaveExamination();
    // The date of the test in the code ("13 December"); empty without a valid code.
    QString testDate() const;
    // "End test": saves the answers to path. A file that is there already may be a
    // classmate's: the student is asked first (No by default). Once saved the student is told
    // where, and the log is noted as handed in, so the next start of a test does not offer to
    // continue it.
    HandIn handIn(const QString& path, QString* why);
    // Reads a saved answer file into the set: the names, the code, the order and the
    // statements; the log becomes the file's text. Returns the captions of its names.
    std::vector<DiagramCaption> loadAnswerFile(const answerlog::AnswerFile& file);
    // Sets the session up to mark answer files as the teacher's replay does: logged in, in the
    // mode of testing oneself, a set of a test's length. Each file is then loaded and examined.
    void beginMarking();
    // Sets the session up to check statements against one question of the bank (slot) with
    // the given drawn names, in a question mode; a school's records take slots 56 onwards.
    void beginCheck(const NameList& names, Mode mode, int bankIndex,
                    const QStringList& schoolRecords = {});
    // The text a test's answers are saved as.
    QString answerFileText() const;
    // Starts replaying the set's statements: the first question, a new log with the names and
    // the code, no points yet. Views of earlier runs are forgotten.
    void startExamination();
    // One step of the replay: Enter on the current question's statement.
    EnterOutcome stepExamination();

private:
    // What a log found in place holds.
    struct OldLog {
        enum class Kind {
            None,        // no log, an empty one, or one that holds nothing to keep
            Unfinished,  // a test not handed in (file)
            HandedIn,    // a log noted as handed in
            NotATest,    // answers that cannot be read back as a test
        };
        Kind kind = Kind::None;
        std::optional<answerlog::AnswerFile> file;
    };
    OldLog findOldLog() const;
    // Moves the log aside; on failure the user is told why, and what is not done (otherwise).
    std::optional<QString> keepOldLog(const QString& otherwise);
    // Before a teacher's command rewrites the log; false when the teacher chose to stop or the
    // log could not be kept.
    bool keepTestForTeacher(const QString& command);
    bool takeUpOldLog(StartOutcome& result, std::optional<answerlog::AnswerFile>& unfinished);
    void continueTest(const answerlog::AnswerFile& file, StartOutcome& result);
    void enterTestAnswer(const QString& outsideLatin1, EnterOutcome& outcome);
    std::optional<answerlog::AnswerFile> readForTeacher(const QString& path, bool toMark);
    void showQuestionFields();
    void nextQuestion(EnterOutcome& outcome);
    void recordAnswer(bool correct, EnterOutcome& outcome);
    void runStatement(EnterOutcome& outcome);
    void runFailed(const StatementRunner::Result& result, EnterOutcome& outcome);
    void compareWithKey(const QString& executed, EnterOutcome& outcome);
    void writeTestCode();
    void appendToLog(const QString& text);
    void rewriteLog(const QString& content);
    void keepStatement(const QString& statement);

    SessionState state_;
    RandomSource& random_;
    AnswerLogWriter& log_;
    Prompts& prompts_;
    StatementRunner* runner_ = nullptr;
    // An examination's set is on screen, and the test kept aside for it (empty: none).
    bool examined_ = false;
    QString keptForTeacher_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
};

// One statement entered against one question of the bank (slot) in a question mode, as Enter
// does, on database. Views it makes are added to displayNames. A school's records (a sound
// question file's) take slots 56 onwards. For the command line's check, the benchmarks and the
// fuzz targets.
BRENVALS_CORE_EXPORT EnterOutcome checkStatement(const QString& statement, int bankIndex, Mode mode,
                                                 bool spelling, NameList& displayNames,
                                                 WorkingDatabase& database,
                                                 const QStringList& schoolRecords = {});

}  // namespace bsql
