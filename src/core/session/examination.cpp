/*
 * Handles the teacher's side of the session: marking a handed-in answer file, resuming an
 * unfinished test from a file, and the examination loop itself. A file first goes through
 * readForTeacher, which reads it, checks its questions when marking, and asks the teacher to
 * confirm the date. keepTestForTeacher then sets any old log aside, and loadAnswerFile puts the
 * file's names, code, order and statements into state_ and rewrites the log from them.
 * startExamination moves to the first position and writes the examination header, and each
 * stepExamination feeds the saved statement of the current position to enter until nextQuestion
 * wraps and sets testFinished. examined_ and keptForTeacher_ tell leaveExamination whether to put
 * a kept test back, and which one.
 */
#include "session/examination.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "questions/question_bank.h"
#include "session/exercise_session.h"

namespace bsql {

void applyAnswerFile(const answerlog::AnswerFile& file, SessionState& state) {
    for (int i = 0; i < kVocabularySlots; ++i) state.displayNames[i] = file.names[i];
    state.testCode = file.testCode;
    QuestionSet& set = state.questions;
    // Positions past kListSlots are dropped and the count follows the clamped number, so a file
    // with kListSlots + 5 positions gives a set of kListSlots questions.
    const int positions = std::min(int(file.code.order.size()), kListSlots);
    for (int p = 0; p < positions; ++p) set.questionOrder[p] = file.code.order[std::size_t(p)];
    set.questionCount = positions;
    // The loop clears every entry of savedSql, including the bank entries that lie outside the new
    // order.
    for (QString& statement : set.savedSql) statement.clear();
    // Block positions count from 1. A block at position 3 lands in savedSql at the bank index
    // questionOrder[2], so each statement follows its question rather than its place in the bank.
    for (const auto& [position, statement] : file.blocks)
        set.savedSql[set.questionOrder[position - 1]] = statement;
}

QString recordExamination(SessionState& state, bool correct, const QString& statement) {
    const int position = state.questionPosition;
    const auto bankIndex = bankIndexAt(state.questions, position);
    // With no question at the position, the sums stay as they are and an empty string is returned.
    if (!bankIndex) return {};
    const QString& record = state.questions.questionBank[*bankIndex];
    // The points come from the record's second field. value(1) yields an empty string when the
    // record has fewer fields, and questionPoints reads that instead.
    const int points = questionPoints(recordFields(record).value(1));
    state.pointsPossible += points;
    if (correct) state.pointsScored += points;
    // The entry numbers positions from 1, so position 0 is logged as question 1.
    return answerlog::examinationEntry(position + 1, record, correct, statement);
}

std::vector<DiagramCaption> ExerciseSession::loadAnswerFile(const answerlog::AnswerFile& file) {
    // This must come before applyVocabulary, which works from the file's names just copied into
    // displayNames. The log is rewritten after both, from the state, so it holds the answer file
    // as loaded.
    applyAnswerFile(file, state_);
    std::vector<DiagramCaption> captions = applyVocabulary(state_.displayNames, state_.schemaNames);
    rewriteLog(answerFileText());
    showQuestionFields();
    return captions;
}

// toMark separates examining, where the questions must match the code, from resuming, where the
// blocks are taken as they are. Every refusal is told to the teacher before nullopt is returned.
std::optional<answerlog::AnswerFile> ExerciseSession::readForTeacher(const QString& path,
                                                                     bool toMark) {
    const QString shownPath = QDir::toNativeSeparators(path);
    QString why;
    auto file = answerlog::readAnswerFile(path, state_.schoolQuestions, &why);
    if (!file) {
        prompts_.inform(QCoreApplication::translate("bsql::ExerciseSession",
                                                    "The answer file %1 cannot be used. %2")
                            .arg(shownPath, why),
                        QCoreApplication::translate("bsql::ExerciseSession", "Open file"),
                        PromptIcon::Exclamation);
        return std::nullopt;
    }
    // A file is marked only for the questions its code names; a resumed test goes on with its
    // blocks whatever their first lines say.
    if (toMark && !answerlog::questionsMatchCode(*file, state_.schoolQuestions)) {
        prompts_.inform(QCoreApplication::translate(
                            "bsql::ExerciseSession",
                            "The answer file %1 is not marked: the questions in this file are not "
                            "the questions its code names.")
                            .arg(shownPath),
                        QCoreApplication::translate("bsql::ExerciseSession", "Open file"),
                        PromptIcon::Exclamation);
        return std::nullopt;
    }
    // A date no year has is said, not refused: the answers are still the student's.
    const QString date =
        answerlog::dateExists(file->code)
            ? QCoreApplication::translate("bsql::ExerciseSession",
                                          "Date of the test in %1: %2 (%3).\n\nIs this the test "
                                          "you want?")
            : QCoreApplication::translate("bsql::ExerciseSession",
                                          "Date of the test in %1: %2 (%3). No year has this day: "
                                          "the test code of the file may have been changed.\n\n"
                                          "Is this the test you want?");
    // Yes is the default. Any other answer drops the file without touching the state.
    const PromptAnswer answer =
        prompts_.ask({date.arg(shownPath, answerlog::testDateWords(file->code),
                               answerlog::testDateText(file->code)),
                      QCoreApplication::translate("bsql::ExerciseSession", "Date of the test"),
                      PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes});
    if (answer != PromptAnswer::Yes) return std::nullopt;
    return file;
}

std::optional<std::vector<DiagramCaption>> ExerciseSession::examineAnswerFile(const QString& path) {
    if (!state_.teacherLoggedIn) return std::nullopt;
    std::optional<answerlog::AnswerFile> file;
    // An empty path examines what the state already holds: no file is read, the bank is not
    // reloaded, and only the vocabulary is applied again.
    if (!path.isEmpty()) {
        file = readForTeacher(path, true);
        if (!file) return std::nullopt;
    }
    // The old log is set aside only after the file has proved usable, so a refused file leaves the
    // log untouched. A No here also stops before any state changes.
    if (!keepTestForTeacher(
            QCoreApplication::translate("bsql::ExerciseSession", "Examine answers")))
        return std::nullopt;
    // This flag tells leaveExamination to put a kept test back and return the student to it.
    examined_ = true;
    state_.programMode = Mode::TestYourself;
    std::vector<DiagramCaption> captions;
    if (file) {
        // The bank and the school's questions are loaded before the file is applied, because the
        // file's order holds bank indexes into that bank.
        loadQuestionBank(state_.questions);
        loadSchoolQuestions(state_.questions, state_.schoolQuestions);
        captions = loadAnswerFile(*file);
    } else {
        captions = applyVocabulary(state_.displayNames, state_.schemaNames);
    }
    // This runs last, once names and questions are in place, because it clears the view names and
    // writes the log header from the state.
    startExamination();
    return captions;
}

std::optional<std::vector<DiagramCaption>> ExerciseSession::resumeTest(const QString& path) {
    if (!state_.teacherLoggedIn) return std::nullopt;
    // No part of the program writes the file, so a teacher who has never made one learns here
    // what it is.
    if (const QFileInfo info(path); !info.exists() && !info.isSymLink()) {
        prompts_.inform(
            QCoreApplication::translate(
                "bsql::ExerciseSession",
                "There is no file %1 to resume a test from.\n\n\"Resume Test\" lets a student go "
                "on with a test that was not handed in, on this machine or on another: it reads "
                "the test's names, code and answers from the file resume.txt in the program's "
                "folder, and the test goes on where they end.\n\nTo make one, copy the student's "
                "answer file (LASTNAME_FIRSTNAME.txt, saved by \"End test\" in the answers "
                "folder) or the answers.txt of the unfinished test (in the program's folder of "
                "the machine it was written on) to %1, then choose \"Resume Test\" again.")
                .arg(QDir::toNativeSeparators(path)),
            QCoreApplication::translate("bsql::ExerciseSession", "Resume Test"),
            PromptIcon::Exclamation);
        return std::nullopt;
    }
    const auto file = readForTeacher(path, false);
    if (!file) return std::nullopt;
    if (!keepTestForTeacher(QCoreApplication::translate("bsql::ExerciseSession", "Resume Test")))
        return std::nullopt;
    // The resumed test is the one the student goes on with.
    examined_ = false;
    // keepTestForTeacher may have noted an unfinished test here. Clearing it stops
    // leaveExamination from putting that log back over the resumed one; the kept file stays where
    // keepOldLog put it.
    keptForTeacher_.clear();
    loadQuestionBank(state_.questions);
    loadSchoolQuestions(state_.questions, state_.schoolQuestions);
    // loadAnswerFile rewrites the log from the file, so the resumed student's log already holds
    // the answers typed before.
    std::vector<DiagramCaption> captions = loadAnswerFile(*file);
    // The student goes on with the test; a teacher left logged in would turn the next Enter
    // into an examination entry.
    logOut();
    return captions;
}

QString ExerciseSession::testDate() const {
    const auto code = answerlog::decodeTestCode(state_.testCode, nullptr);
    // The result is empty when the state's code does not decode.
    return code ? answerlog::testDateWords(*code) : QString();
}

void ExerciseSession::beginMarking(const QStringList& schoolQuestions) {
    state_.schoolQuestions = schoolQuestions;
    state_.programMode = Mode::TestYourself;
    state_.teacherLoggedIn = true;
    // As "Examine answers" marks: answers in the database's own names are misspelt words.
    setSpelling(true);
    loadQuestionBank(state_.questions);
    loadSchoolQuestions(state_.questions, state_.schoolQuestions);
    // Marking walks a test's number of positions, whatever count the previous set had.
    state_.questions.questionCount = answerlog::kTestQuestions;
}

void ExerciseSession::startExamination() {
    // Slots from kFirstViewSlot on are emptied before the replay, so views come back only if the
    // replayed statements register them again.
    for (int view = kFirstViewSlot; view < kListSlots; ++view) state_.displayNames[view].clear();
    // -1 lies before the first position; nextQuestion steps on from there and shows that
    // question's fields.
    state_.questionPosition = -1;
    EnterOutcome ignored;
    nextQuestion(ignored);
    // The header replaces the whole log and is built from the names and code now in the state.
    rewriteLog(answerlog::examinationHeader(state_.displayNames, state_.testCode));
    // The sums are zeroed after nextQuestion, because recordExamination adds to them for each
    // marked answer and they must start from nothing.
    state_.pointsPossible = 0;
    state_.pointsScored = 0;
    state_.testFinished = false;
}

EnterOutcome ExerciseSession::stepExamination() {
    // Once the last position has been passed, each call returns an empty outcome, so further steps
    // do nothing.
    if (state_.testFinished) return {};
    // A file written with a line break inside an answer meant a blank there.
    const QString statement = lineBreaksToBlanks(currentQuestion().statement);
    // The caret and anchor sit at the end, as if the answer had just been typed, and enter marks
    // it the way a teacher's session does.
    return enter(statement, int(statement.size()), int(statement.size()));
}

}  // namespace bsql
