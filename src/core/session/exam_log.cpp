// The test's answer log as the session keeps it: an old log taken up again or kept aside when a
// test starts, every entry appended as it is given, and the hand-in.
#include <QCoreApplication>
#include <QDir>

#include "common/text_file.h"
#include "session/examination.h"
#include "session/exercise_session.h"

namespace bsql {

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

}  // namespace bsql
