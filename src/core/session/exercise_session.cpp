/*
 * Runs the exercise modes on a single SessionState. start builds the question set and vocabulary
 * for a mode, and enter takes each typed statement through line-break flattening, tidying and,
 * outside the test, routing and running. In Test mode an answer is only kept and appended to the
 * answer log before moving on. In the other modes runStatement runs it through runner_ and
 * afterRunAction picks what follows, with checkAnswer, compareWithKey and recordAnswer marking
 * question answers. recordAnswer and enterTestAnswer may end in nextQuestion, which handles a wrap
 * according to the mode and prefixes any message with the answered question's number.
 * checkStatement runs one statement in a short-lived UnattendedSession.
 */
#include "session/exercise_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "checking/normaliser.h"
#include "common/text_file.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/statement_routing.h"
#include "session/examination.h"
#include "session/second_opinion.h"
#include "session/unattended_session.h"

namespace bsql {

// The random source, log and prompts are held by reference, so they must outlive the session.
ExerciseSession::ExerciseSession(RandomSource& random, AnswerLogWriter& log, Prompts& prompts)
    : random_(random), log_(log), prompts_(prompts) {}

StartOutcome ExerciseSession::start(Mode mode, const QString& categories) {
    StartOutcome result;
    std::optional<answerlog::AnswerFile> unfinished;
    if (mode == Mode::Test) {
        QString holder;
        QString notice;
        // The lock is taken before the old log is looked at, so only the copy holding it reads or
        // sets aside the log.
        const bool held = log_.holdForTest(&holder, &notice);
        if (!notice.isEmpty())
            prompts_.inform(notice, QCoreApplication::translate("bsql::ExerciseSession", "Test"),
                            PromptIcon::Information);
        if (!held) {
            // Which copy holds the test is said only when the lock tells.
            const QString text =
                holder.isEmpty()
                    ? QCoreApplication::translate(
                          "bsql::ExerciseSession",
                          "A test is running in another copy of the program, and two copies "
                          "cannot share one answer log %1.\n\nGo on with the test in that "
                          "copy, or close it and start the test again here. If no other copy "
                          "runs, delete the lock %2.")
                          .arg(QDir::toNativeSeparators(log_.name()),
                               QDir::toNativeSeparators(log_.name() + QStringLiteral(".lock")))
                    : QCoreApplication::translate(
                          "bsql::ExerciseSession",
                          "A test is running in another copy of the program (%1), and two "
                          "copies cannot share one answer log %2.\n\nGo on with the test "
                          "in that copy, or close it and start the test again here.")
                          .arg(holder, QDir::toNativeSeparators(log_.name()));
            prompts_.inform(text,
                            QCoreApplication::translate("bsql::ExerciseSession", "Test running"),
                            PromptIcon::Exclamation);
            result.started = false;
            return result;
        }
        // takeUpOldLog fails only when an old log could not be set aside. The start is then
        // abandoned so that nothing is overwritten.
        if (!takeUpOldLog(result, unfinished)) {
            // No test runs here, so another copy may start one.
            if (state_.programMode != Mode::Test) log_.releaseForTest();
            result.started = false;
            return result;
        }
    } else {
        // Any other mode gives up the test lock, so another copy of the program can start a test.
        log_.releaseForTest();
    }
    // These are reset for fresh and continued tests alike, so no marks or kept test from an
    // earlier session carry over.
    state_.answeredRight.fill(false);
    state_.lastQuestionNoted = false;
    examined_ = false;
    keptForTeacher_.clear();
    // A continued test keeps its own names, code and order, so drawing the vocabulary and
    // questions below is skipped.
    if (unfinished) {
        continueTest(*unfinished, result);
        return result;
    }

    // The mode is set before the switch because orderRandomly branches on programMode and writes a
    // test code only in Test mode.
    state_.programMode = mode;
    result.captions = drawVocabulary(state_.displayNames, state_.schemaNames, random_);
    loadQuestionBank(state_.questions);
    loadSchoolQuestions(state_.questions, state_.schoolQuestions);
    setSpelling(true);
    // The draws below come in the order they always have, so a seeded run gives the same set.
    switch (mode) {
        case Mode::OwnStatements:
            setAfterCorrect(AfterCorrect::ShowResults);
            break;
        case Mode::PractiseQuestions:
        case Mode::TestYourself:
            // Testing oneself shuffles both before and after the selection. Practice takes the
            // chosen categories and keeps the bank's order.
            if (mode == Mode::TestYourself) {
                orderRandomly();
            } else {
                state_.questions.chosenCategories = categories;
                orderInSequence();
            }
            setAfterCorrect(AfterCorrect::Clear);
            selectQuestions(state_.questions, mode, random_);
            // -1 lies before the first position; nextQuestion steps on to it and shows its fields.
            state_.questionPosition = -1;
            if (mode == Mode::TestYourself) orderRandomly();
            {
                EnterOutcome ignored;
                nextQuestion(ignored);
            }
            break;
        case Mode::Test: {
            // The vocabulary lines start a fresh log, and orderRandomly below appends the test
            // code after them, so the log begins with the names and then the code.
            rewriteLog(answerlog::vocabularyLines(state_.displayNames));
            selectQuestions(state_.questions, mode, random_, state_.schoolQuestionsInTest);
            orderRandomly();
            setAfterCorrect(AfterCorrect::Clear);
            state_.questionPosition = -1;
            EnterOutcome ignored;
            nextQuestion(ignored);
            break;
        }
    }
    return result;
}

void ExerciseSession::setSpelling(bool on) {
    state_.userOptions.spelling = on;
}

void ExerciseSession::setAfterCorrect(AfterCorrect action) {
    state_.userOptions.afterCorrect = action;
    // Choosing what follows a correct answer also turns quick view off.
    state_.userOptions.quickView = false;
}

void ExerciseSession::orderRandomly() {
    // Testing oneself asks the school's questions after the bank's; the test mixes them in.
    if (state_.programMode == Mode::TestYourself)
        shuffleKeepingSchoolLast(state_.questions, random_);
    else
        shuffleQuestions(state_.questions, random_);
    // The test code encodes the order, so in Test mode it is written and appended to the log after
    // every shuffle.
    if (state_.programMode == Mode::Test) writeTestCode();
}

void ExerciseSession::orderInSequence() {
    unsortQuestions(state_.questions);
}

void ExerciseSession::writeTestCode() {
    const QDate date = today_();
    // Only the month and day of today_ go into the code, together with keys drawn from random_ and
    // the current order and count.
    state_.testCode = answerlog::encodeTestCode(
        answerlog::drawTestCodeKeys(random_), state_.questions.questionOrder.data(),
        state_.questions.questionCount, date.month(), date.day());
    appendToLog(state_.testCode + textfile::kCrLf);
}

QuestionShown ExerciseSession::currentQuestion() {
    QuestionShown shown;
    shown.count = state_.questions.questionCount;
    const int position = state_.questionPosition;
    const auto bankIndex = bankIndexAt(state_.questions, position);
    // Without a question at the position, only the count is filled in. Otherwise the current
    // question's fields are refreshed as a side effect.
    if (!bankIndex) return shown;
    showQuestionFields();
    shown.position = position;
    shown.text = questionBoxText(position, state_.questions.questionBank[*bankIndex]);
    shown.statement = state_.questions.savedSql[*bankIndex];
    return shown;
}

QString ExerciseSession::questionCounterText() const {
    const int position = state_.questionPosition;
    // Own statements keep the last set's position (and its saved statements) but show none.
    if (state_.programMode == Mode::OwnStatements) return {};
    // Position 0 of 20 shows as "Question 1 of 20". A position before the first or past the last
    // shows nothing.
    if (position < 0 || position >= state_.questions.questionCount) return {};
    return QCoreApplication::translate("bsql::ExerciseSession", "Question %1 of %2")
        .arg(position + 1)
        .arg(state_.questions.questionCount);
}

int ExerciseSession::answeredCount() const {
    const QuestionSet& set = state_.questions;
    int answered = 0;
    for (int p = 0; p < set.questionCount; ++p) {
        const auto bankIndex = bankIndexAt(set, p);
        // A statement made only of blanks does not count as answered, and positions with no bank
        // index are skipped.
        if (bankIndex && !set.savedSql[*bankIndex].trimmed().isEmpty()) ++answered;
    }
    return answered;
}

SelfTestSummary ExerciseSession::selfTestSummary() const {
    const QuestionSet& set = state_.questions;
    SelfTestSummary summary;
    for (int p = 0; p < set.questionCount; ++p) {
        const auto bankIndex = bankIndexAt(set, p);
        if (!bankIndex) continue;
        // Points come from each record's second field, as recordExamination reads them. Right
        // answers come from answeredRight, which recordAnswer sets only when no teacher is logged
        // in.
        const int points = questionPoints(recordFields(set.questionBank[*bankIndex]).value(1));
        ++summary.questions;
        summary.possible += points;
        if (state_.answeredRight[*bankIndex]) {
            ++summary.right;
            summary.scored += points;
        }
    }
    return summary;
}

void ExerciseSession::showQuestionFields() {
    const auto bankIndex = bankIndexAt(state_.questions, state_.questionPosition);
    if (bankIndex)
        state_.questionFields = questionFieldsOf(state_.questions.questionBank[*bankIndex]);
}

void ExerciseSession::moveToQuestion(int position) {
    const int before = state_.questionPosition;
    state_.questionPosition = position;
    // The fields are looked up again only when the position actually changes.
    if (position != before) showQuestionFields();
}

NormaliseResult ExerciseSession::tidy(const QString& text, int caret, int anchor) const {
    // The whole statement is tidied with its line breaks as blanks; the breaks are then put back
    // where the tidy left a blank for them.
    const QString flat = lineBreaksToBlanks(text);
    NormaliseResult result =
        normaliseStatement(flat, caret, anchor, state_.displayNames, state_.userOptions.spelling);
    // A CR LF pair is one blank, and the positions no longer match; the box never holds one.
    if (flat.size() != text.size()) return result;
    // Each index where flat and text differ held a line break. For example, "SELECT *" followed by
    // a break and then "FROM t" differs at index 8.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (flat[i] == text[i]) continue;
        // Where the tidy put what followed the line break: the blank just before that place
        // is the break again. A break the tidy took away with its blank stays away.
        const int after =
            normaliseStatement(flat, int(i + 1), state_.displayNames, state_.userOptions.spelling)
                .caret;
        if (after > 0 && after <= result.text.size() && result.text[after - 1] == u' ')
            result.text[after - 1] = QLatin1Char('\n');
    }
    return result;
}

void ExerciseSession::keepStatement(const QString& statement) {
    // Nothing is kept when the current position has no question.
    if (const auto bankIndex = bankIndexAt(state_.questions, state_.questionPosition))
        state_.questions.savedSql[*bankIndex] = statement;
}

EnterOutcome ExerciseSession::enter(const QString& typed, int caret, int anchor) {
    EnterOutcome outcome;
    // This is taken before anything moves, so nextQuestion can name the question the answer
    // belonged to.
    outcome.answeredPosition = state_.questionPosition;
    // A statement is run, checked and logged on one line: a line break typed to start a new
    // line is a blank from here on.
    QString text = lineBreaksToBlanks(typed);
    QString outsideLatin1;
    if (state_.programMode == Mode::Test) {
        // The log holds one line of single-byte text per answer; what cannot go there as typed
        // is changed here, where the student sees it, or the answer is not taken.
        PlainStatement plain = plainStatement(text);
        text = std::move(plain.text);
        outsideLatin1 = std::move(plain.outsideLatin1);
    }
    // Flattening and plainStatement can shorten the text, so the caret and anchor are clamped to
    // its new length.
    caret = std::min(caret, int(text.size()));
    anchor = std::min(anchor, int(text.size()));
    const NormaliseResult tidied = tidy(text, caret, anchor);
    outcome.statement = tidied.text;
    outcome.caret = tidied.caret;
    outcome.anchor = tidied.anchor;
    outcome.message = tidied.error;
    // Test answers are never run or checked here; they are only kept and logged.
    if (state_.programMode == Mode::Test) {
        enterTestAnswer(outsideLatin1, outcome);
        return outcome;
    }
    if (state_.teacherLoggedIn && !outcome.message.isEmpty()) {
        // A replayed statement the normaliser rejects would be submitted again and again; it
        // counts as wrong so the examination moves on, and is logged as the run would have
        // left it.
        const QString closed = closeUpBrackets(outcome.statement);
        // closeUpBrackets may change the statement's length, so the caret and anchor are clamped
        // to the closed form.
        if (closed != outcome.statement) {
            outcome.statement = closed;
            outcome.caret = outcome.anchor = std::min(outcome.caret, int(closed.size()));
        }
        outcome.rejected = true;
        recordAnswer(false, outcome);
        return outcome;
    }
    runStatement(outcome);
    return outcome;
}

void ExerciseSession::enterTestAnswer(const QString& outsideLatin1, EnterOutcome& outcome) {
    // Characters outside Latin-1 stop the answer before it is kept or logged. The question stays
    // put so the student can change them.
    if (!outsideLatin1.isEmpty()) {
        outcome.notSaved = true;
        outcome.message = QCoreApplication::translate(
                              "bsql::ExerciseSession",
                              "Your answer was not saved: the answer file cannot hold "
                              "these characters: %1. Replace or remove them, then press Enter "
                              "again.")
                              .arg(outsideLatin1);
        return;
    }
    const int position = state_.questionPosition;
    const auto bankIndex = bankIndexAt(state_.questions, position);
    const QString question =
        bankIndex ? questionBoxText(position, state_.questions.questionBank[*bankIndex])
                  : QString();
    // Kept even when the log fails, so that "End test" still saves it.
    keepStatement(outcome.statement);
    QString why;
    if (!log_.append(answerlog::testAnswer(question, outcome.statement), &why)) {
        outcome.notSaved = true;
        outcome.message =
            QCoreApplication::translate(
                "bsql::ExerciseSession",
                "Your answer could not be saved in the answer log %1: %2. Press Enter "
                "to try again. If it keeps failing, tell your teacher; your answers "
                "stay in the program, and \"End test\" still saves them.")
                .arg(QDir::toNativeSeparators(log_.name()), why);
        return;
    }
    // Only a logged answer moves on. A failed append leaves the student on the same question to
    // press Enter again.
    nextQuestion(outcome);
}

EnterOutcome ExerciseSession::quickView(const QString& tableName) {
    // The flag stays on until endSignal or setAfterCorrect turns it off, and it reaches
    // afterRunAction with the other user options.
    state_.userOptions.quickView = true;
    // The table name goes in as given and is tidied like a typed statement before it runs.
    const QString text = QStringLiteral("SELECT * FROM ") + tableName + QLatin1Char(';');
    const NormaliseResult tidied = tidy(text, int(text.size()), int(text.size()));
    EnterOutcome outcome;
    outcome.answeredPosition = state_.questionPosition;
    outcome.statement = tidied.text;
    outcome.caret = tidied.caret;
    outcome.anchor = tidied.anchor;
    outcome.message = tidied.error;
    runStatement(outcome);
    return outcome;
}

void ExerciseSession::endSignal() {
    state_.userOptions.quickView = false;
}

void ExerciseSession::runStatement(EnterOutcome& outcome) {
    const RoutedStatement routed =
        routeStatement(outcome.statement, state_.displayNames, state_.schemaNames);
    // Routing may rewrite the statement that is shown, so the caret and anchor are clamped to the
    // new text.
    if (routed.statement != outcome.statement) {
        outcome.statement = routed.statement;
        outcome.caret = outcome.anchor = std::min(outcome.caret, int(routed.statement.size()));
    }
    outcome.executed = routed.executed;
    outcome.executedShown = true;
    // A tidy error stops here: the routed form is shown, but nothing runs.
    if (!outcome.message.isEmpty()) {
        outcome.rejected = true;
        return;
    }
    // Without a runner the statement is routed but neither run nor marked.
    if (!runner_) return;

    runner_->aboutToRun(outcome.statement, outcome.executed);
    StatementRunner::Result result;
    if (routed.route == StatementRoute::Select) {
        result = runner_->select(routed.executed);
        // What the database calls empty, the translation emptied.
        if (!result.ok && !result.stopped && routed.executed.trimmed().isEmpty())
            result.error = untranslatedStatementError();
    } else {
        result = runner_->execute(routed.executed);
    }
    // runFailed decides by mode whether a failed run counts as a wrong answer.
    if (!result.ok) {
        outcome.error = result.error;
        runFailed(result, outcome);
        return;
    }
    // A created view's name joins displayNames, so later statements, and checkStatement's caller,
    // see it.
    if (routed.route == StatementRoute::CreateView)
        registerView(state_.displayNames, routed.viewName);
    outcome.ran = true;

    switch (afterRunAction(state_.programMode, state_.userOptions)) {
        case AfterRun::GreenSignal:
            outcome.flash = CaptionFlash::Green;
            outcome.startSignalTimer = true;
            break;
        case AfterRun::ClearStatement:
            outcome.statement.clear();
            outcome.caret = outcome.anchor = 0;
            break;
        case AfterRun::ShowResults:
            outcome.showResults = true;
            break;
        case AfterRun::ClearAndShowResults:
            outcome.statement.clear();
            outcome.caret = outcome.anchor = 0;
            outcome.showResults = true;
            outcome.startSignalTimer = true;
            break;
        case AfterRun::CheckAndRecord: {
            const CheckResult check =
                checkAnswer(outcome.executed, state_.questionFields, state_.programMode);
            outcome.checked = true;
            outcome.verdict = check.verdict;
            if (check.message) outcome.message = *check.message;
            // Only a SELECT that was not judged correct is compared with the model answer, and
            // compareWithKey itself checks whether the mode allows that.
            if (check.verdict != Verdict::Correct && routed.route == StatementRoute::Select)
                compareWithKey(routed.executed, outcome);
            // Marking comes after the comparison, so the outcome carries both before recordAnswer
            // may move to the next question.
            recordAnswer(check.verdict == Verdict::Correct, outcome);
            break;
        }
        case AfterRun::Nothing:
            break;
    }
}

void ExerciseSession::compareWithKey(const QString& executed, EnterOutcome& outcome) {
    // The test and an examination give no hint and take no extra time.
    const Mode mode = state_.programMode;
    if (state_.teacherLoggedIn || (mode != Mode::PractiseQuestions && mode != Mode::TestYourself))
        return;
    // This is reached only from runStatement after runner_ has been checked. Any step that fails
    // below just leaves the outcome without a hint.
    const auto asked = bankIndexAt(state_.questions, state_.questionPosition);
    if (!asked) return;
    const int bankIndex = *asked;
    // A school's question has the model answer of its own record.
    const QString pattern =
        keyTemplate(bankIndex, state_.questions.questionBank[static_cast<std::size_t>(bankIndex)]);
    if (pattern.isEmpty()) return;
    const QString key = renderAnswerTemplate(pattern, state_.displayNames);
    const NormaliseResult tidied = tidy(key, int(key.size()), int(key.size()));
    if (!tidied.error.isEmpty()) return;
    const RoutedStatement routedKey =
        routeStatement(tidied.text, state_.displayNames, state_.schemaNames);
    // Only a key that routes as a SELECT can give rows to compare.
    if (routedKey.route != StatementRoute::Select) return;
    ResultRows statementRows;
    if (!runner_->rows(executed, &statementRows).ok) return;
    ResultRows keyRows;
    if (!runner_->rows(routedKey.executed, &keyRows).ok) return;
    // Whether row order matters, and on which columns, is read from the template itself.
    const bool ordered = templateIsOrdered(pattern);
    std::vector<int> orderColumns =
        templateOrderColumns(pattern, state_.displayNames, keyRows.headings);
    const bool same = sameRows(statementRows, keyRows, ordered, orderColumns);
    outcome.sameRowsAsKey = same;
    // Equal rows give a second opinion on the verdict. Different rows keep both statements so an
    // example can be shown.
    if (same)
        outcome.secondOpinion = sameRowsNote();
    else
        outcome.exampleQuestion =
            ExampleQuestion{executed, routedKey.executed, ordered, std::move(orderColumns)};
}

void ExerciseSession::runFailed(const StatementRunner::Result& result, EnterOutcome& outcome) {
    switch (state_.programMode) {
        case Mode::OwnStatements:
            outcome.message = result.error.display();
            break;
        case Mode::PractiseQuestions:
        case Mode::TestYourself:
            // No "not right" without its reason: the database's words, or why it was stopped.
            outcome.message = result.error.display();
            // A failed run in a question mode counts as wrong, with the database's message as the
            // reason.
            recordAnswer(false, outcome);
            break;
        // In Test mode a failed run adds no message and records nothing.
        case Mode::Test:
            break;
    }
}

void ExerciseSession::recordAnswer(bool correct, EnterOutcome& outcome) {
    keepStatement(outcome.statement);
    // A teacher's marking leaves the student's own record of right answers alone.
    if (!state_.teacherLoggedIn)
        if (const auto bankIndex = bankIndexAt(state_.questions, state_.questionPosition))
            state_.answeredRight[*bankIndex] = correct;
    if (!state_.teacherLoggedIn && isQuestionMode(state_.programMode))
        outcome.recordedRight = correct;
    const RecordSteps steps =
        recordAnswerSteps(state_.programMode, state_.teacherLoggedIn, correct, state_.userOptions);
    // The examination entry is logged before nextQuestion, because recordExamination reads the
    // current position to find the question and its points.
    if (steps.logExamination) appendToLog(recordExamination(state_, correct, outcome.statement));
    if (steps.showResults) outcome.showResults = true;
    if (steps.nextQuestion) nextQuestion(outcome);
    if (steps.flash != CaptionFlash::None) {
        outcome.flash = steps.flash;
        outcome.startSignalTimer = true;
    }
}

void ExerciseSession::nextQuestion(EnterOutcome& outcome) {
    const NextPosition next =
        nextQuestionPosition(state_.questionPosition, state_.questions.questionCount);
    state_.questionPosition = next.position;
    // A wrap with a teacher logged in ends the examination and appends the points total; after
    // that, stepExamination does nothing.
    if (next.wrapped && state_.teacherLoggedIn) {
        state_.testFinished = true;
        appendToLog(answerlog::sumLine(state_.pointsScored, state_.pointsPossible));
        outcome.examinationFinished = true;
    } else if (next.wrapped && state_.programMode == Mode::Test) {
        // In Test mode, passing the last question is reported only the first time round.
        outcome.lastQuestionPassed = !state_.lastQuestionNoted;
        state_.lastQuestionNoted = true;
    } else if (next.wrapped && state_.programMode == Mode::TestYourself) {
        outcome.summary = selfTestSummary();
    }
    showQuestionFields();
    outcome.questionMoved = true;
    // The message speaks of the statement entered on the question before: it says which, since
    // the window shows it beside the new one.
    if (!outcome.message.isEmpty() && outcome.answeredPosition >= 0)
        outcome.message = QCoreApplication::translate("bsql::ExerciseSession",
                                                      "About your answer to question %1: %2")
                              .arg(outcome.answeredPosition + 1)
                              .arg(outcome.message);
}

EnterOutcome ExerciseSession::nextQuestion() {
    EnterOutcome outcome;
    nextQuestion(outcome);
    return outcome;
}

void ExerciseSession::logOut() {
    // Logging out puts the session back in Test mode with no teacher, which is the student's test.
    state_.programMode = Mode::Test;
    state_.teacherLoggedIn = false;
}

void ExerciseSession::beginCheck(const NameList& names, Mode mode, int bankIndex,
                                 const QStringList& schoolRecords) {
    state_.programMode = mode;
    state_.displayNames = names;
    applyVocabulary(state_.displayNames, state_.schemaNames);
    state_.schoolQuestions = schoolRecords;
    loadQuestionBank(state_.questions);
    loadSchoolQuestions(state_.questions, state_.schoolQuestions);
    // The set holds one question at position 0, so enter checks against that bank entry.
    state_.questions.questionOrder[0] = bankIndex;
    state_.questions.questionCount = 1;
    state_.questionPosition = 0;
    showQuestionFields();
}

EnterOutcome checkStatement(const QString& statement, int bankIndex, Mode mode, bool spelling,
                            NameList& displayNames, WorkingDatabase& database,
                            const QStringList& schoolRecords) {
    // A short-lived session over the given database runs the statement as a student's Enter would,
    // with the caret at the end.
    UnattendedSession unattended(database);
    ExerciseSession& session = unattended.session();
    session.beginCheck(displayNames, mode, bankIndex, schoolRecords);
    session.setSpelling(spelling);
    const int end = int(statement.size());
    EnterOutcome outcome = session.enter(statement, end, end);
    // The names are copied back because a CREATE VIEW in the statement may have added one.
    displayNames = session.state().displayNames;
    return outcome;
}

}  // namespace bsql
