// brenvals-sql-cli: the program's rules from the command line, for checking statements and
// answer files without the desktop windows.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <optional>
#include <set>

#include "answerlog/answer_file_grader.h"
#include "answerlog/teacher_login.h"
#include "common/name_lists.h"
#include "common/random.h"
#include "common/text_file.h"
#include "database/engine_memory.h"
#include "download/master_download.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/vocabulary.h"
#include "session/exercise_session.h"
#include "startup/startup.h"

using namespace bsql;

namespace {

const QString kProgram = QStringLiteral("brenvals-sql-cli");

const char* const kUsage =
    "Usage: brenvals-sql-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  bank                 print the 56 question records, one per line, in slot order\n"
    "  vocabulary [--seed N]\n"
    "                       draw table and column names and print the 16 names, one per line\n"
    "  answer --vocabulary FILE --slot N\n"
    "                       print the model answer of bank slot N written with the names of FILE\n"
    "  check --vocabulary FILE --slot N [--mode 1|2] [--spelling on|off] [--master PATH]\n"
    "        [--time-limit SECONDS] STATEMENT\n"
    "                       run one statement as Enter does in the exercise window and check\n"
    "                       it against the question in bank slot N; STATEMENT - reads standard\n"
    "                       input. Prints one JSON object. Exit status 0 correct, 1 wrong or\n"
    "                       rejected, 2 bad usage.\n"
    "  download [--program-dir DIR] [--master PATH] [--url ftp://HOST:PORT/PATH]\n"
    "           [--path PATH] [--user NAME] [--password-file FILE] [--tls | --no-tls]\n"
    "           [--timeout SECONDS]\n"
    "                       fetch a new master database from the FTP server, check it and put\n"
    "                       it in place, as \"&Update database\" does. Exit status 0 when a new\n"
    "                       master is in place, 1 when the download failed, 2 bad usage.\n"
    "  grade [--master PATH] [--out DIR] [--jobs N] [--time-limit SECONDS] FILE...\n"
    "                       mark saved answer files as \"Examine answers\" does and print\n"
    "                       file,scored,possible for each; the examination logs go to DIR,\n"
    "                       or to standard output for one FILE without --out. Exit status 0\n"
    "                       all marked, 1 a file could not be read, 2 bad usage.\n"
    "  teacher-login [--user NAME] --password-file FILE\n"
    "                       set the teacher's user name and password for \"Examine answers\"\n"
    "                       and \"Resume Test\"; only a hash of the password is stored.\n"
    "\n"
    "Options:\n"
    "  -h, --help           show this text\n"
    "  --version            show the version\n"
    "\n"
    "brenvals-sql-cli COMMAND --help describes one command and its options.\n";

void out(const QString& text) {
    QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void err(const QString& text) {
    QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

// The options of one command, on a parser of its own. Bad usage is one line on standard error
// and exit status 2; --help prints the command's help and exit status 0.
class Command {
public:
    Command(QString name, const QString& arguments, const QString& description)
        : name_(std::move(name)), arguments_(arguments) {
        parser_.setApplicationDescription(description);
        parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser_.addOption(help_);
    }

    void addOption(const QString& name, const QString& description, const QString& valueName = {}) {
        parser_.addOption(QCommandLineOption(name, description, valueName));
    }
    void addArgument(const QString& name, const QString& description) {
        parser_.addPositionalArgument(name, description);
    }

    // The exit status when the command is done with (help shown or bad usage), otherwise none.
    std::optional<int> parse(const QStringList& args) {
        if (!parser_.parse(QStringList{kProgram} + args)) return usageError(parser_.errorText());
        if (parser_.isSet(help_)) {
            out(helpText());
            return 0;
        }
        return std::nullopt;
    }

    int usageError(const QString& message) const {
        err(QStringLiteral("%1 %2: %3 (see %1 %2 --help)\n").arg(kProgram, name_, message));
        return 2;
    }

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name, const QString& fallback = {}) const {
        return parser_.isSet(name) ? parser_.value(name) : fallback;
    }
    QStringList positional() const { return parser_.positionalArguments(); }

private:
    // The parser's own usage line names the program file and puts [options] before the
    // command; ours reads as the command is typed.
    QString helpText() const {
        QString text = parser_.helpText();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        QString usage = QStringLiteral("Usage: %1 %2 [options]").arg(kProgram, name_);
        if (!arguments_.isEmpty()) usage += QLatin1Char(' ') + arguments_;
        return usage + QLatin1Char('\n') + (lineEnd < 0 ? QString() : text.mid(lineEnd));
    }

    QString name_;
    QString arguments_;
    QCommandLineParser parser_;
    QCommandLineOption help_{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                             QStringLiteral("Show this help.")};
};

int commandBank(const QStringList& args) {
    Command command(QStringLiteral("bank"), {},
                    QStringLiteral("Prints the 56 question records, one per line, in slot order."));
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("bank takes no arguments"));
    QuestionSet set;
    loadQuestionBank(set);
    for (int slot = 0; slot < kListSlots && !set.questionBank[slot].isEmpty(); ++slot)
        out(set.questionBank[slot] + QLatin1Char('\n'));
    return 0;
}

int commandVocabulary(const QStringList& args) {
    Command command(QStringLiteral("vocabulary"), {},
                    QStringLiteral("Draws the table and column names as a mode start does and "
                                   "prints the 16 names, one per line."));
    command.addOption(QStringLiteral("seed"),
                      QStringLiteral("Seed of the draw, a whole number (default: the time of day); "
                                     "the same seed gives the same names."),
                      QStringLiteral("N"));
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("unexpected argument ") + command.positional()[0]);
    std::unique_ptr<RandomSource> random;
    if (command.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        qulonglong seed = command.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok) return command.usageError(QStringLiteral("--seed needs a whole number"));
        random = std::make_unique<SeededRandom>(seed);
    } else {
        random = std::make_unique<SeededRandom>();
    }
    NameList display, schema;
    drawVocabulary(display, schema, *random);
    for (int slot = 0; slot < kVocabularySlots; ++slot) out(display[slot] + QLatin1Char('\n'));
    return 0;
}

// The 16 names of a vocabulary file (the first 16 lines of an answer file), or an error.
std::optional<NameList> readVocabulary(const QString& path, QString* error) {
    auto lines = textfile::readLines(path, error);
    if (!lines) {
        *error = QStringLiteral("cannot read the vocabulary file: ") + *error;
        return std::nullopt;
    }
    if (lines->size() < kVocabularySlots) {
        *error = QStringLiteral("the vocabulary file must hold 16 names, one per line");
        return std::nullopt;
    }
    NameList names;
    for (int i = 0; i < kVocabularySlots; ++i) names[i] = (*lines)[i];
    return names;
}

const QString kVocabularyHelp = QStringLiteral(
    "File of the drawn names: 16 lines, as the vocabulary command prints them or as an answer "
    "file begins.");
const QString kSlotHelp = QStringLiteral("Bank slot of the question, 0 to 55.");

std::optional<int> bankSlot(const Command& command, QString* error) {
    bool ok = false;
    int slot = command.value(QStringLiteral("slot")).toInt(&ok);
    if (!ok || slot < 0 || slot >= kBankRecordCount) {
        *error = QStringLiteral("--slot must be a bank slot from 0 to 55");
        return std::nullopt;
    }
    return slot;
}

int commandAnswer(const QStringList& args) {
    Command command(QStringLiteral("answer"), {},
                    QStringLiteral("Prints the model answer of a question, written with the "
                                   "drawn names of a vocabulary file."));
    command.addOption(QStringLiteral("vocabulary"), kVocabularyHelp, QStringLiteral("FILE"));
    command.addOption(QStringLiteral("slot"), kSlotHelp, QStringLiteral("N"));
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("unexpected argument ") + command.positional()[0]);
    if (!command.isSet(QStringLiteral("vocabulary")))
        return command.usageError(QStringLiteral("answer needs --vocabulary FILE"));
    if (!command.isSet(QStringLiteral("slot")))
        return command.usageError(QStringLiteral("answer needs --slot N"));
    QString error;
    auto slot = bankSlot(command, &error);
    if (!slot) return command.usageError(error);
    auto names = readVocabulary(command.value(QStringLiteral("vocabulary")), &error);
    if (!names) return command.usageError(error);
    out(renderModelAnswer(*slot, *names) + QLatin1Char('\n'));
    return 0;
}

int storedTimeLimitSeconds();

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
}

// While a temporary working copy exists, SIGINT and SIGTERM stop the statement instead of the
// program, so the copy is removed; afterwards the program ends as the signal asked.
class StopSignals {
public:
    StopSignals() {
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~StopSignals() { restore(); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool pending() { return stopSignal != 0; }
    // A progress callback for the database door: a caught signal stops the statement.
    static bool keepRunning(void*) { return !pending(); }

    // Called once the temporary files are gone.
    void endAsAsked() {
        restore();
        if (pending()) std::raise(stopSignal);
    }

private:
    void restore() {
        if (restored_) return;
        restored_ = true;
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    }

    static constexpr int kSignals[2] = {SIGINT, SIGTERM};
    struct sigaction previous_[2]{};
    bool restored_ = false;
};

struct CheckRun {
    QString master;
    int slot = 0;
    int mode = 2;
    bool spelling = true;
    int timeLimitSeconds = 0;
    NameList names;
    QString statement;
};

// Runs the statement on a working copy in a temporary directory, which is gone when this returns.
int runCheck(const Command& command, const CheckRun& run) {
    QTemporaryDir work;
    if (!work.isValid())
        return command.usageError(QStringLiteral("cannot make a temporary directory"));
    ProgramFiles files = programFiles(work.path());
    files.master = run.master;
    QString error;
    if (!copyMasterOverWorking(files, &error))
        return command.usageError(QStringLiteral("cannot copy the master database: ") + error);
    DbError dbError;
    auto database = WorkingDatabase::openFile(files.working, &dbError);
    if (!database)
        return command.usageError(QStringLiteral("cannot open the working copy: ") +
                                  dbError.display());
    database->setTimeLimit(run.timeLimitSeconds);
    database->setProgressCallback(&StopSignals::keepRunning, nullptr);
    if (StopSignals::pending()) return 1;

    NameList names = run.names;
    const EnterOutcome outcome =
        checkStatement(run.statement, run.slot, Mode(run.mode), run.spelling, names, *database);
    if (StopSignals::pending()) return 1;
    QString verdict = outcome.rejected                      ? QStringLiteral("rejected")
                      : outcome.verdict == Verdict::Correct ? QStringLiteral("correct")
                                                            : QStringLiteral("wrong");
    QJsonObject result{
        {QStringLiteral("normalised"), outcome.statement},
        {QStringLiteral("executed"), outcome.executed},
        {QStringLiteral("verdict"), verdict},
        {QStringLiteral("message"), outcome.message},
        {QStringLiteral("error"),
         outcome.error ? QJsonValue(outcome.error->display()) : QJsonValue()},
    };
    out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) +
        QLatin1Char('\n'));
    return outcome.verdict == Verdict::Correct && !outcome.rejected ? 0 : 1;
}

int commandCheck(const QStringList& args) {
    Command command(
        QStringLiteral("check"), QStringLiteral("STATEMENT"),
        QStringLiteral(
            "Runs one statement as Enter does in the exercise window: it is tidied, translated "
            "from the drawn names, run on a fresh working copy of the master and checked against "
            "the question in bank slot N.\nPrints one JSON object with the keys normalised, "
            "executed, verdict (correct, wrong or rejected), message and error.\nExit status: 0 "
            "correct, 1 wrong or rejected, 2 bad usage."));
    command.addOption(QStringLiteral("vocabulary"), kVocabularyHelp, QStringLiteral("FILE"));
    command.addOption(QStringLiteral("slot"), kSlotHelp, QStringLiteral("N"));
    command.addOption(QStringLiteral("mode"),
                      QStringLiteral("The program mode the statement is checked in: 1 practise "
                                     "with the test questions, 2 test yourself (default 2)."),
                      QStringLiteral("1|2"));
    command.addOption(QStringLiteral("spelling"),
                      QStringLiteral("The spelling option: on rejects unknown words (default on)."),
                      QStringLiteral("on|off"));
    command.addOption(QStringLiteral("master"),
                      QStringLiteral("The master database to copy (default: the master of the "
                                     "desktop program)."),
                      QStringLiteral("PATH"));
    command.addOption(QStringLiteral("time-limit"),
                      QStringLiteral("Stop the statement after SECONDS; 0: no limit (default: the "
                                     "setting queryTimeLimitSeconds, 10)."),
                      QStringLiteral("SECONDS"));
    command.addArgument(QStringLiteral("STATEMENT"),
                        QStringLiteral("The statement as typed; - reads it from standard input."));
    if (auto done = command.parse(args)) return *done;
    if (!command.isSet(QStringLiteral("vocabulary")))
        return command.usageError(QStringLiteral("check needs --vocabulary FILE"));
    if (!command.isSet(QStringLiteral("slot")))
        return command.usageError(QStringLiteral("check needs --slot N"));
    const QStringList positional = command.positional();
    if (positional.size() != 1)
        return command.usageError(
            QStringLiteral("check needs exactly one STATEMENT (or - for standard input)"));

    QString error;
    auto slotValue = bankSlot(command, &error);
    if (!slotValue) return command.usageError(error);
    const int slot = *slotValue;
    bool ok = false;
    int mode = command.value(QStringLiteral("mode"), QStringLiteral("2")).toInt(&ok);
    if (!ok || (mode != 1 && mode != 2))
        return command.usageError(QStringLiteral("--mode must be 1 or 2"));
    QString spellingText = command.value(QStringLiteral("spelling"), QStringLiteral("on"));
    if (spellingText != QLatin1String("on") && spellingText != QLatin1String("off"))
        return command.usageError(QStringLiteral("--spelling must be on or off"));
    CheckRun run;
    run.slot = slot;
    run.mode = mode;
    run.spelling = spellingText == QLatin1String("on");
    run.timeLimitSeconds = storedTimeLimitSeconds();
    if (command.isSet(QStringLiteral("time-limit"))) {
        run.timeLimitSeconds = command.value(QStringLiteral("time-limit")).toInt(&ok);
        if (!ok || run.timeLimitSeconds < 0)
            return command.usageError(
                QStringLiteral("--time-limit must be a whole number of seconds, 0 or more"));
    }

    auto names = readVocabulary(command.value(QStringLiteral("vocabulary")), &error);
    if (!names) return command.usageError(error);
    run.names = *names;

    run.statement = positional[0];
    if (run.statement == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return command.usageError(QStringLiteral("cannot read standard input"));
        run.statement = QString::fromUtf8(in.readAll());
        while (run.statement.endsWith(QLatin1Char('\n')) ||
               run.statement.endsWith(QLatin1Char('\r')))
            run.statement.chop(1);
    }

    QString directory = qEnvironmentVariable("BRENVALS_PROGRAM_DIR");
    if (directory.isEmpty()) directory = programDirectory(QCoreApplication::applicationDirPath());
    run.master = command.value(QStringLiteral("master"),
                               programFiles(QDir(directory).absolutePath()).master);
    if (!QFile::exists(run.master))
        return command.usageError(QStringLiteral("cannot find the master database ") + run.master);
    StopSignals stopSignals;
    const int status = runCheck(command, run);
    stopSignals.endAsAsked();
    return status;
}

// The first line of FILE, or of standard input for "-".
std::optional<QString> readPassword(const QString& path, QString* error) {
    QFile file;
    const bool opened = path == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        *error =
            QStringLiteral("cannot read the password file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    return QString::fromUtf8(line);
}

// Server, port and path from an ftp:// address; the login has options of its own.
bool applyUrl(const QString& text, DownloadConfig& config, QString* error) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("ftp") || url.host().isEmpty()) {
        *error = QStringLiteral("--url must be ftp://HOST:PORT/PATH");
        return false;
    }
    if (!url.userInfo().isEmpty()) {
        *error = QStringLiteral(
            "--url must not hold a user name or password; use --user and "
            "--password-file");
        return false;
    }
    if (url.hasQuery() || url.hasFragment()) {
        *error = QStringLiteral("--url must not hold ? or # (write them as %3F and %23)");
        return false;
    }
    config.host = url.host();
    config.port = url.port(DownloadConfig::kDefaultPort);
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.isEmpty() && path != QLatin1String("/")) config.remotePath = path;
    return true;
}

int commandDownload(const QStringList& args) {
    Command command(
        QStringLiteral("download"), {},
        QStringLiteral(
            "Fetches a new master database from the FTP server, checks it and puts it in place "
            "of taxreg000.mdb in the program directory, as \"&Update database\" does (the "
            "desktop program runs this command for it); the old master stays whenever anything "
            "goes wrong. The server, user name and password come from the program's settings; "
            "the options override them for this run.\nProgress goes to standard error. SIGINT "
            "or SIGTERM stops the download: the old master stays, the temporary file is "
            "removed, and the command then ends by the signal.\nExit status: 0 a new master is "
            "in place, 1 the download failed, 2 bad usage."));
    command.addOption(QStringLiteral("program-dir"),
                      QStringLiteral("The program directory (default: the one the desktop "
                                     "program uses)."),
                      QStringLiteral("DIR"));
    command.addOption(QStringLiteral("master"),
                      QStringLiteral("The master database to replace (default: taxreg000.mdb in "
                                     "the program directory)."),
                      QStringLiteral("PATH"));
    command.addOption(QStringLiteral("url"),
                      QStringLiteral("The server and the file, ftp://HOST:PORT/PATH; the port "
                                     "defaults to 21."),
                      QStringLiteral("URL"));
    command.addOption(QStringLiteral("path"),
                      QStringLiteral("The file on the server, as the setting downloadPath: a "
                                     "leading / starts at the server's root, otherwise at the "
                                     "login folder. Overrides the path of --url."),
                      QStringLiteral("PATH"));
    command.addOption(QStringLiteral("user"), QStringLiteral("The user name on the server."),
                      QStringLiteral("NAME"));
    command.addOption(QStringLiteral("password-file"),
                      QStringLiteral("Read the password from the first line of FILE; - reads "
                                     "standard input. The password is never an argument, as "
                                     "other users could see it in the process list."),
                      QStringLiteral("FILE"));
    command.addOption(QStringLiteral("tls"),
                      QStringLiteral("Use FTP over TLS: no login or file travels in the clear."));
    command.addOption(QStringLiteral("no-tls"),
                      QStringLiteral("Use plain FTP, even where the settings ask for TLS."));
    command.addOption(QStringLiteral("timeout"),
                      QStringLiteral("The longest wait, in seconds, for the server to connect, "
                                     "answer or send more of the file (as the setting "
                                     "downloadTimeoutSeconds)."),
                      QStringLiteral("SECONDS"));
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("unexpected argument ") + command.positional()[0]);

    const QSettings stored(QStringLiteral("Brenvals"), QStringLiteral("Brenvals SQL"));
    DownloadConfig config = DownloadConfig::load(stored);
    QString error;
    if (command.isSet(QStringLiteral("url")) &&
        !applyUrl(command.value(QStringLiteral("url")), config, &error))
        return command.usageError(error);
    if (command.isSet(QStringLiteral("path"))) {
        config.remotePath = command.value(QStringLiteral("path"));
        if (config.remotePath.isEmpty())
            return command.usageError(QStringLiteral("--path needs the file on the server"));
    }
    if (command.isSet(QStringLiteral("user"))) config.user = command.value(QStringLiteral("user"));
    if (command.isSet(QStringLiteral("tls")) && command.isSet(QStringLiteral("no-tls")))
        return command.usageError(QStringLiteral("--tls and --no-tls exclude each other"));
    if (command.isSet(QStringLiteral("tls"))) config.tls = true;
    if (command.isSet(QStringLiteral("no-tls"))) config.tls = false;
    if (command.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        config.timeoutSeconds = command.value(QStringLiteral("timeout")).toInt(&ok);
        if (!ok || config.timeoutSeconds < 1 || config.timeoutSeconds > 24 * 60 * 60)
            return command.usageError(
                QStringLiteral("--timeout must be a whole number of seconds, 1 to 86400"));
    }

    QString directory =
        command.value(QStringLiteral("program-dir"), qEnvironmentVariable("BRENVALS_PROGRAM_DIR"));
    if (directory.isEmpty()) directory = programDirectory(QCoreApplication::applicationDirPath());
    if (!QFileInfo(directory).isDir())
        return command.usageError(QStringLiteral("no program directory ") + directory);
    QString master = programFiles(QDir(directory).absolutePath()).master;
    if (command.isSet(QStringLiteral("master"))) {
        master = QFileInfo(command.value(QStringLiteral("master"))).absoluteFilePath();
        if (!QFileInfo(QFileInfo(master).absolutePath()).isDir())
            return command.usageError(QStringLiteral("no folder for the master ") + master);
    }
    // Read last, so a mistake in the options is reported before anything waits on the input.
    if (command.isSet(QStringLiteral("password-file"))) {
        auto password = readPassword(command.value(QStringLiteral("password-file")), &error);
        if (!password) return command.usageError(error);
        config.password = *password;
    }

    if (!config.host.isEmpty()) err(QStringLiteral("fetching %1\n").arg(config.displayUrl()));
    QElapsedTimer sinceReport;
    sinceReport.start();
    qint64 reported = -1;
    auto progress = [&](qint64 received, qint64 expected) {
        if (received == 0 || received == reported ||
            (sinceReport.elapsed() < 500 && received != expected))
            return;
        sinceReport.restart();
        reported = received;
        err(expected > 0 ? QStringLiteral("received %1 of %2 bytes\n").arg(received).arg(expected)
                         : QStringLiteral("received %1 bytes\n").arg(received));
    };
    // SIGINT and SIGTERM (the desktop program's Cancel) stop the transfer instead of the program,
    // so the temporary file is removed and the old master stays; the program then ends as the
    // signal asked. A signal that comes once the new master is in place changes nothing.
    StopSignals stopSignals;
    DownloadResult result;
    {
        MasterDownload download(config, master);
        if (!StopSignals::pending() && download.start()) {
            while (!StopSignals::pending() && download.poll(200))
                progress(download.bytesReceived(), download.bytesExpected());
            if (download.running()) download.cancel();
            progress(download.bytesReceived(), download.bytesExpected());
        } else if (StopSignals::pending()) {
            download.cancel();
        }
        result = download.result();
    }  // the temporary file is gone here
    if (!result.succeeded()) {
        err(QStringLiteral("%1 download: the download failed, the master is unchanged: %2\n")
                .arg(kProgram, result.reason));
        std::fflush(stderr);
        stopSignals.endAsAsked();
        return 1;
    }
    err(QStringLiteral("new master database in place: %1\n").arg(QDir::toNativeSeparators(master)));
    return 0;
}

// A field of the summary, quoted when it holds a comma, a quote or a line end.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The time limit of the desktop program: its setting, 10 seconds when unset.
int storedTimeLimitSeconds() {
    const QSettings stored(QStringLiteral("Brenvals"), QStringLiteral("Brenvals SQL"));
    bool ok = false;
    const int seconds = stored.value(QStringLiteral("queryTimeLimitSeconds")).toInt(&ok);
    return ok ? seconds : 10;
}

int commandGrade(const QStringList& args) {
    Command command(
        QStringLiteral("grade"), QStringLiteral("FILE..."),
        QStringLiteral(
            "Marks saved answer files as \"Examine answers\" does: each file on a fresh copy of "
            "the master, its names and test code restored, every question's statement run and "
            "checked with the spelling option on. A statement stopped by the time limit or a "
            "size limit is marked wrong.\nStandard output: the summary file,scored,possible, a "
            "line for each file marked. The examination log of each file (the answers.txt that "
            "\"Examine answers\" leaves, byte for byte) is written to DIR as the file's base "
            "name with .log; for a single FILE without --out the log goes to standard output "
            "and the summary to standard error.\nA file that cannot be read is reported on "
            "standard error and the others are still marked.\nExit status: 0 all files marked, "
            "1 a file could not be read or its log not written, 2 bad usage."));
    command.addOption(QStringLiteral("master"),
                      QStringLiteral("The master database to copy (default: the master of the "
                                     "desktop program)."),
                      QStringLiteral("PATH"));
    command.addOption(QStringLiteral("out"),
                      QStringLiteral("Write the examination logs to DIR (made when missing)."),
                      QStringLiteral("DIR"));
    command.addOption(QStringLiteral("jobs"),
                      QStringLiteral("Mark N files at the same time, 1 to 64 (default 1)."),
                      QStringLiteral("N"));
    command.addOption(QStringLiteral("time-limit"),
                      QStringLiteral("Stop a statement after SECONDS and mark it wrong; 0: no "
                                     "limit (default: the setting queryTimeLimitSeconds, 10)."),
                      QStringLiteral("SECONDS"));
    command.addArgument(QStringLiteral("FILE..."), QStringLiteral("Saved answer files."));
    if (auto done = command.parse(args)) return *done;

    const QStringList files = command.positional();
    if (files.isEmpty()) return command.usageError(QStringLiteral("grade needs at least one FILE"));
    bool ok = false;
    const int jobs = command.value(QStringLiteral("jobs"), QStringLiteral("1")).toInt(&ok);
    if (!ok || jobs < 1 || jobs > 64)
        return command.usageError(QStringLiteral("--jobs must be a whole number from 1 to 64"));
    int timeLimit = storedTimeLimitSeconds();
    if (command.isSet(QStringLiteral("time-limit"))) {
        timeLimit = command.value(QStringLiteral("time-limit")).toInt(&ok);
        if (!ok || timeLimit < 0)
            return command.usageError(
                QStringLiteral("--time-limit must be a whole number of seconds, 0 or more"));
    }

    // Before any database opens: the jobs would otherwise wait on each other's allocations.
    useLockFreeEngineMemory();
    QString directory = qEnvironmentVariable("BRENVALS_PROGRAM_DIR");
    if (directory.isEmpty()) directory = programDirectory(QCoreApplication::applicationDirPath());
    const QString masterPath = command.value(QStringLiteral("master"),
                                             programFiles(QDir(directory).absolutePath()).master);
    QString error;
    const auto master = answerlog::readMasterImage(masterPath, &error);
    if (!master) return command.usageError(error);

    answerlog::GradeJob job;
    job.master = *master;
    job.timeLimitSeconds = timeLimit;
    job.jobs = jobs;
    const bool toStandardOutput = files.size() == 1 && !command.isSet(QStringLiteral("out"));
    if (command.isSet(QStringLiteral("out"))) {
        job.logDirectory = command.value(QStringLiteral("out"));
        // Two files of one name would leave one log for both.
        std::set<QString> names;
        for (const QString& file : files)
            if (!names.insert(answerlog::examinationLogName(file)).second)
                return command.usageError(
                    QStringLiteral("two files would both write %1; give files of different "
                                   "names or grade them in two runs")
                        .arg(answerlog::examinationLogName(file)));
        if (!QDir().mkpath(job.logDirectory))
            return command.usageError(QStringLiteral("cannot make the directory ") +
                                      job.logDirectory);
    }

    const std::vector<answerlog::FileGrade> grades = answerlog::gradeAnswerFiles(files, job);
    QString summary = QStringLiteral("file,scored,possible\n");
    int status = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const answerlog::FileGrade& result = grades[i];
        if (!result.error.isEmpty()) {
            err(QStringLiteral("%1 grade: %2: %3\n").arg(kProgram, files[i], result.error));
            status = 1;
        }
        if (!result.grade) continue;
        summary += csvField(files[i]) +
                   QStringLiteral(",%1,%2\n").arg(result.grade->scored).arg(result.grade->possible);
        if (toStandardOutput) {
            const QByteArray log = textfile::encode(result.grade->log);
            std::fwrite(log.constData(), 1, size_t(log.size()), stdout);
        }
    }
    if (toStandardOutput)
        err(summary);
    else
        out(summary);
    return status;
}

}  // namespace

int commandTeacherLogin(const QStringList& args) {
    Command command(
        QStringLiteral("teacher-login"), {},
        QStringLiteral("Sets the teacher's user name and password in the settings that the "
                       "desktop program reads for \"Examine answers\" and \"Resume Test\". The "
                       "password is stored only as a hash."));
    command.addOption(QStringLiteral("user"),
                      QStringLiteral("The teacher's user name (compared without regard to case); "
                                     "without it the user name stays as it is."),
                      QStringLiteral("NAME"));
    command.addOption(QStringLiteral("password-file"),
                      QStringLiteral("Read the new password from the first line of FILE; - reads "
                                     "standard input."),
                      QStringLiteral("FILE"));
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(
            QStringLiteral("unexpected argument %1").arg(command.positional().first()));
    if (!command.isSet(QStringLiteral("password-file")))
        return command.usageError(QStringLiteral("--password-file is required"));
    QString error;
    const auto password = readPassword(command.value(QStringLiteral("password-file")), &error);
    if (!password) return command.usageError(error);
    if (password->isEmpty()) return command.usageError(QStringLiteral("the password is empty"));
    const QString user = command.value(QStringLiteral("user"));
    if (command.isSet(QStringLiteral("user")) && user.trimmed().isEmpty())
        return command.usageError(QStringLiteral("the user name is empty"));
    const auto hash = hashTeacherPassword(*password);
    if (!hash) {
        err(QStringLiteral("%1 teacher-login: the password could not be hashed\n").arg(kProgram));
        return 1;
    }
    QSettings stored(QStringLiteral("Brenvals"), QStringLiteral("Brenvals SQL"));
    if (!user.isEmpty()) stored.setValue(QStringLiteral("teacherUserName"), user);
    stored.setValue(QStringLiteral("teacherPasswordHash"), *hash);
    stored.sync();
    if (stored.status() != QSettings::NoError) {
        err(QStringLiteral("%1 teacher-login: cannot write %2\n").arg(kProgram, stored.fileName()));
        return 1;
    }
    out(QStringLiteral("The teacher's login is stored in %1\n").arg(stored.fileName()));
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(versionText());

    // A first pass reads the options before the command word; everything from the command word
    // on belongs to the command's own parser.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({help, version});
    if (!parser.parse(app.arguments())) {
        err(QStringLiteral("%1: %2 (see %1 --help)\n").arg(kProgram, parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        out(kProgram + QLatin1Char(' ') + versionText() + QLatin1Char('\n'));
        return 0;
    }
    QStringList args = parser.positionalArguments();
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("bank")) return commandBank(args);
    if (command == QLatin1String("vocabulary")) return commandVocabulary(args);
    if (command == QLatin1String("check")) return commandCheck(args);
    if (command == QLatin1String("answer")) return commandAnswer(args);
    if (command == QLatin1String("download")) return commandDownload(args);
    if (command == QLatin1String("grade")) return commandGrade(args);
    if (command == QLatin1String("teacher-login")) return commandTeacherLogin(args);
    err(QStringLiteral("%1: unknown command %2 (see %1 --help)\n").arg(kProgram, command));
    return 2;
}
