// The test's answer log as the session keeps it: an old log taken up again or kept aside when a
// test starts, every entry appended as it is given, and the hand-in.
#include <QCoreApplication>
#include <QDir>
#include <utility>

#include "common/text_file.h"
#include "session/examination.h"
#include "session/exercise_session.h"

namespace bsql {

ExerciseSession::OldLog ExerciseSession::findOldLog() const {
    OldLog found;
    QString why;
    const std::optional<QString> text = log_.read(&why);
    if (!text && why.isEmpty()) return found;
    if (text && text->isEmpty()) return found;
    found.kind = OldLog::Kind::NotATest;
    if (!text) return found;
    const QStringList lines = answerlog::logLines(*text);
    found.file = answerlog::parseAnswerFile(lines, state_.schoolQuestions, nullptr);
    // A test with nothing answered holds nothing typed; an examination's log (its first entry
    // opens with an empty line) can be made again from its answer file.
    if (found.file && answerlog::answeredPositions(*found.file) == 0) return {};
    const int header = kVocabularySlots + 1;
    if (!found.file && lines.size() > header && lines[header].isEmpty() &&
        answerlog::decodeTestCode(lines[header - 1], nullptr))
        return {};
    // A log noted as handed in is kept all the same: the note is only a fingerprint, which
    // anyone can write, and a log wrongly taken for handed in must not go.
    if (log_.handedIn())
        found.kind = OldLog::Kind::HandedIn;
    else if (found.file)
        found.kind = OldLog::Kind::Unfinished;
    return found;
}

std::optional<QString> ExerciseSession::keepOldLog(const QString& otherwise) {
    QString why;
    const std::optional<QString> kept = log_.keepAside(&why);
    if (!kept)
        prompts_.inform(QCoreApplication::translate("bsql::ExerciseSession",
                                                    "The answers in %1 could not be kept: %2.")
                                .arg(QDir::toNativeSeparators(log_.name()), why) +
                            QStringLiteral("\n\n") + otherwise,
                        QCoreApplication::translate("bsql::ExerciseSession", "Warning"),
                        PromptIcon::Exclamation);
    return kept;
}

bool ExerciseSession::takeUpOldLog(StartOutcome& result,
                                   std::optional<answerlog::AnswerFile>& unfinished) {
    OldLog old = findOldLog();
    if (old.kind == OldLog::Kind::None) return true;
    const QString logName = QDir::toNativeSeparators(log_.name());
    if (old.kind == OldLog::Kind::Unfinished) {
        const PromptAnswer answer = prompts_.ask(
            {QCoreApplication::translate(
                 "bsql::ExerciseSession",
                 "The answer log %1 holds a test that was not handed in: %2 of %3 "
                 "questions answered, on %4.\n\nDo you want to continue that test?"
                 "\n\nYes: the same test, with the answers given so far.\nNo: a "
                 "new test. The old answers are kept beside the log, in a file whose "
                 "name says when they were written.")
                 .arg(logName, QString::number(answerlog::answeredPositions(*old.file)),
                      QString::number(old.file->code.order.size()),
                      answerlog::testDateWords(old.file->code)),
             QCoreApplication::translate("bsql::ExerciseSession", "Test not handed in"),
             PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes});
        if (answer == PromptAnswer::Yes) {
            unfinished = std::move(old.file);
            return true;
        }
    }
    const std::optional<QString> kept = keepOldLog(QCoreApplication::translate(
        "bsql::ExerciseSession", "No new test is started, so that nothing is lost."));
    if (!kept) return false;
    result.keptAs = *kept;
    // Answers that cannot be read back as a test are kept all the same; say where they are.
    if (old.kind == OldLog::Kind::NotATest)
        prompts_.inform(
            QCoreApplication::translate("bsql::ExerciseSession",
                                        "The answer log %1 held answers that cannot be read back "
                                        "as a test. They are kept in %2.")
                .arg(logName, QDir::toNativeSeparators(*kept)),
            QCoreApplication::translate("bsql::ExerciseSession", "Test"), PromptIcon::Information);
    return true;
}

bool ExerciseSession::keepTestForTeacher(const QString& command) {
    const OldLog old = findOldLog();
    if (old.kind == OldLog::Kind::None) return true;
    if (old.kind != OldLog::Kind::HandedIn) {
        const QString logName = QDir::toNativeSeparators(log_.name());
        const QString holds =
            old.file ? QCoreApplication::translate(
                           "bsql::ExerciseSession",
                           "The answer log %1 holds a test that was not handed in: %2 of %3 "
                           "questions answered, on %4.")
                           .arg(logName, QString::number(answerlog::answeredPositions(*old.file)),
                                QString::number(old.file->code.order.size()),
                                answerlog::testDateWords(old.file->code))
                     : QCoreApplication::translate(
                           "bsql::ExerciseSession",
                           "The answer log %1 holds answers that were not handed in.")
                           .arg(logName);
        const PromptAnswer answer = prompts_.ask(
            {holds + QStringLiteral("\n\n") +
                 QCoreApplication::translate(
                     "bsql::ExerciseSession",
                     "\"%1\" writes a new answer log in its place.\n\nYes: keep those "
                     "answers beside the log, in a file whose name says when they were "
                     "written, and go on.\nNo: stop, and change nothing.")
                     .arg(command),
             command, PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes});
        if (answer != PromptAnswer::Yes) return false;
    }
    const std::optional<QString> kept =
        keepOldLog(QCoreApplication::translate("bsql::ExerciseSession",
                                               "\"%1\" changes nothing, so that nothing is lost.")
                       .arg(command));
    if (!kept) return false;
    // Only a test can be taken up again once the teacher is done.
    if (old.kind == OldLog::Kind::Unfinished) keptForTeacher_ = *kept;
    return true;
}

std::optional<StartOutcome> ExerciseSession::leaveExamination() {
    logOut();
    if (!examined_) return std::nullopt;
    examined_ = false;
    const QString kept = std::exchange(keptForTeacher_, QString());
    // The test kept aside for the examination goes back in place of the examination's log
    // (which its answer file can make again), and on where the student was.
    if (!kept.isEmpty() && log_.putBack(kept, nullptr)) {
        const std::optional<QString> text = log_.read(nullptr);
        auto file = text ? answerlog::parseAnswerFile(answerlog::logLines(*text),
                                                      state_.schoolQuestions, nullptr)
                         : std::nullopt;
        if (file) {
            StartOutcome result;
            state_.answeredRight.fill(false);
            state_.lastQuestionNoted = false;
            continueTest(*file, result);
            return result;
        }
    }
    return start(Mode::Test, QString());
}

void ExerciseSession::continueTest(const answerlog::AnswerFile& file, StartOutcome& result) {
    state_.programMode = Mode::Test;
    loadQuestionBank(state_.questions);
    loadSchoolQuestions(state_.questions, state_.schoolQuestions);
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
