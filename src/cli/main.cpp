// brenvals-sql-cli: the program's rules from the command line, for checking statements and
// answer files without the desktop windows.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <optional>

#include "common/names.h"
#include "common/random.h"
#include "common/text_file.h"
#include "flow/statement_road.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/vocabulary.h"
#include "startup/startup.h"

using namespace bsql;

namespace {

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
    "        STATEMENT      run one statement as Enter does in the exercise window and check\n"
    "                       it against the question in bank slot N; STATEMENT - reads standard\n"
    "                       input. Prints one JSON object. Exit status 0 correct, 1 wrong or\n"
    "                       rejected, 2 bad usage.\n"
    "\n"
    "Options:\n"
    "  --help               show this text\n"
    "  --version            show the version\n";

void out(const QString& text) {
    QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

int usageError(const QString& message) {
    QByteArray bytes =
        (QStringLiteral("brenvals-sql-cli: ") + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    return 2;
}

// Options of the form --name value, and the remaining positional words.
struct Arguments {
    QMap<QString, QString> options;
    QStringList positional;
    QString error;
};

Arguments parse(const QStringList& args, const QStringList& valued) {
    Arguments a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg.startsWith(QStringLiteral("--"))) {
            QString name = arg.mid(2);
            QString value;
            qsizetype eq = name.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                value = name.mid(eq + 1);
                name = name.left(eq);
            } else if (valued.contains(name)) {
                if (i + 1 >= args.size()) {
                    a.error = QStringLiteral("option --%1 needs a value").arg(name);
                    return a;
                }
                value = args[++i];
            }
            if (!valued.contains(name)) {
                a.error = QStringLiteral("unknown option --%1").arg(name);
                return a;
            }
            a.options[name] = value;
        } else {
            a.positional << arg;
        }
    }
    return a;
}

int commandBank() {
    QuestionSet set;
    LoadQuestionBank(set);
    for (int slot = 0; slot < kListSlots && !set.QuestionBank[slot].isEmpty(); ++slot)
        out(set.QuestionBank[slot] + QLatin1Char('\n'));
    return 0;
}

int commandVocabulary(const QStringList& args) {
    Arguments a = parse(args, {QStringLiteral("seed")});
    if (!a.error.isEmpty()) return usageError(a.error);
    if (!a.positional.isEmpty())
        return usageError(QStringLiteral("unexpected argument ") + a.positional[0]);
    std::unique_ptr<RandomSource> random;
    if (a.options.contains(QStringLiteral("seed"))) {
        bool ok = false;
        qulonglong seed = a.options[QStringLiteral("seed")].toULongLong(&ok);
        if (!ok) return usageError(QStringLiteral("--seed needs a whole number"));
        random = std::make_unique<SeededRandom>(seed);
    } else {
        random = std::make_unique<SeededRandom>();
    }
    NameList display, schema;
    DrawVocabulary(display, schema, *random);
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

std::optional<int> bankSlot(const Arguments& a, QString* error) {
    bool ok = false;
    int slot = a.options.value(QStringLiteral("slot")).toInt(&ok);
    if (!ok || slot < 0 || slot >= kBankRecordCount) {
        *error = QStringLiteral("--slot must be a bank slot from 0 to 55");
        return std::nullopt;
    }
    return slot;
}

int commandAnswer(const QStringList& args) {
    Arguments a = parse(args, {QStringLiteral("vocabulary"), QStringLiteral("slot")});
    if (!a.error.isEmpty()) return usageError(a.error);
    if (!a.positional.isEmpty())
        return usageError(QStringLiteral("unexpected argument ") + a.positional[0]);
    QString error;
    auto slot = bankSlot(a, &error);
    if (!slot) return usageError(error);
    auto names = readVocabulary(a.options.value(QStringLiteral("vocabulary")), &error);
    if (!names) return usageError(error);
    out(renderModelAnswer(*slot, *names) + QLatin1Char('\n'));
    return 0;
}

int commandCheck(const QStringList& args) {
    const QStringList valued = {QStringLiteral("vocabulary"), QStringLiteral("slot"),
                                QStringLiteral("mode"), QStringLiteral("spelling"),
                                QStringLiteral("master")};
    Arguments a = parse(args, valued);
    if (!a.error.isEmpty()) return usageError(a.error);
    if (!a.options.contains(QStringLiteral("vocabulary")))
        return usageError(QStringLiteral("check needs --vocabulary FILE"));
    if (!a.options.contains(QStringLiteral("slot")))
        return usageError(QStringLiteral("check needs --slot N"));
    if (a.positional.size() != 1)
        return usageError(
            QStringLiteral("check needs exactly one STATEMENT (or - for standard input)"));

    QString error;
    auto slotValue = bankSlot(a, &error);
    if (!slotValue) return usageError(error);
    const int slot = *slotValue;
    bool ok = false;
    int mode = a.options.value(QStringLiteral("mode"), QStringLiteral("2")).toInt(&ok);
    if (!ok || (mode != 1 && mode != 2)) return usageError(QStringLiteral("--mode must be 1 or 2"));
    QString spellingText = a.options.value(QStringLiteral("spelling"), QStringLiteral("on"));
    if (spellingText != QLatin1String("on") && spellingText != QLatin1String("off"))
        return usageError(QStringLiteral("--spelling must be on or off"));

    auto names = readVocabulary(a.options[QStringLiteral("vocabulary")], &error);
    if (!names) return usageError(error);

    QString statement = a.positional[0];
    if (statement == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return usageError(QStringLiteral("cannot read standard input"));
        statement = QString::fromUtf8(in.readAll());
        while (statement.endsWith(QLatin1Char('\n')) || statement.endsWith(QLatin1Char('\r')))
            statement.chop(1);
    }

    QString master =
        a.options.value(QStringLiteral("master"),
                        QDir(QCoreApplication::applicationDirPath()).filePath(kMasterFileName));
    if (!QFile::exists(master))
        return usageError(QStringLiteral("cannot find the master database ") + master);
    QTemporaryDir work;
    if (!work.isValid()) return usageError(QStringLiteral("cannot make a temporary directory"));
    ProgramFiles files = programFiles(work.path());
    files.master = master;
    if (!copyMasterOverWorking(files, &error))
        return usageError(QStringLiteral("cannot copy the master database: ") + error);
    DbError dbError;
    auto database = WorkingDatabase::openFile(files.working, &dbError);
    if (!database)
        return usageError(QStringLiteral("cannot open the working copy: ") + dbError.display());

    NameList display = *names, schema;
    ApplyVocabulary(display, schema);

    QuestionSet set;
    LoadQuestionBank(set);
    StatementRoad road =
        runStatementRoad(statement, questionFieldsOf(set.QuestionBank[slot]), mode,
                         spellingText == QLatin1String("on"), display, schema, *database);
    QString verdict = road.rejected                            ? QStringLiteral("rejected")
                      : road.check.verdict == Verdict::Correct ? QStringLiteral("correct")
                                                               : QStringLiteral("wrong");
    QJsonObject result{
        {QStringLiteral("normalised"), road.normalised},
        {QStringLiteral("executed"), road.executed},
        {QStringLiteral("verdict"), verdict},
        {QStringLiteral("message"), road.message},
        {QStringLiteral("error"), road.error ? QJsonValue(road.error->display()) : QJsonValue()},
    };
    out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) +
        QLatin1Char('\n'));
    database.reset();
    return road.check.verdict == Verdict::Correct && !road.rejected ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        out(QStringLiteral("brenvals-sql-cli ") + versionText() + QLatin1Char('\n'));
        return 0;
    }
    if (command == QLatin1String("bank")) {
        if (!args.isEmpty()) return usageError(QStringLiteral("bank takes no arguments"));
        return commandBank();
    }
    if (command == QLatin1String("vocabulary")) return commandVocabulary(args);
    if (command == QLatin1String("check")) return commandCheck(args);
    if (command == QLatin1String("answer")) return commandAnswer(args);
    return usageError(QStringLiteral("unknown command ") + command +
                      QStringLiteral(" (try --help)"));
}
