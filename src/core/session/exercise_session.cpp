#include "session/exercise_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "checking/normaliser.h"
#include "common/text_file.h"
#include "questions/question_bank.h"
#include "schema/statement_routing.h"
#include "session/examination.h"
#include "session/second_opinion.h"

namespace bsql {

ExerciseSession::ExerciseSession(RandomSource& random, AnswerLogWriter& log, Prompts& prompts)
    : random_(random), log_(log), prompts_(prompts) {}

StartOutcome ExerciseSession::start(Mode mode, const QString& categories) {
    StartOutcome result;
    std::optional<answerlog::AnswerFile> unfinished;
    if (mode == Mode::Test) {
        QString holder;
        if (!log_.holdForTest(&holder)) {
            prompts_.inform(QCoreApplication::translate(
                                "bsql::ExerciseSession",
                                "A test is running in another copy of the program (%1), and two "
                                "copies cannot share one answer log %2.\n\nGo on with the test "
                                "in that copy, or close it and start the test again here.")
                                .arg(holder, QDir::toNativeSeparators(log_.name())),
                            QCoreApplication::translate("bsql::ExerciseSession", "Test running"),
                            PromptIcon::Exclamation);
            result.started = false;
            return result;
        }
        if (!takeUpOldLog(result, unfinished)) {
            // No test runs here, so another copy may start one.
            if (state_.programMode != Mode::Test) log_.releaseForTest();
            result.started = false;
            return result;
        }
    } else {
        log_.releaseForTest();
    }
    state_.answeredRight.fill(false);
    state_.lastQuestionNoted = false;
    if (unfinished) {
        continueTest(*unfinished, result);
        return result;
    }

    state_.programMode = mode;
    result.captions = drawVocabulary(state_.displayNames, state_.schemaNames, random_);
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
    return result;
}

bool ExerciseSession::takeUpOldLog(StartOutcome& result,
                                   std::optional<answerlog::AnswerFile>& unfinished) {
    QString why;
    const std::optional<QString> text = log_.read(&why);
    if (!text && why.isEmpty()) return true;
    if (text && (text->isEmpty() || log_.handedIn())) return true;
    std::optional<answerlog::AnswerFile> file;
    if (text) {
        const QStringList lines = answerlog::logLines(*text);
        file = answerlog::parseAnswerFile(lines, answerlog::kTestQuestions, nullptr);
        // A test with nothing answered holds nothing typed; an examination's log (its first
        // entry opens with an empty line) can be made again from its answer file.
        if (file && answerlog::answeredPositions(*file) == 0) return true;
        const int header = kVocabularySlots + 1;
        if (!file && lines.size() > header && lines[header].isEmpty() &&
            answerlog::decodeTestCode(lines[header - 1], nullptr))
            return true;
    }
    const QString logName = QDir::toNativeSeparators(log_.name());
    if (file) {
        const PromptAnswer answer = prompts_.ask(
            {QCoreApplication::translate(
                 "bsql::ExerciseSession",
                 "The answer log %1 holds a test that was not handed in: %2 of %3 "
                 "questions answered, on %4.\n\nDo you want to continue that test?"
                 "\n\nYes: the same test, with the answers given so far.\nNo: a "
                 "new test. The old answers are kept beside the log, in a file whose "
                 "name says when they were written.")
                 .arg(logName, QString::number(answerlog::answeredPositions(*file)),
                      QString::number(answerlog::kTestQuestions),
                      answerlog::testDateWords(file->code)),
             QCoreApplication::translate("bsql::ExerciseSession", "Test not handed in"),
             PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes});
        if (answer == PromptAnswer::Yes) {
            unfinished = std::move(file);
            return true;
        }
    }
    const std::optional<QString> kept = log_.keepAside(&why);
    if (!kept) {
        prompts_.inform(
            QCoreApplication::translate("bsql::ExerciseSession",
                                        "The answers in %1 could not be kept: %2.\n\nNo new test "
                                        "is started, so that nothing is lost.")
                .arg(logName, why),
            QCoreApplication::translate("bsql::ExerciseSession", "Warning"),
            PromptIcon::Exclamation);
        return false;
    }
    result.keptAs = *kept;
    // Answers that cannot be read back as a test are kept all the same; say where they are.
    if (!file)
        prompts_.inform(
            QCoreApplication::translate("bsql::ExerciseSession",
                                        "The answer log %1 held answers that cannot be read back "
                                        "as a test. They are kept in %2.")
                .arg(logName, QDir::toNativeSeparators(*kept)),
            QCoreApplication::translate("bsql::ExerciseSession", "Test"), PromptIcon::Information);
    return true;
}

void ExerciseSession::continueTest(const answerlog::AnswerFile& file, StartOutcome& result) {
    state_.programMode = Mode::Test;
    loadQuestionBank(state_.questions);
    state_.questions.questionCount = answerlog::kTestQuestions;
    setSpelling(true);
    setAfterCorrect(AfterCorrect::Clear);
    applyAnswerFile(file, state_);
    result.captions = applyVocabulary(state_.displayNames, state_.schemaNames);
    state_.testFinished = false;
    state_.pointsScored = state_.pointsPossible = 0;
    // On at the question after the last one answered, where the student was; the log goes on
    // as it is, so every answer typed before stays in it.
    const int last = file.blocks.empty() ? -1 : file.blocks.back().first - 1;
    state_.questionPosition = nextQuestionPosition(last, state_.questions.questionCount).position;
    showQuestionFields();
    result.continued = true;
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

QString ExerciseSession::questionCounterText() const {
    const int position = state_.questionPosition;
    if (position < 0 || position >= state_.questions.questionCount) return {};
    return QCoreApplication::translate("bsql::ExerciseSession", "Question %1 of %2")
        .arg(position + 1)
        .arg(state_.questions.questionCount);
}

int ExerciseSession::answeredCount() const {
    const QuestionSet& set = state_.questions;
    int answered = 0;
    for (int p = 0; p < set.questionCount && p < kListSlots; ++p) {
        const int slot = set.questionOrder[p];
        if (slot >= 0 && slot < kListSlots && !set.savedSql[slot].trimmed().isEmpty()) ++answered;
    }
    return answered;
}

SelfTestSummary ExerciseSession::selfTestSummary() const {
    const QuestionSet& set = state_.questions;
    SelfTestSummary summary;
    for (int p = 0; p < set.questionCount && p < kListSlots; ++p) {
        const int slot = set.questionOrder[p];
        if (slot < 0 || slot >= kListSlots) continue;
        const int points = questionPoints(recordFields(set.questionBank[slot]).value(1));
        ++summary.questions;
        summary.possible += points;
        if (state_.answeredRight[slot]) {
            ++summary.right;
            summary.scored += points;
        }
    }
    return summary;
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

EnterOutcome ExerciseSession::enter(const QString& typed, int caret, int anchor) {
    EnterOutcome outcome;
    QString text = typed;
    QString outsideLatin1;
    if (state_.programMode == Mode::Test) {
        // The log holds one line of single-byte text per answer; what cannot go there as typed
        // is changed here, where the student sees it, or the answer is not taken.
        PlainStatement plain = plainStatement(lineBreaksToBlanks(typed));
        text = std::move(plain.text);
        outsideLatin1 = std::move(plain.outsideLatin1);
        caret = std::min(caret, int(text.size()));
        anchor = std::min(anchor, int(text.size()));
    }
    const NormaliseResult tidied = tidy(text, caret, anchor);
    outcome.statement = tidied.text;
    outcome.caret = tidied.caret;
    outcome.anchor = tidied.anchor;
    outcome.message = tidied.error;
    if (state_.programMode == Mode::Test) {
        enterTestAnswer(outsideLatin1, outcome);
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

void ExerciseSession::enterTestAnswer(const QString& outsideLatin1, EnterOutcome& outcome) {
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
    const int slot =
        position >= 0 && position < kListSlots ? state_.questions.questionOrder[position] : -1;
    const QString question = slot >= 0 && slot < kListSlots
                                 ? questionBoxText(position, state_.questions.questionBank[slot])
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
    nextQuestion(outcome);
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
            if (check.verdict != Verdict::Correct && routed.route == StatementRoute::Select)
                compareWithKey(routed.executed, outcome);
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
    const int position = state_.questionPosition;
    if (position < 0 || position >= kListSlots) return;
    const int slot = state_.questions.questionOrder[position];
    if (slot < 0 || slot >= kBankRecordCount) return;
    const QString key = keyStatement(slot, state_.displayNames);
    const NormaliseResult tidied = tidy(key, int(key.size()), int(key.size()));
    if (!tidied.error.isEmpty()) return;
    const RoutedStatement routedKey =
        routeStatement(tidied.text, state_.displayNames, state_.schemaNames);
    if (routedKey.route != StatementRoute::Select) return;
    ResultRows statementRows;
    if (!runner_->rows(executed, &statementRows).ok) return;
    ResultRows keyRows;
    if (!runner_->rows(routedKey.executed, &keyRows).ok) return;
    const bool same = sameRows(statementRows, keyRows, keyIsOrdered(slot),
                               keyOrderColumns(slot, state_.displayNames, keyRows.headings));
    outcome.sameRowsAsKey = same;
    if (same) outcome.secondOpinion = sameRowsNote();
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
    const int position = state_.questionPosition;
    if (!state_.teacherLoggedIn && position >= 0 && position < kListSlots) {
        const int slot = state_.questions.questionOrder[position];
        if (slot >= 0 && slot < kListSlots) state_.answeredRight[slot] = correct;
    }
    const RecordSteps steps =
        recordAnswerSteps(state_.programMode, state_.teacherLoggedIn, correct, state_.userOptions);
    if (steps.logExamination) appendToLog(recordExamination(state_, correct, outcome.statement));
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
    } else if (next.wrapped && state_.programMode == Mode::Test) {
        outcome.lastQuestionPassed = !state_.lastQuestionNoted;
        state_.lastQuestionNoted = true;
    } else if (next.wrapped && state_.programMode == Mode::TestYourself) {
        outcome.summary = selfTestSummary();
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
    applyAnswerFile(file, state_);
    std::vector<DiagramCaption> captions = applyVocabulary(state_.displayNames, state_.schemaNames);
    rewriteLog(answerFileText());
    showQuestionFields();
    return captions;
}

std::optional<answerlog::AnswerFile> ExerciseSession::readForTeacher(const QString& path) {
    const QString shownPath = QDir::toNativeSeparators(path);
    QString why;
    auto file = answerlog::readAnswerFile(path, answerlog::kTestQuestions, &why);
    if (!file) {
        prompts_.inform(QCoreApplication::translate("bsql::ExerciseSession",
                                                    "The answer file %1 cannot be used. %2")
                            .arg(shownPath, why),
                        QCoreApplication::translate("bsql::ExerciseSession", "Open file"),
                        PromptIcon::Exclamation);
        return std::nullopt;
    }
    const PromptAnswer answer =
        prompts_.ask({QCoreApplication::translate(
                          "bsql::ExerciseSession",
                          "Date of the test in %1: %2 (%3).\n\nIs this the test you want?")
                          .arg(shownPath, answerlog::testDateWords(file->code),
                               answerlog::testDateText(file->code)),
                      QCoreApplication::translate("bsql::ExerciseSession", "Date of the test"),
                      PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes});
    if (answer != PromptAnswer::Yes) return std::nullopt;
    return file;
}

std::optional<std::vector<DiagramCaption>> ExerciseSession::examineAnswerFile(const QString& path) {
    if (!state_.teacherLoggedIn) return std::nullopt;
    std::optional<answerlog::AnswerFile> file;
    if (!path.isEmpty()) {
        file = readForTeacher(path);
        if (!file) return std::nullopt;
    }
    state_.programMode = Mode::TestYourself;
    std::vector<DiagramCaption> captions;
    if (file) {
        state_.questions.questionCount = answerlog::kTestQuestions;
        captions = loadAnswerFile(*file);
    } else {
        captions = applyVocabulary(state_.displayNames, state_.schemaNames);
    }
    startExamination();
    return captions;
}

std::optional<std::vector<DiagramCaption>> ExerciseSession::resumeTest(const QString& path) {
    if (!state_.teacherLoggedIn) return std::nullopt;
    const auto file = readForTeacher(path);
    if (!file) return std::nullopt;
    state_.questions.questionCount = answerlog::kTestQuestions;
    std::vector<DiagramCaption> captions = loadAnswerFile(*file);
    // The student goes on with the test; a teacher left logged in would turn the next Enter
    // into an examination entry.
    logOut();
    return captions;
}

QString ExerciseSession::testDate() const {
    const auto code = answerlog::decodeTestCode(state_.testCode, nullptr);
    return code ? answerlog::testDateWords(*code) : QString();
}

HandIn ExerciseSession::handIn(const QString& path, QString* why) {
    const QString shownPath = QDir::toNativeSeparators(path);
    if (QFileInfo::exists(path)) {
        const PromptAnswer answer =
            prompts_.ask({QCoreApplication::translate(
                              "bsql::ExerciseSession",
                              "There is already a file %1, perhaps a classmate's.\n\nDo you want "
                              "to replace it with your answers?")
                              .arg(shownPath),
                          QCoreApplication::translate("bsql::ExerciseSession", "End test"),
                          PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No});
        if (answer != PromptAnswer::Yes) return HandIn::NotReplaced;
    }
    if (!textfile::writeWhole(path, answerFileText(), why)) return HandIn::Failed;
    // Without the note the next test start offers to continue this test; nothing is lost.
    log_.noteHandedIn(nullptr);
    prompts_.inform(
        QCoreApplication::translate("bsql::ExerciseSession",
                                    "Your test is handed in. Your answers are saved in %1.")
            .arg(shownPath),
        QCoreApplication::translate("bsql::ExerciseSession", "End test"), PromptIcon::Information);
    return HandIn::Saved;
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
    // A file written with a line break inside an answer meant a blank there.
    const QString statement = lineBreaksToBlanks(currentQuestion().statement);
    return enter(statement, int(statement.size()), int(statement.size()));
}

void ExerciseSession::appendToLog(const QString& text) {
    QString why;
    if (!log_.append(text, &why))
        prompts_.inform(
            QCoreApplication::translate("bsql::ExerciseSession",
                                        "The answer log %1 cannot be written: %2. The answers stay "
                                        "in the program; save them with \"End test\".")
                .arg(QDir::toNativeSeparators(log_.name()), why),
            QCoreApplication::translate("bsql::ExerciseSession", "Warning"),
            PromptIcon::Exclamation);
}

void ExerciseSession::rewriteLog(const QString& content) {
    QString why;
    if (!log_.rewrite(content, &why))
        prompts_.inform(QCoreApplication::translate("bsql::ExerciseSession",
                                                    "The answer log %1 cannot be written: %2.")
                            .arg(QDir::toNativeSeparators(log_.name()), why),
                        QCoreApplication::translate("bsql::ExerciseSession", "Warning"),
                        PromptIcon::Exclamation);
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
