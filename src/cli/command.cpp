/*
 * Shared plumbing for the command-line commands: raw output to standard output and standard error,
 * a Command wrapper around QCommandLineParser, and readers for the vocabulary, slot, question file
 * and password. A command is built, its options are added, then parse is called; parse returns a
 * status when the command must end at once (2 for bad arguments, 0 after help) and nullopt to go
 * on. master() reads the master image at most once per Command and keeps it. StopSignals puts a
 * flag in place of the stop signals' handlers, long runs poll it through pending(), and endAsAsked
 * puts the old handlers back and re-raises.
 */
#include "command.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "answerlog/answer_log.h"
#include "authoring/question_file_check.h"
#include "common/settings_keys.h"
#include "common/text_file.h"
#include "common/text_util.h"
#include "marking/answer_file_grader.h"
#include "questions/question_bank.h"
#include "startup/startup.h"

namespace bsql::cli {

// Writes the UTF-8 bytes as they are with no newline added; callers append their own.
void out(const QString& text) {
    QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void err(const QString& text) {
    QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

QString escapeControls(const QString& text) {
    return text::visibleControls(text);
}

Command::Command(QString name, const QString& arguments, const QString& description)
    : name_(std::move(name)), arguments_(arguments) {
    parser_.setApplicationDescription(description);
    // Single-dash words such as -slot are read as the long option, not as a run of one-letter
    // options.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // help_ is added to every command, so parse can answer --help before any command-specific
    // check runs.
    parser_.addOption(help_);
}

void Command::addOption(const QString& name, const QString& description, const QString& valueName) {
    parser_.addOption(QCommandLineOption(name, description, valueName));
}

void Command::addCommonOption(CommonOption option) {
    switch (option) {
        case CommonOption::Master:
            addOption(QStringLiteral("master"),
                      QStringLiteral("The master database (default: taxreg000.mdb in the desktop "
                                     "program's directory)."),
                      QStringLiteral("PATH"));
            return;
        case CommonOption::Vocabulary:
            addOption(QStringLiteral("vocabulary"),
                      QStringLiteral("File of the drawn names: 16 lines, as the vocabulary "
                                     "command prints them or as an answer file begins."),
                      QStringLiteral("FILE"));
            return;
        case CommonOption::Questions:
            addOption(QStringLiteral("questions"),
                      QStringLiteral("A school's question file, whose records take slots 56 "
                                     "onwards, after the bank's; a file with faults is refused, "
                                     "each fault said with its line."),
                      QStringLiteral("FILE"));
            return;
        case CommonOption::TimeLimit:
            addOption(QStringLiteral("time-limit"),
                      QStringLiteral("Stop a statement after SECONDS and count it wrong; 0: no "
                                     "limit (default: the setting queryTimeLimitSeconds, 10)."),
                      QStringLiteral("SECONDS"));
            return;
    }
}

QString Command::masterPath() const {
    return value(QStringLiteral("master"), defaultMaster());
}

// The image is kept only once it reads successfully, so a failed read leaves nothing stored and a
// later call tries again.
std::optional<QByteArray> Command::master(QString* error) {
    if (!master_) {
        auto bytes = marking::readMasterImage(masterPath(), error);
        if (!bytes) return std::nullopt;
        master_ = std::move(bytes);
    }
    return master_;
}

// With no --time-limit the stored setting is used, falling back to the default when it is absent
// or not a whole number; a given value must parse and be at least 0, so "1.5" and "-1" are
// refused.
std::optional<int> Command::timeLimitSeconds(QString* error) const {
    bool ok = false;
    if (!isSet(QStringLiteral("time-limit"))) {
        const int stored =
            settings::openSettings()->value(settings::kQueryTimeLimitSecondsKey).toInt(&ok);
        return ok ? stored : settings::kQueryTimeLimitSecondsDefault;
    }
    const int seconds = value(QStringLiteral("time-limit")).toInt(&ok);
    if (!ok || seconds < 0) {
        *error = QStringLiteral("--time-limit must be a whole number of seconds, 0 or more");
        return std::nullopt;
    }
    return seconds;
}

void Command::addArgument(const QString& name, const QString& description) {
    parser_.addPositionalArgument(name, description);
}

std::optional<int> Command::parse(const QStringList& args) {
    // kProgram is put in front because the parser takes the first element as the program name and
    // would otherwise swallow the command's first argument.
    if (!parser_.parse(QStringList{kProgram} + args)) return usageError(parser_.errorText());
    if (parser_.isSet(help_)) {
        out(helpText());
        return 0;
    }
    return std::nullopt;
}

int Command::usageError(const QString& message) const {
    // For example: "kProgram check: check needs --slot N (see kProgram check --help)"; usage
    // errors always give exit status 2.
    err(QStringLiteral("%1 %2: %3 (see %1 %2 --help)\n").arg(kProgram, name_, message));
    return 2;
}

// The parser's own usage line names the program file and puts [options] before the command;
// ours reads as the command is typed.
QString Command::helpText() const {
    // Only the parser's first line, its usage line, is replaced; the description and option list
    // that follow are kept as they are.
    QString text = parser_.helpText();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    QString usage = QStringLiteral("Usage: %1 %2 [options]").arg(kProgram, name_);
    if (!arguments_.isEmpty()) usage += QLatin1Char(' ') + arguments_;
    return usage + QLatin1Char('\n') + (lineEnd < 0 ? QString() : text.mid(lineEnd));
}

namespace {

// Holds the number of the last stop signal caught, 0 when none; it is a volatile sig_atomic_t
// because it is written from a signal handler.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

StopSignals::StopSignals() {
    // sa_flags stays zero and the mask empty; each previous action is saved in previous_ so
    // restore can put it back.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

bool StopSignals::pending() {
    return stopSignal != 0;
}

void StopSignals::endAsAsked() {
    restore();
    // Restoring first means the re-raised signal goes to the earlier handler, not back to
    // onStopSignal.
    if (pending()) std::raise(stopSignal);
}

void StopSignals::restore() {
    // restored_ makes restore idempotent, so repeated calls cannot overwrite the saved actions
    // with stale ones.
    if (restored_) return;
    restored_ = true;
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

const QString kSlotHelp = QStringLiteral("Bank slot of the question, 0 to 55.");

std::optional<NameList> readVocabulary(const QString& path, QString* error) {
    // An answer file may serve as the vocabulary file, so it has the same bound.
    auto lines = textfile::readLinesUpTo(path, answerlog::kMaxAnswerFileBytes, error);
    if (!lines) {
        *error = QStringLiteral("cannot read the vocabulary file: ") + *error;
        return std::nullopt;
    }
    // More than 16 lines are accepted and only the first 16 are used, so an answer file, which
    // begins with the names, can serve directly.
    if (lines->size() < kVocabularySlots) {
        *error = QStringLiteral("the vocabulary file must hold 16 names, one per line");
        return std::nullopt;
    }
    NameList names;
    for (int i = 0; i < kVocabularySlots; ++i) names[i] = (*lines)[i];
    return names;
}

std::optional<int> bankSlot(const Command& command, QString* error, int slotCount) {
    bool ok = false;
    int slot = command.value(QStringLiteral("slot")).toInt(&ok);
    // With a slot count of 56, "56", "-1" and "x" are all refused with "from 0 to 55".
    if (!ok || slot < 0 || slot >= slotCount) {
        *error = QStringLiteral("--slot must be a bank slot from 0 to %1").arg(slotCount - 1);
        return std::nullopt;
    }
    return slot;
}

std::optional<CheckedQuestionFile> checkedQuestionFile(const QString& path,
                                                       const QByteArray& master, QString* error) {
    QString why;
    auto file = readQuestionFile(path, &why);
    if (!file) {
        *error = QStringLiteral("cannot read the question file %1: %2").arg(path, why);
        return std::nullopt;
    }
    // Only a read failure is returned as an error; faults in a readable file are carried in
    // checked.faults for the caller to report.
    CheckedQuestionFile checked{*file, checkQuestionFile(*file, master)};
    return checked;
}

QString faultLine(const QString& path, const QuestionFileFault& fault) {
    // A line of 0 or less marks a fault of the whole file, written as "FILE: reason" rather than
    // "FILE:LINE: reason".
    if (fault.line <= 0) return escapeControls(QStringLiteral("%1: %2").arg(path, fault.reason));
    return escapeControls(QStringLiteral("%1:%2: %3").arg(path).arg(fault.line).arg(fault.reason));
}

std::optional<QString> readPassword(const QString& path, QString* error) {
    QFile file;
    // "-" reads the password from standard input instead of a named file.
    const bool opened = path == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        *error =
            QStringLiteral("cannot read the password file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // A password is a line of a few words; a file without end (/dev/zero) is not read on.
    constexpr qint64 kLongestPassword = 4096;
    // Only the first line is read, and the read is bounded a little past the limit so that an
    // overlong line still shows as too long once its line end is chopped.
    QByteArray line = file.readLine(kLongestPassword + 2);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (line.size() > kLongestPassword) {
        *error = QStringLiteral("the password in %1 is longer than %2 bytes")
                     .arg(path)
                     .arg(kLongestPassword);
        return std::nullopt;
    }
    return QString::fromUtf8(line);
}

QString defaultMaster() {
    // An empty argument lets resolveProgramDirectory find the directory itself; the master is that
    // directory's default master file.
    return programFiles(QDir(resolveProgramDirectory({})).absolutePath()).master;
}

}  // namespace bsql::cli
