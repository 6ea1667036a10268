// check: one statement run and checked as Enter does in the exercise window.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "command.h"
#include "common/text_file.h"
#include "database/working_database.h"
#include "session/exercise_session.h"
#include "startup/startup.h"

namespace bsql::cli {

namespace {

// Everything runCheck needs, gathered and validated by commandCheck before any database work; mode
// and spelling defaults match the --mode and --spelling defaults.
struct CheckRun {
    QString master;
    int bankIndex = 0;
    int mode = 2;
    bool spelling = true;
    int timeLimitSeconds = 0;
    NameList names;
    QString statement;
    bool example = false;
    // Empty unless --questions named a sound file; passed to checkStatement so slots past the bank
    // resolve to these records.
    QStringList schoolRecords;  // slots 56 onwards
};

// A value of the database as JSON: numbers as numbers, text as strings, the null as null.
QJsonValue jsonValue(const QVariant& value) {
    // Tested before the type, so an SQL null comes out as JSON null even when the QVariant carries
    // a numeric type.
    if (value.isNull()) return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::ULongLong:
        case QMetaType::UInt:
            // All integer kinds are widened to a 64-bit integer so signed and unsigned columns
            // come out as JSON numbers alike.
            return QJsonValue(value.toLongLong());
        case QMetaType::Double:
            return QJsonValue(value.toDouble());
        case QMetaType::QByteArray:
            // Binary values become hex text, so bytes 0x01 0xFF are written as "01ff".
            return QJsonValue(QString::fromLatin1(value.toByteArray().toHex()));
        default:
            // Every other type, dates and text included, is written as its string form.
            return QJsonValue(value.toString());
    }
}

// Each row becomes an inner array of its values in column order, and the rows keep the order they
// were given in.
QJsonArray jsonRows(const std::vector<QVariantList>& rows) {
    QJsonArray list;
    for (const QVariantList& row : rows) {
        QJsonArray values;
        for (const QVariant& value : row) values.append(jsonValue(value));
        list.append(values);
    }
    return list;
}

// The rows on which a wrong SELECT and the key differ, in the database's own names; the value
// null and a note why when there is none.
void addExample(const CheckRun& run, const EnterOutcome& outcome, QJsonObject& result) {
    // Both keys are set to null first, so whenever --example is given the output has them, even on
    // any early return below.
    result.insert(QStringLiteral("example"), QJsonValue());
    result.insert(QStringLiteral("exampleNote"), QJsonValue());
    if (!outcome.exampleQuestion) return;
    QFile file(run.master);
    // If the master cannot be opened, both keys stay null and no note is given.
    if (!file.open(QIODevice::ReadOnly)) return;
    ExampleLimits limits;
    // Seconds become milliseconds, so a 10-second limit gives 10000 and 0 stays 0; keepRunning
    // lets a caught signal end the search early.
    limits.timeLimitMs = run.timeLimitSeconds * 1000;
    limits.keepRunning = &StopSignals::keepRunning;
    const ExampleSearch search =
        findWrongAnswerExample(file.readAll(), *outcome.exampleQuestion, limits);
    // No example found: the search's note says why, and example stays null.
    if (!search.example) {
        result.insert(QStringLiteral("exampleNote"), search.note);
        return;
    }
    QJsonObject tables;
    for (const ExampleTable& table : search.example->tables)
        tables.insert(table.name, jsonRows(table.rows));
    result.insert(QStringLiteral("example"),
                  QJsonObject{{QStringLiteral("tables"), tables},
                              {QStringLiteral("yourRows"), jsonRows(search.example->yours.rows)},
                              {QStringLiteral("keyRows"), jsonRows(search.example->key.rows)}});
}

// Runs the statement on a working copy in a temporary directory, which is gone when this returns.
int runCheck(const Command& command, const CheckRun& run) {
    // QTemporaryDir deletes the directory and the working copy in it when work goes out of scope,
    // on every return path.
    QTemporaryDir work;
    if (!work.isValid())
        return command.usageError(QStringLiteral("cannot make a temporary directory"));
    // The program's file layout is placed under the temporary directory so the working copy is
    // written there, then only the master is pointed at the chosen file.
    ProgramFiles files = programFiles(work.path());
    files.master = run.master;
    QString error;
    // Each check starts from a fresh copy of the master, so no earlier statement's changes can
    // affect the verdict.
    if (!copyMasterOverWorking(files, &error))
        return command.usageError(QStringLiteral("cannot copy the master database: ") + error);
    DbError dbError;
    auto database = WorkingDatabase::openFile(files.working, &dbError);
    if (!database)
        return command.usageError(QStringLiteral("cannot open the working copy: ") +
                                  dbError.display());
    // The time limit and the progress callback let a long statement be stopped either by the clock
    // or by a caught signal.
    database->setTimeLimit(run.timeLimitSeconds);
    database->setProgressCallback(&StopSignals::keepRunning, nullptr);
    // A signal caught at any of these points ends the run with status 1 and prints no JSON.
    if (StopSignals::pending()) return 1;

    // A copy is made because run is const while checkStatement takes the names by non-const
    // reference.
    NameList names = run.names;
    const EnterOutcome outcome = checkStatement(run.statement, run.bankIndex, Mode(run.mode),
                                                run.spelling, names, *database, run.schoolRecords);
    if (StopSignals::pending()) return 1;
    // A rejected statement is reported as rejected whatever its verdict field holds.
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
        {QStringLiteral("sameRowsAsKey"),
         outcome.sameRowsAsKey ? QJsonValue(*outcome.sameRowsAsKey) : QJsonValue()},
    };
    if (run.example) {
        addExample(run, outcome, result);
        if (StopSignals::pending()) return 1;
    }
    out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) +
        QLatin1Char('\n'));
    // Only a correct, unrejected statement exits 0; wrong and rejected both give 1.
    return outcome.verdict == Verdict::Correct && !outcome.rejected ? 0 : 1;
}

}  // namespace

// A statement is refused unread past this: the database takes 10000 bytes at most
// (limits::kStatementBytes), and anything up to this bound is still run so that it gets the
// database's own message.
constexpr qint64 kMaxStatementInputBytes = 64 << 10;

// Validates in a fixed order, first the required options, then the question file, slot, mode,
// spelling, time limit, vocabulary, statement size and master, so bad usage exits 2 before any
// database work starts.
int commandCheck(const QStringList& args) {
    Command command(
        QStringLiteral("check"), QStringLiteral("STATEMENT"),
        QStringLiteral(
            "Runs one statement as Enter does in the exercise window: it is tidied, translated "
            "from the drawn names, run on a fresh working copy of the master and checked against "
            "the question in bank slot N (with --questions FILE, slots 56 onwards are the file's "
            "records, which must be sound as bank --check finds them).\nPrints one JSON object "
            "with the keys normalised, "
            "executed, verdict (correct, wrong or rejected), message, error and sameRowsAsKey "
            "(for a SELECT judged wrong that ran: whether it returns the rows of the question's "
            "answer key; null otherwise). With --example also example: for a SELECT whose rows "
            "are not the key's, a few rows of the master on which the two differ (tables: per "
            "table of the database its rows, each a list of the column values; yourRows and "
            "keyRows: both results on them), null otherwise, and exampleNote: why there is none "
            "when the search was stopped or could not run, null otherwise. A statement larger than "
            "64 KB is refused unread, with a "
            "message on standard error.\nExit status: 0 "
            "correct, 1 wrong, rejected or refused, 2 bad usage."));
    command.addCommonOption(CommonOption::Vocabulary);
    command.addOption(QStringLiteral("slot"),
                      QStringLiteral("Bank slot of the question, 0 to 55, or to the last of the "
                                     "question file's records with --questions."),
                      QStringLiteral("N"));
    command.addCommonOption(CommonOption::Questions);
    command.addOption(QStringLiteral("mode"),
                      QStringLiteral("The program mode the statement is checked in: 1 practise "
                                     "with the test questions, 2 test yourself (default 2)."),
                      QStringLiteral("1|2"));
    command.addOption(QStringLiteral("spelling"),
                      QStringLiteral("The spelling option: on rejects unknown words (default on)."),
                      QStringLiteral("on|off"));
    command.addCommonOption(CommonOption::Master);
    command.addCommonOption(CommonOption::TimeLimit);
    command.addOption(QStringLiteral("example"),
                      QStringLiteral("Add an example of rows on which a wrong SELECT and the "
                                     "question's answer return different rows."));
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
    CheckRun run;
    run.master = command.masterPath();
    // A question file with any fault is refused outright, each fault printed on standard error,
    // with exit 1 rather than 2.
    if (command.isSet(QStringLiteral("questions"))) {
        const QString path = command.value(QStringLiteral("questions"));
        const auto master = command.master(&error);
        if (!master) return command.usageError(error);
        const auto checked = checkedQuestionFile(path, *master, &error);
        if (!checked) {
            err(QStringLiteral("%1 check: %2\n").arg(kProgram, escapeControls(error)));
            return 1;
        }
        if (!checked->faults.empty()) {
            for (const QuestionFileFault& fault : checked->faults)
                err(faultLine(path, fault) + QLatin1Char('\n'));
            return 1;
        }
        run.schoolRecords = checked->file.records;
    }
    // The slot bound grows by the file's records: with the 56 bank records and 3 school records,
    // slots 0 to 58 are accepted.
    auto slotValue = bankSlot(command, &error, kBankRecordCount + int(run.schoolRecords.size()));
    if (!slotValue) return command.usageError(error);
    const int bankIndex = *slotValue;
    bool ok = false;
    // Without --mode the text "2" is parsed; anything other than 1 or 2, including non-numbers, is
    // bad usage.
    int mode = command.value(QStringLiteral("mode"), QStringLiteral("2")).toInt(&ok);
    if (!ok || (mode != 1 && mode != 2))
        return command.usageError(QStringLiteral("--mode must be 1 or 2"));
    QString spellingText = command.value(QStringLiteral("spelling"), QStringLiteral("on"));
    if (spellingText != QLatin1String("on") && spellingText != QLatin1String("off"))
        return command.usageError(QStringLiteral("--spelling must be on or off"));
    run.bankIndex = bankIndex;
    run.mode = mode;
    run.spelling = spellingText == QLatin1String("on");
    run.example = command.isSet(QStringLiteral("example"));
    const auto timeLimit = command.timeLimitSeconds(&error);
    if (!timeLimit) return command.usageError(error);
    run.timeLimitSeconds = *timeLimit;

    auto names = readVocabulary(command.value(QStringLiteral("vocabulary")), &error);
    if (!names) return command.usageError(error);
    run.names = *names;

    run.statement = positional[0];
    // The size bound counts UTF-8 bytes, not characters, for statements given as an argument as
    // well as on standard input.
    QByteArray typed = run.statement.toUtf8();
    if (run.statement == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return command.usageError(QStringLiteral("cannot read standard input"));
        // One byte past the bound is enough to refuse it; the rest is never read. A pipe gives
        // at most its buffer at a time, so it is read until the bound or the end.
        typed.clear();
        // At most bound + 1 bytes are ever read: 65537 bytes, or one byte more than 65536, is
        // enough to refuse, and an empty read ends the loop at end of input.
        while (typed.size() <= kMaxStatementInputBytes) {
            const QByteArray more = in.read(kMaxStatementInputBytes + 1 - typed.size());
            if (more.isEmpty()) break;
            typed += more;
        }
    }
    if (typed.size() > kMaxStatementInputBytes) {
        err(QStringLiteral("%1 check: the statement is larger than %2 and is not checked (the "
                           "database takes statements of up to %3 bytes)\n")
                .arg(kProgram, textfile::sizeText(kMaxStatementInputBytes))
                .arg(limits::kStatementBytes));
        return 1;
    }
    // Trailing line ends are stripped only from standard input, such as the newline that echo
    // appends; a statement given as an argument is used exactly as typed.
    if (positional[0] == QLatin1String("-")) {
        run.statement = QString::fromUtf8(typed);
        while (run.statement.endsWith(QLatin1Char('\n')) ||
               run.statement.endsWith(QLatin1Char('\r')))
            run.statement.chop(1);
    }

    // Tested last, after all other usage checks, and a missing master is reported as bad usage
    // with status 2.
    if (!QFile::exists(run.master))
        return command.usageError(QStringLiteral("cannot find the master database ") + run.master);
    // Signal handlers are installed only around the check itself; endAsAsked restores the previous
    // handlers and re-raises any signal that was caught, so the process ends as that signal asks.
    StopSignals stopSignals;
    const int status = runCheck(command, run);
    stopSignals.endAsAsked();
    return status;
}

}  // namespace bsql::cli
