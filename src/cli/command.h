#pragma once

// What the commands of brenvals-sql-cli share: the option parser of one command, printing, the
// stop signals and the options that several commands take.
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <csignal>
#include <optional>
#include <vector>

#include "common/name_lists.h"
#include "questions/question_bank.h"
#include "questions/question_file.h"

namespace bsql::cli {

inline const QString kProgram = QStringLiteral("brenvals-sql-cli");

// UTF-8 to standard output and standard error.
void out(const QString& text);
void err(const QString& text);

// Text from a file or an argument, made safe to print on a terminal: each control character (an
// escape sequence's ESC among them) is shown as \xHH instead of being sent raw.
QString escapeControls(const QString& text);

// The options that several commands take, each declared once, with one help text, by
// Command::addCommonOption.
enum class CommonOption {
    Master,      // --master PATH: the master database
    Vocabulary,  // --vocabulary FILE: the 16 drawn names
    Questions,   // --questions FILE: a school's question file
    TimeLimit,   // --time-limit SECONDS: how long a statement may run
};

// The options of one command, on a parser of its own. Bad usage is one line on standard error
// and exit status 2; --help prints the command's help and exit status 0.
class Command {
public:
    Command(QString name, const QString& arguments, const QString& description);

    void addOption(const QString& name, const QString& description, const QString& valueName = {});
    void addCommonOption(CommonOption option);
    void addArgument(const QString& name, const QString& description);

    // The exit status when the command is done with (help shown or bad usage), otherwise none.
    std::optional<int> parse(const QStringList& args);

    int usageError(const QString& message) const;

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name, const QString& fallback = {}) const {
        return parser_.isSet(name) ? parser_.value(name) : fallback;
    }
    QStringList positional() const { return parser_.positionalArguments(); }

    // --master, or the master of the desktop program's directory.
    QString masterPath() const;
    // The master's bytes, read (and checked to be a master) once however often they are asked
    // for; nullopt with *error saying why it cannot be used.
    std::optional<QByteArray> master(QString* error);
    // --time-limit, or the desktop program's time limit when it is not given; nullopt with
    // *error when it is no whole number of seconds, 0 or more.
    std::optional<int> timeLimitSeconds(QString* error) const;

private:
    QString helpText() const;

    QString name_;
    QString arguments_;
    QCommandLineParser parser_;
    QCommandLineOption help_{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                             QStringLiteral("Show this help.")};
    std::optional<QByteArray> master_;
};

// While a temporary file exists, SIGINT and SIGTERM stop the statement or the transfer instead
// of the program, so the file is removed; afterwards the program ends as the signal asked.
class StopSignals {
public:
    StopSignals();
    ~StopSignals() { restore(); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool pending();
    // A progress callback for the working database: a caught signal stops the statement.
    static bool keepRunning(void*) { return !pending(); }

    // Called once the temporary files are gone.
    void endAsAsked();

private:
    void restore();

    static constexpr int kSignals[2] = {SIGINT, SIGTERM};
    struct sigaction previous_[2]{};
    bool restored_ = false;
};

// --slot of answer.
extern const QString kSlotHelp;
// The 16 names of a vocabulary file (the first 16 lines of an answer file), or an error.
std::optional<NameList> readVocabulary(const QString& path, QString* error);
// The value of --slot, or an error when it names no bank slot: 0 to 55, or to the last of a
// school's records when slotCount counts them too.
std::optional<int> bankSlot(const Command& command, QString* error,
                            int slotCount = kBankRecordCount);

// A school's question file read and checked as the desktop program checks it at start (the
// master's bytes for running each record's answer). The file, its faults in line order; nullopt
// with *error saying why when it cannot be read at all.
struct CheckedQuestionFile {
    QuestionFile file;
    std::vector<QuestionFileFault> faults;
};
std::optional<CheckedQuestionFile> checkedQuestionFile(const QString& path,
                                                       const QByteArray& master, QString* error);
// A fault as the tool prints it: "FILE:LINE: reason", "FILE: reason" for the file as a whole.
QString faultLine(const QString& path, const QuestionFileFault& fault);
// The master of the desktop program's directory.
QString defaultMaster();

// The first line of FILE, or of standard input for "-".
std::optional<QString> readPassword(const QString& path, QString* error);

int commandBank(const QStringList& args);
int commandVocabulary(const QStringList& args);
int commandAnswer(const QStringList& args);
int commandCheck(const QStringList& args);
int commandDownload(const QStringList& args);
int commandGrade(const QStringList& args);
int commandQuestion(const QStringList& args);
int commandTeacherLogin(const QStringList& args);
int commandSchoolQuestions(const QStringList& args);

}  // namespace bsql::cli
