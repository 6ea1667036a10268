#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "common/text_file.h"
#include "hostile_files.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/vocabulary.h"
#include "scripted_random.h"
#include "session/exercise_session.h"
#include "test_support.h"

using namespace bsql;

namespace {

const QString kCli = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli");

struct CliRun {
    int exitCode = -1;
    QJsonObject json;
    QString out, err;
};

CliRun runCli(const QStringList& args, const QByteArray& input = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(kCli, args);
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    CliRun r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    return r;
}

QString writeVocabulary(const QTemporaryDir& dir, const NameList& names) {
    QString text;
    for (int i = 0; i < kVocabularySlots; ++i) text += names[i] + textfile::kCrLf;
    QString path = dir.filePath("vocabulary.txt");
    EXPECT_TRUE(textfile::writeWhole(path, text));
    return path;
}

}  // namespace

// Every model answer, written with the names of a drawn vocabulary, is tidied, translated, run and
// judged correct, for many draws (names with blanks among them).
TEST(CheckStatement, ModelAnswersWithDrawnNamesAreCorrectInBankOrder) {
    QuestionSet set;
    loadQuestionBank(set);
    bool sawBlankName = false;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        NameList display, schema;
        SeededRandom random(seed);
        drawVocabulary(display, schema, random);
        for (int i = 0; i < kVocabularySlots; ++i) sawBlankName |= display[i].contains(' ');
        QTemporaryDir dir;
        QString path = bsql::testing::copyMaster(dir);
        DbError error;
        auto db = WorkingDatabase::openFile(path, &error);
        ASSERT_TRUE(db);
        for (int bankIndex : modelAnswerRunOrder()) {
            QString answer = renderModelAnswer(bankIndex, display);
            const EnterOutcome outcome =
                checkStatement(answer, bankIndex, Mode::TestYourself, true, display, *db);
            EXPECT_EQ(outcome.verdict, Verdict::Correct)
                << "slot " << bankIndex << ": " << answer.toStdString() << "\n  executed "
                << outcome.executed.toStdString() << "\n  message " << outcome.message.toStdString()
                << "\n  error "
                << (outcome.error ? outcome.error->display().toStdString() : "none");
        }
    }
    EXPECT_TRUE(sawBlankName) << "the draws should include names with a blank";
}

TEST(CheckCommand, JudgesTheModelAnswersOfEveryQuestion) {
    NameList display, schema;
    // Draws that give names with blanks: the salary table as "annual ..." and a district.
    ScriptedRandom random({0.4, 0.2, 0.05, 0.9, 0.6, 0.6, 0.5, 0.7, 0.9, 0.2, 0.7, 0.2, 0.9, 0.9});
    drawVocabulary(display, schema, random);
    QTemporaryDir dir;
    const QString vocabulary = writeVocabulary(dir, display);
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        SCOPED_TRACE(bankIndex);
        CliRun r = runCli({"check", "--vocabulary", vocabulary, "--slot",
                           QString::number(bankIndex), renderModelAnswer(bankIndex, display)});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.json["verdict"].toString(), "correct");
        EXPECT_TRUE(r.json["error"].isNull());
        EXPECT_FALSE(r.json["executed"].toString().isEmpty());
    }
}

TEST(CheckCommand, ReportsWrongRejectedAndFailedStatements) {
    NameList display, schema;
    ScriptedRandom random({0.5});  // tblFirm, tblPay, tblMember, tblRural ...
    drawVocabulary(display, schema, random);
    QTemporaryDir dir;
    const QString vocabulary = writeVocabulary(dir, display);
    const QString firm = display[0], firmName = display[2];

    struct Case {
        QStringList extra;
        QString statement;
        int exitCode;
        QString verdict;
        QString message;
        bool hasError;
        QJsonValue sameRows = QJsonValue::Null;  // sameRowsAsKey
    };
    const std::vector<Case> cases = {
        {{"--slot", "4"}, "select " + firmName + " from " + firm, 0, "correct", "", false},
        {{"--slot", "4"},
         "SELECT DISTINCT " + firmName + " FROM " + firm,
         1,
         "wrong",
         "2. Too many fields or wrong table!",
         false,
         true},
        {{"--slot", "0"},
         "SELECT " + firmName + " FROM " + firm,
         1,
         "wrong",
         "3. At least one field is lacking or wrong table!",
         false,
         false},
        {{"--slot", "4"},
         "SELECT Nmae FROM " + firm,
         1,
         "rejected",
         "\"Nmae\" is not correct or not supported!\r\n",
         false},
        // The database's words are the reason.
        {{"--slot", "4", "--spelling", "off"},
         "SELECT Nmae FROM " + firm,
         1,
         "wrong",
         "1 no such column: Nmae",
         true},
        {{"--slot", "4", "--mode", "1"},
         "SELECT " + firmName + " FROM " + firm + " WHERE " + firmName + "='x'",
         1,
         "wrong",
         "5.1 No conditions are expected!",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        CliRun r = runCli(QStringList{"check", "--vocabulary", vocabulary} + c.extra +
                          QStringList{c.statement});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.json["verdict"].toString(), c.verdict);
        EXPECT_EQ(r.json["message"].toString(), c.message);
        EXPECT_EQ(!r.json["error"].isNull(), c.hasError) << r.out.toStdString();
        ASSERT_TRUE(r.json.contains("sameRowsAsKey"));
        EXPECT_EQ(r.json["sameRowsAsKey"], c.sameRows);
    }
    // The statement from standard input.
    CliRun r = runCli({"check", "--vocabulary", vocabulary, "--slot", "4", "-"},
                      ("SELECT " + firmName + " FROM " + firm + "\n").toUtf8());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_EQ(r.json["normalised"].toString(), "SELECT " + firmName + " FROM " + firm);
}

TEST(CheckCommand, BadUsageExitsWithTwoAndOneLine) {
    QTemporaryDir dir;
    QString shortFile = dir.filePath("short.txt");
    ASSERT_TRUE(textfile::writeWhole(shortFile, QStringLiteral("tblFirm\r\n")));
    const std::vector<QStringList> cases = {
        {},
        {"frobnicate"},
        {"check", "--slot", "1", "SELECT 1"},
        {"check", "--vocabulary", shortFile, "--slot", "1", "SELECT 1"},
        {"check", "--vocabulary", dir.filePath("missing.txt"), "--slot", "1", "SELECT 1"},
        {"check", "--vocabulary", shortFile, "--slot", "56", "SELECT 1"},
        {"check", "--vocabulary", shortFile, "--slot", "1", "--mode", "3", "SELECT 1"},
        {"check", "--vocabulary", shortFile, "--slot"},
        {"vocabulary", "--seed", "abc"},
        {"bank", "extra"},
        // Unknown options and options without their value, before and after the command word.
        {"--frobnicate"},
        {"--frobnicate", "bank"},
        {"bank", "--frobnicate"},
        {"vocabulary", "--colour", "red"},
        {"vocabulary", "--seed"},
        {"answer", "--slot", "1", "--vocabulary"},
        {"answer", "--vocabulary", shortFile, "--slot", "1", "--extra=1"},
        {"check", "--vocabulary", shortFile, "--slot", "1", "--verbose", "SELECT 1"},
        {"check", "--vocabulary", shortFile, "--slot", "1", "SELECT 1", "--mode"},
        {"check", "--vocabulary", shortFile, "--slot", "1", "SELECT 1", "SELECT 2"},
        {"check", "--vocabulary", shortFile, "--slot", "1", "--time-limit", "-1", "SELECT 1"},
        {"check", "--vocabulary", shortFile, "--slot", "1", "--time-limit", "soon", "SELECT 1"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

// A vocabulary file or a master that is no file is refused at once with what it is: the check
// neither waits on a named pipe nor reads a device or a huge file through.
TEST(CheckCommand, AVocabularyOrMasterThatIsNoFileIsRefusedAtOnce) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    NameList display, schema;
    SeededRandom random(7);
    drawVocabulary(display, schema, random);
    const QString vocabulary = writeVocabulary(dir, display);
    const QString hostile = dir.filePath("hostile");
    for (const bool asMaster : {false, true}) {
        for (const auto& c : bsql::testing::hostileFiles()) {
            SCOPED_TRACE(std::string(asMaster ? "master: " : "vocabulary: ") + c.name);
            ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, hostile,
                                                       QByteArray("SQLite format 3\0", 16)));
            const CliRun r = runCli({"check", "--vocabulary", asMaster ? vocabulary : hostile,
                                     "--master", asMaster ? hostile : bsql::testing::masterPath(),
                                     "--slot", "1", "SELECT 1"});
            EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
            const QString says = c.kind == Hostile::Huge     ? QStringLiteral("larger than")
                                 : asMaster                  ? QStringLiteral("not a readable file")
                                 : c.kind == Hostile::Folder ? QStringLiteral("a folder")
                                 : c.kind == Hostile::LinkToZero
                                     ? QStringLiteral("a device")
                                     : QStringLiteral("a named pipe (FIFO)");
            EXPECT_TRUE(r.err.contains(says)) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

// An unknown option is named in the error; a missing value names its option.
TEST(CheckCommand, UsageErrorsNameTheOption) {
    struct Case {
        QStringList args;
        QString named;
    };
    const std::vector<Case> cases = {
        {{"check", "--slot", "1", "--verbose", "SELECT 1"}, "verbose"},
        {{"vocabulary", "--seed"}, "--seed"},
        {{"check", "SELECT 1", "--vocabulary"}, "--vocabulary"},
        {{"--frobnicate", "bank"}, "frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

// Every command explains itself and its options, wherever --help stands, and does nothing else.
TEST(CliCommands, HelpOfEachCommandListsItsOptions) {
    struct Case {
        QStringList args;
        QString usage;
        QStringList mentions;
    };
    const std::vector<Case> cases = {
        {{"--help"}, "Usage: brenvals-sql-cli COMMAND", {"bank", "vocabulary", "answer", "check"}},
        {{"-h"}, "Usage: brenvals-sql-cli COMMAND", {"--version"}},
        {{"bank", "--help"}, "Usage: brenvals-sql-cli bank", {"--help"}},
        {{"vocabulary", "-h"}, "Usage: brenvals-sql-cli vocabulary", {"--seed <N>"}},
        {{"answer", "--help"}, "Usage: brenvals-sql-cli answer", {"--vocabulary <FILE>", "--slot"}},
        {{"check", "--help"},
         "Usage: brenvals-sql-cli check [options] STATEMENT",
         {"--vocabulary <FILE>", "--slot <N>", "--mode <1|2>", "--spelling <on|off>",
          "--master <PATH>", "--time-limit <SECONDS>", "- reads it from", "Exit status"}},
        // Help wins over what else is given, and no statement is run.
        {{"check", "--slot", "99", "--help", "DELETE FROM tblCompany"},
         "Usage: brenvals-sql-cli check",
         {"--slot <N>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.startsWith(c.usage)) << r.out.toStdString();
        for (const QString& m : c.mentions) EXPECT_TRUE(r.out.contains(m)) << m.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_TRUE(r.json.isEmpty());
    }
}

TEST(CliCommands, BankVersionAndVocabulary) {
    CliRun bank = runCli({"bank"});
    EXPECT_EQ(bank.exitCode, 0);
    QStringList lines = bank.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kBankRecordCount);
    for (int i = 0; i < kBankRecordCount; ++i) EXPECT_EQ(lines[i], bankRecords()[i]);

    EXPECT_EQ(runCli({"--version"}).out.trimmed(), "brenvals-sql-cli 1.1.14");

    QTemporaryDir dir;
    NameList drawn, drawnSchema;
    SeededRandom draw(11);
    drawVocabulary(drawn, drawnSchema, draw);
    CliRun answer = runCli({"answer", "--vocabulary", writeVocabulary(dir, drawn), "--slot", "42"});
    EXPECT_EQ(answer.exitCode, 0);
    EXPECT_EQ(answer.out.trimmed(), renderModelAnswer(42, drawn));
    EXPECT_EQ(runCli({"--help"}).exitCode, 0);

    CliRun a = runCli({"vocabulary", "--seed", "7"});
    CliRun b = runCli({"vocabulary", "--seed", "7"});
    EXPECT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.out, b.out);
    NameList display, schema;
    SeededRandom random(7);
    drawVocabulary(display, schema, random);
    QStringList names = a.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(names.size(), kVocabularySlots);
    for (int i = 0; i < kVocabularySlots; ++i) EXPECT_EQ(names[i], display[i]);
}

namespace {

// A temporary directory for the tool's own temporary files, and the environment that points it
// there; settings come from a directory of the test's own.
struct Sandbox {
    QTemporaryDir temp, config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    Sandbox() {
        environment.insert("TMPDIR", temp.path());
        environment.insert("XDG_CONFIG_HOME", config.path());
    }
    void setTimeLimitSetting(int seconds) {
        ASSERT_TRUE(QDir(config.path()).mkpath("Brenvals"));
        ASSERT_TRUE(
            textfile::writeWhole(config.filePath("Brenvals/Brenvals SQL.conf"),
                                 QString("[General]\nqueryTimeLimitSeconds=%1\n").arg(seconds)));
    }
    QStringList leftOver() const {
        QStringList found;
        QDirIterator it(temp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        return found;
    }
};

const QString kEndless = QStringLiteral(
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT MAX(x) FROM n");

struct Drawn {
    QTemporaryDir dir;
    NameList display;
    QString vocabulary;
    Drawn() {
        NameList schema;
        ScriptedRandom random({0.5});  // tblFirm, tblPay, tblMember, tblRural ...
        drawVocabulary(display, schema, random);
        vocabulary = writeVocabulary(dir, display);
    }
};

}  // namespace

// A statement that would run for long or grow without end is stopped by the time limit or a
// size limit, says which, and leaves no temporary file behind.
TEST(CheckCommand, RunawayStatementsEndInTimeAndLeaveNothingBehind) {
    Drawn drawn;
    const QString firm = drawn.display[0], firmName = drawn.display[2];
    struct Case {
        QStringList options;
        int setting;  // the stored time limit, or -1 for none stored
        QString statement;
        QString error;
    };
    const std::vector<Case> cases = {
        {{"--time-limit", "1"},
         -1,
         kEndless,
         "9 The statement was stopped after 1 second (time limit)."},
        {{}, 1, kEndless, "9 The statement was stopped after 1 second (time limit)."},
        {{"--time-limit", "2"},
         1,
         kEndless,
         "9 The statement was stopped after 2 seconds (time limit)."},
        {{"--time-limit", "1"},
         -1,
         "UPDATE " + firm + " SET " + firmName +
             "=replace(replace(replace(replace(hex(zeroblob(10000)),'0','0000000000'),'0',"
             "'0000000000'),'0','0000000000'),'0','0000000000')",
         "18 The statement is over the limit on the length of a text or blob (10000 bytes)."},
        {{"--time-limit", "0"},
         -1,
         "UPDATE " + firm + " SET " + firmName + "=printf('%.*c',999999999,'x')",
         "18 The statement is over the limit on the length of a text or blob (10000 bytes)."},
        {{"--time-limit", "0"},
         -1,
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT randomblob(9000) "
         "AS b FROM n ORDER BY b",
         "7 The statement is over the limit on the memory a statement may use (64 MB)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.left(80).toStdString());
        Sandbox sandbox;
        if (c.setting >= 0) sandbox.setTimeLimitSetting(c.setting);
        CliRun r = runCli(QStringList{"check", "--vocabulary", drawn.vocabulary, "--slot", "4",
                                      "--spelling", "off"} +
                              c.options + QStringList{c.statement},
                          {}, sandbox.environment);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.json["verdict"].toString(), "wrong");
        EXPECT_EQ(r.json["error"].toString(), c.error) << r.out.toStdString();
        EXPECT_EQ(sandbox.leftOver(), QStringList());
    }
}

// Every failure carries a number and a sentence, in check's JSON as on screen.
TEST(CheckCommand, FailuresSayWhatIsWrong) {
    Drawn drawn;
    const QString firm = drawn.display[0], firmName = drawn.display[2];
    struct Case {
        QString statement;
        QString spelling;
        QString error;
    };
    const std::vector<Case> cases = {
        {"", "off", "3129 There is nothing to run: the statement is empty."},
        {"   ", "on", "3129 There is nothing to run: the statement is empty."},
        {"SELECT " + firmName, "on",
         "3131 The statement could not be translated to the names of the database: a SELECT "
         "needs FROM followed by the tables it reads."},
        {"DELETE FROM " + firm + "; DELETE FROM " + firm, "off",
         "3142 Only one statement can run at a time: remove the \";\" and what follows it."},
        {"DELETE FROM " + firm + QChar(0) + " WHERE " + drawn.display[1] + "=1", "off",
         "3075 The statement holds a control character (code 0) that cannot be typed; nothing "
         "was run. Remove it and type the statement again."},
        {"UPDATE " + firm + " SET " + firmName + "='x'" + QChar(0) + " WHERE " + drawn.display[1] +
             "=1",
         "on",
         "3075 The statement holds a control character (code 0) that cannot be typed; nothing "
         "was run. Remove it and type the statement again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        Sandbox sandbox;
        CliRun r = runCli({"check", "--vocabulary", drawn.vocabulary, "--slot", "4", "--spelling",
                           c.spelling, "-"},
                          (c.statement + "\n").toUtf8(), sandbox.environment);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.json["error"].toString(), c.error) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_EQ(sandbox.leftOver(), QStringList());
    }
}

// Interrupted or terminated while a statement runs, the tool removes its working copy before it
// ends as the signal asks.
TEST(CheckCommand, SignalsStopTheStatementAndTheTemporaryFilesGo) {
    Drawn drawn;
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Sandbox sandbox;
        QProcess p;
        p.setProcessEnvironment(sandbox.environment);
        p.start(kCli, {"check", "--vocabulary", drawn.vocabulary, "--slot", "4", "--spelling",
                       "off", "--time-limit", "0", kEndless});
        ASSERT_TRUE(p.waitForStarted());
        // The statement runs once the working copy is in place; nothing else ends it.
        bool copied = false;
        for (int i = 0; i < 3000 && !copied && p.state() == QProcess::Running; ++i) {
            for (const QString& file : sandbox.leftOver()) copied |= file.endsWith("taxreg001.mdb");
            if (!copied) QThread::msleep(10);
        }
        ASSERT_TRUE(copied) << p.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(pid_t(p.processId()), signal), 0);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "it ends as the signal asks";
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_EQ(sandbox.leftOver(), QStringList());
    }
}

// A statement over the bound is refused unread, with a message and exit status 1; one within it
// is still checked as ever (and rejected, being far too long for the database).
TEST(CheckCommand, AStatementOverTheBoundIsRefusedUnread) {
    QTemporaryDir dir;
    NameList names;
    for (int i = 0; i < kVocabularySlots; ++i) names[i] = QStringLiteral("n%1").arg(i);
    const QString vocabulary = writeVocabulary(dir, names);
    const QByteArray opening = "SELECT '";
    auto statementOf = [&](qsizetype bytes) {
        return opening + QByteArray(bytes - opening.size() - 1, 'x') + "'";
    };
    struct Case {
        const char* name;
        QByteArray input;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"at the bound", statementOf(64 << 10), false},
        {"one byte over", statementOf((64 << 10) + 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = runCli({"check", "--vocabulary", vocabulary, "--slot", "4", "-"}, c.input);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out.isEmpty(), c.refused) << r.out.left(200).toStdString();
        EXPECT_EQ(r.err.contains("the statement is larger than 64 KB"), c.refused)
            << r.err.left(200).toStdString();
        if (!c.refused) {
            EXPECT_EQ(r.json["verdict"].toString(), QStringLiteral("rejected"));
        }
    }
}

// With --example a wrong SELECT whose rows are not the key's comes with rows of the master on
// which the two differ, in the database's own names; without it the key is not there at all.
TEST(CheckCommand, ExampleGivesTheRowsOnWhichAWrongSelectDiffers) {
    NameList display, schema;
    ScriptedRandom random({0.5});
    drawVocabulary(display, schema, random);
    QTemporaryDir dir;
    const QString vocabulary = writeVocabulary(dir, display);
    // A drawn name as a statement writes it: in brackets when it holds a blank.
    const auto name = [&](int slot) {
        return display[slot].contains(' ') ? '[' + display[slot] + ']' : display[slot];
    };
    const QString area = name(12), areaName = name(14), person = name(6);
    const QString wrongArea = "SELECT * FROM " + area + " WHERE " + areaName + "='Cardiff'";

    CliRun plain = runCli({"check", "--vocabulary", vocabulary, "--slot", "17", wrongArea});
    EXPECT_EQ(plain.json["verdict"].toString(), "wrong");
    EXPECT_FALSE(plain.json.contains("example"));
    EXPECT_FALSE(plain.json.contains("exampleNote"));

    CliRun r =
        runCli({"check", "--example", "--vocabulary", vocabulary, "--slot", "17", wrongArea});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // The verdict and the message are those of the plain check.
    EXPECT_EQ(r.json["verdict"], plain.json["verdict"]);
    EXPECT_EQ(r.json["message"], plain.json["message"]);
    ASSERT_TRUE(r.json["example"].isObject()) << r.out.toStdString();
    EXPECT_TRUE(r.json["exampleNote"].isNull());
    const QJsonObject example = r.json["example"].toObject();
    EXPECT_EQ(example.keys(), QStringList({"keyRows", "tables", "yourRows"}));
    const QJsonObject tables = example["tables"].toObject();
    EXPECT_EQ(tables.keys(), QStringList({"tblCompany", "tblPerson", "tblSalary", "tblTaxArea"}));
    EXPECT_TRUE(tables["tblCompany"].toArray().isEmpty());
    EXPECT_TRUE(tables["tblSalary"].toArray().isEmpty());
    EXPECT_TRUE(tables["tblPerson"].toArray().isEmpty());
    // One tax area, London (the key's) or Cardiff (the statement's), as TId, Name, Tax.
    const QJsonArray areas = tables["tblTaxArea"].toArray();
    ASSERT_EQ(areas.size(), 1);
    const QJsonArray row = areas[0].toArray();
    ASSERT_EQ(row.size(), 3);
    EXPECT_TRUE(row[0].isDouble());
    EXPECT_TRUE(row[1].isString());
    EXPECT_TRUE(row[2].isDouble());
    const bool london = row[1].toString() == "London";
    EXPECT_TRUE(london || row[1].toString() == "Cardiff") << row[1].toString().toStdString();
    EXPECT_EQ(example["keyRows"].toArray(), london ? QJsonArray{row} : QJsonArray{});
    EXPECT_EQ(example["yourRows"].toArray(), london ? QJsonArray{} : QJsonArray{row});

    // A null stays a null: the one person it takes has no raid.
    CliRun nulls = runCli({"check", "--example", "--vocabulary", vocabulary, "--slot", "22",
                           "SELECT " + display[8] + "," + display[11] + " FROM " + person +
                               " WHERE " + display[11] + " IS NULL"});
    ASSERT_TRUE(nulls.json["example"].isObject()) << nulls.out.toStdString();
    const QJsonObject withNull = nulls.json["example"].toObject();
    const QJsonArray persons = withNull["tables"].toObject()["tblPerson"].toArray();
    ASSERT_EQ(persons.size(), 1);
    ASSERT_EQ(persons[0].toArray().size(), 6);
    EXPECT_TRUE(persons[0].toArray()[5].isNull());
    const QJsonArray yours = withNull["yourRows"].toArray();
    ASSERT_EQ(yours.size(), 1);
    EXPECT_EQ(yours[0].toArray(), (QJsonArray{persons[0].toArray()[1], QJsonValue()}));
    EXPECT_EQ(withNull["keyRows"].toArray(), QJsonArray{persons[0]});

    // No example where the rows are the key's, or the answer is right.
    for (const QString& statement :
         {"SELECT * FROM " + area + " WHERE " + areaName + " LIKE 'London'",
          "SELECT * FROM " + area + " WHERE " + areaName + "='London'"}) {
        SCOPED_TRACE(statement.toStdString());
        CliRun none =
            runCli({"check", "--example", "--vocabulary", vocabulary, "--slot", "17", statement});
        ASSERT_TRUE(none.json.contains("example")) << none.out.toStdString();
        EXPECT_TRUE(none.json["example"].isNull());
        EXPECT_TRUE(none.json["exampleNote"].isNull());
    }
}
