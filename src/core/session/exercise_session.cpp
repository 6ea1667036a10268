#include "session/exercise_session.h"

#include <QDir>
#include <algorithm>

#include "checking/normaliser.h"
#include "common/text_file.h"
#include "questions/question_bank.h"
#include "schema/statement_routing.h"

namespace bsql {

ExerciseSession::ExerciseSession(RandomSource& random, AnswerLogWriter& log, Prompts& prompts)
    : random_(random), log_(log), prompts_(prompts) {}

std::vector<DiagramCaption> ExerciseSession::start(Mode mode, const QString& categories) {
    state_.programMode = mode;
    std::vector<DiagramCaption> captions =
        drawVocabulary(state_.displayNames, state_.schemaNames, random_);
    loadQuestionBank(state_.questions);
    setSpelling(true);
    // The draws below come in the order they always have, so a seeded run gives the same set.
    switch (mode) {
        case Mode::OwnStatements:
            setAfterCorrect(AfterCorrect::ShowResults);
            break;
        case Mode::PractiseQuestions:
        case Mode::TestYourself:
            if (mode == Mode::TestYourself) {
                orderRandomly();
            } else {
                state_.questions.chosenCategories = categories;
                orderInSequence();
            }
            setAfterCorrect(AfterCorrect::Clear);
            selectQuestions(state_.questions, mode, random_);
            state_.questionPosition = -1;
            if (mode == Mode::TestYourself) orderRandomly();
            {
                EnterOutcome ignored;
                nextQuestion(ignored);
            }
            break;
        case Mode::Test: {
            rewriteLog(answerlog::vocabularyLines(state_.displayNames));
            selectQuestions(state_.questions, mode, random_);
            orderRandomly();
            setAfterCorrect(AfterCorrect::Clear);
            state_.questionPosition = -1;
            EnterOutcome ignored;
            nextQuestion(ignored);
            break;
        }
    }
    return captions;
}

void ExerciseSession::setSpelling(bool on) {
    state_.userOptions.spelling = on;
}

void ExerciseSession::setAfterCorrect(AfterCorrect action) {
    state_.userOptions.afterCorrect = action;
    state_.userOptions.quickView = false;
}

void ExerciseSession::orderRandomly() {
    shuffleQuestions(state_.questions, random_);
    if (state_.programMode == Mode::Test) writeTestCode();
}

void ExerciseSession::orderInSequence() {
    unsortQuestions(state_.questions);
}

void ExerciseSession::writeTestCode() {
    const QDate date = today_();
    state_.testCode = answerlog::encodeTestCode(
        answerlog::drawTestCodeKeys(random_), state_.questions.questionOrder.data(),
        state_.questions.questionCount, date.month(), date.day());
    appendToLog(state_.testCode + textfile::kCrLf);
}

QuestionShown ExerciseSession::currentQuestion() {
    QuestionShown shown;
    shown.count = state_.questions.questionCount;
    const int position = state_.questionPosition;
    if (position < 0 || position >= kListSlots) return shown;
    const int slot = state_.questions.questionOrder[position];
    if (slot < 0 || slot >= kListSlots) return shown;
    showQuestionFields();
    shown.position = position;
    shown.text = questionBoxText(position, state_.questions.questionBank[slot]);
    shown.statement = state_.questions.savedSql[slot];
    return shown;
}

void ExerciseSession::showQuestionFields() {
    const int position = state_.questionPosition;
    if (position < 0 || position >= kListSlots) return;
    const int slot = state_.questions.questionOrder[position];
    if (slot < 0 || slot >= kListSlots) return;
    state_.questionFields = questionFieldsOf(state_.questions.questionBank[slot]);
}

void ExerciseSession::moveToQuestion(int position) {
    const int before = state_.questionPosition;
    state_.questionPosition = position;
    if (position != before) showQuestionFields();
}

NormaliseResult ExerciseSession::tidy(const QString& text, int caret, int anchor) const {
    return normaliseStatement(text, caret, anchor, state_.displayNames,
                              state_.userOptions.spelling);
}

void ExerciseSession::keepStatement(const QString& statement) {
    const int position = state_.questionPosition;
    if (position < 0 || position >= kListSlots) return;
    const int slot = state_.questions.questionOrder[position];
    if (slot >= 0 && slot < kListSlots) state_.questions.savedSql[slot] = statement;
}

EnterOutcome ExerciseSession::enter(const QString& text, int caret, int anchor) {
    EnterOutcome outcome;
    const NormaliseResult tidied = tidy(text, caret, anchor);
    outcome.statement = tidied.text;
    outcome.caret = tidied.caret;
    outcome.anchor = tidied.anchor;
    outcome.message = tidied.error;
    if (state_.programMode == Mode::Test) {
        const int position = state_.questionPosition;
        const int slot =
            position >= 0 && position < kListSlots ? state_.questions.questionOrder[position] : -1;
        const QString question =
            slot >= 0 && slot < kListSlots
                ? questionBoxText(position, state_.questions.questionBank[slot])
                : QString();
        appendToLog(answerlog::testAnswer(question, outcome.statement));
        keepStatement(outcome.statement);
        nextQuestion(outcome);
        return outcome;
    }
    if (state_.teacherLoggedIn && !outcome.message.isEmpty()) {
        // A replayed statement the normaliser rejects would be submitted again and again; it
        // counts as wrong so the examination moves on, and is logged as the run would have
        // left it.
        const QString closed = closeUpBrackets(outcome.statement);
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

EnterOutcome ExerciseSession::quickView(const QString& tableName) {
    state_.userOptions.quickView = true;
    const QString text = QStringLiteral("SELECT * FROM ") + tableName + QLatin1Char(';');
    const NormaliseResult tidied = tidy(text, int(text.size()), int(text.size()));
    EnterOutcome outcome;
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
    if (routed.statement != outcome.statement) {
        outcome.statement = routed.statement;
        outcome.caret = outcome.anchor = std::min(outcome.caret, int(routed.statement.size()));
    }
    outcome.executed = routed.executed;
    outcome.executedShown = true;
    if (!outcome.message.isEmpty()) {
        outcome.rejected = true;
        return;
    }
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
    if (!result.ok) {
        outcome.error = result.error;
        runFailed(result, outcome);
        return;
    }
    if (routed.route == StatementRoute::CreateView)
        registerView(state_.displayNames, routed.viewName);
    outcome.ran = true;

    switch (afterRunAction(state_.programMode, state_.userOptions)) {
        case AfterRun::GreenSignal:
            outcome.signal = Signal::Green;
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
            recordAnswer(check.verdict == Verdict::Correct, outcome);
            break;
        }
        case AfterRun::Nothing:
            break;
    }
}

void ExerciseSession::runFailed(const StatementRunner::Result& result, EnterOutcome& outcome) {
    switch (state_.programMode) {
        case Mode::OwnStatements:
            outcome.message = result.error.display();
            break;
        case Mode::PractiseQuestions:
        case Mode::TestYourself:
            // A stop is no fault of the statement's wording, so say why it counts as wrong.
            if (result.stopped) outcome.message = result.error.display();
            recordAnswer(false, outcome);
            break;
        case Mode::Test:
            break;
    }
}

void ExerciseSession::recordAnswer(bool correct, EnterOutcome& outcome) {
    keepStatement(outcome.statement);
    const RecordSteps steps =
        recordAnswerSteps(state_.programMode, state_.teacherLoggedIn, correct, state_.userOptions);
    if (steps.logExamination)
        appendToLog(answerlog::recordExamination(state_, correct, outcome.statement));
    if (steps.showResults) outcome.showResults = true;
    if (steps.nextQuestion) nextQuestion(outcome);
    if (steps.signal != Signal::None) {
        outcome.signal = steps.signal;
        outcome.startSignalTimer = true;
    }
}

void ExerciseSession::nextQuestion(EnterOutcome& outcome) {
    const NextPosition next =
        nextQuestionPosition(state_.questionPosition, state_.questions.questionCount);
    state_.questionPosition = next.position;
    if (next.wrapped && state_.teacherLoggedIn) {
        state_.testFinished = true;
        appendToLog(answerlog::sumLine(state_.pointsScored, state_.pointsPossible));
        outcome.examinationFinished = true;
    }
    showQuestionFields();
    outcome.questionMoved = true;
}

EnterOutcome ExerciseSession::nextQuestion() {
    EnterOutcome outcome;
    nextQuestion(outcome);
    return outcome;
}

void ExerciseSession::logOut() {
    state_.programMode = Mode::Test;
    state_.teacherLoggedIn = false;
}

std::vector<DiagramCaption> ExerciseSession::loadAnswerFile(const answerlog::AnswerFile& file) {
    answerlog::applyAnswerFile(file, state_);
    std::vector<DiagramCaption> captions = applyVocabulary(state_.displayNames, state_.schemaNames);
    rewriteLog(answerFileText());
    showQuestionFields();
    return captions;
}

QString ExerciseSession::answerFileText() const {
    return answerlog::answerFileText(state_.displayNames, state_.testCode, state_.questions);
}

void ExerciseSession::beginMarking() {
    state_.programMode = Mode::TestYourself;
    state_.teacherLoggedIn = true;
    // As "Examine answers" marks: answers in the database's own names are misspelt words.
    setSpelling(true);
    loadQuestionBank(state_.questions);
    state_.questions.questionCount = answerlog::kTestQuestions;
}

void ExerciseSession::beginCheck(const NameList& names, Mode mode, int slot) {
    state_.programMode = mode;
    state_.displayNames = names;
    applyVocabulary(state_.displayNames, state_.schemaNames);
    loadQuestionBank(state_.questions);
    state_.questions.questionOrder[0] = slot;
    state_.questions.questionCount = 1;
    state_.questionPosition = 0;
    showQuestionFields();
}

void ExerciseSession::startExamination() {
    for (int slot = kFirstViewSlot; slot < kListSlots; ++slot) state_.displayNames[slot].clear();
    state_.questionPosition = -1;
    EnterOutcome ignored;
    nextQuestion(ignored);
    rewriteLog(answerlog::examinationHeader(state_.displayNames, state_.testCode));
    state_.pointsPossible = 0;
    state_.pointsScored = 0;
    state_.testFinished = false;
}

EnterOutcome ExerciseSession::stepExamination() {
    if (state_.testFinished) return {};
    const QString statement = currentQuestion().statement;
    return enter(statement, int(statement.size()), int(statement.size()));
}

void ExerciseSession::appendToLog(const QString& text) {
    QString why;
    if (!log_.append(text, &why))
        prompts_.inform(QStringLiteral("The answer log %1 cannot be written: %2. The answers stay "
                                       "in the program; save them with \"End test\".")
                            .arg(QDir::toNativeSeparators(log_.name()), why),
                        QStringLiteral("Warning"), PromptIcon::Exclamation);
}

void ExerciseSession::rewriteLog(const QString& content) {
    QString why;
    if (!log_.rewrite(content, &why))
        prompts_.inform(QStringLiteral("The answer log %1 cannot be written: %2.")
                            .arg(QDir::toNativeSeparators(log_.name()), why),
                        QStringLiteral("Warning"), PromptIcon::Exclamation);
}

EnterOutcome checkStatement(const QString& statement, int slot, Mode mode, bool spelling,
                            NameList& displayNames, WorkingDatabase& database) {
    SeededRandom unused(0);
    AnswerLogText log;
    UnattendedPrompts prompts;
    DatabaseRunner runner(database);
    ExerciseSession session(unused, log, prompts);
    session.setRunner(&runner);
    session.beginCheck(displayNames, mode, slot);
    session.setSpelling(spelling);
    const int end = int(statement.size());
    EnterOutcome outcome = session.enter(statement, end, end);
    displayNames = session.state().displayNames;
    return outcome;
}

}  // namespace bsql
