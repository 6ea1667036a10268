// brenvals-sql-cli: the program's rules from the command line, for checking statements and
// answer files without the desktop windows. This file reads the command word; each command has a
// file of its own.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "command.h"
#include "common/name_lists.h"
#include "common/text_file.h"

using namespace bsql::cli;

namespace {

// Printed whole on standard output for --help and on standard error when no command word is given;
// the command list here is only a summary, and each command's own --help, handled by that
// command's parser, gives the full text.
const char* const kUsage =
    "Usage: brenvals-sql-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  bank [--questions FILE] [--master PATH]\n"
    "                       print the 56 question records, one per line, in slot order, and\n"
    "                       with --questions then the records of a school's question file\n"
    "  bank --check FILE [--master PATH]\n"
    "                       check a school's question file and print each fault as\n"
    "                       FILE:LINE: reason. Exit status 0 sound, 1 faults, 2 bad usage.\n"
    "  vocabulary [--seed N]\n"
    "                       draw table and column names and print the 16 names, one per line\n"
    "  answer --vocabulary FILE --slot N\n"
    "                       print the model answer of bank slot N written with the names of FILE\n"
    "  check --vocabulary FILE --slot N [--questions FILE] [--mode 1|2] [--spelling on|off]\n"
    "        [--master PATH] [--time-limit SECONDS] STATEMENT\n"
    "                       run one statement as Enter does in the exercise window and check\n"
    "                       it against the question in bank slot N (56 onwards: the records of\n"
    "                       the question file); STATEMENT - reads standard input. Prints one\n"
    "                       JSON object. Exit status 0 correct, 1 wrong or rejected, 2 bad\n"
    "                       usage.\n"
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
    "  question --category N --points P --text TEXT [--master PATH] KEY\n"
    "                       print the record of a school's own question whose answer is the\n"
    "                       statement KEY, in the database's own names; the key and the\n"
    "                       record's model answer are run and checked first. Exit status 0\n"
    "                       printed, 1 refused (the reason on standard error), 2 bad usage.\n"
    "  teacher-login [--user NAME] --password-file FILE\n"
    "                       set the teacher's user name and password for \"Examine answers\"\n"
    "                       and \"Resume Test\"; only a hash of the password is stored.\n"
    "  school-questions [--in-test N] [--master PATH] FILE | --none\n"
    "                       name the school's question file in the machine's settings, after\n"
    "                       checking it as bank --check does; --in-test N: how many of its\n"
    "                       questions a test draws.\n"
    "\n"
    "Options:\n"
    "  -h, --help           show this text\n"
    "  --version            show the version\n"
    "\n"
    "brenvals-sql-cli COMMAND --help describes one command and its options.\n";

}  // namespace

// Only --help and --version are known before the command word; everything from the word on goes to
// that command's function, whose return value becomes the exit status. Faults at this level exit
// with 2, help and version with 0.
int main(int argc, char** argv) {
    // Runs before the application object and before any command, so it is in force for everything
    // the dispatch below runs.
    bsql::textfile::failWritesPastTheSizeLimit();
    QCoreApplication app(argc, argv);
    // --version below prints this same text, after the program's name.
    QCoreApplication::setApplicationVersion(bsql::versionText());

    // A first pass reads the options before the command word; everything from the command word
    // on belongs to the command's own parser.
    QCommandLineParser parser;
    // The first positional argument ends option parsing, so in "brenvals-sql-cli check --help" the
    // --help stays among the positional arguments and reaches the check command's parser instead
    // of printing this usage.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // A single-dash word such as -help is read as --help rather than as the letters -h -e -l -p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({help, version});
    // Any option other than -h, --help or --version before the command word fails here; for
    // example "brenvals-sql-cli --seed 5 vocabulary" stops with status 2 before the vocabulary
    // command sees its seed.
    if (!parser.parse(app.arguments())) {
        err(QStringLiteral("%1: %2 (see %1 --help)\n").arg(kProgram, parser.errorText()));
        return 2;
    }
    // Help is tested before version, so with both given only the usage is printed.
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        out(kProgram + QLatin1Char(' ') + bsql::versionText() + QLatin1Char('\n'));
        return 0;
    }
    // The program's own name is not among the positional arguments, so the first item is the
    // command word.
    QStringList args = parser.positionalArguments();
    // With no command there is nothing to run; this counts as bad usage (status 2, text on
    // standard error), unlike an asked-for --help (status 0, standard output).
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The command word is taken off the list, so each command's parser sees only the arguments
    // that follow it.
    const QString command = args.takeFirst();
    // Command words are matched exactly and case-sensitively; "Bank" or "bank " falls through to
    // the unknown-command message below.
    if (command == QLatin1String("bank")) return commandBank(args);
    if (command == QLatin1String("vocabulary")) return commandVocabulary(args);
    if (command == QLatin1String("check")) return commandCheck(args);
    if (command == QLatin1String("answer")) return commandAnswer(args);
    if (command == QLatin1String("download")) return commandDownload(args);
    if (command == QLatin1String("grade")) return commandGrade(args);
    if (command == QLatin1String("question")) return commandQuestion(args);
    if (command == QLatin1String("teacher-login")) return commandTeacherLogin(args);
    if (command == QLatin1String("school-questions")) return commandSchoolQuestions(args);
    // An unknown word is bad usage like a missing one, with status 2.
    err(QStringLiteral("%1: unknown command %2 (see %1 --help)\n").arg(kProgram, command));
    return 2;
}
