/*
 * Runs the built brenvals-sql-cli program as a child process and checks its bank and check
 * commands by their exit code and their exact standard output and error. Each test writes its
 * question files into a temporary folder owned by the fixture and passes them together with the
 * master path from the test support. Across the tests, exit code 0 means sound or correct, 1 means
 * a faulty file, an unreadable file or a wrong answer, and 2 means bad usage. No test depends on
 * another's run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "common/text_file.h"
#include "questions/question_bank.h"
#include "questions/question_file.h"
#include "test_support.h"

using namespace bsql;

namespace {

// The folder comes from the BRENVALS_BIN_DIR macro pasted in at compile time, so the program must
// already be built there.
const QString kCli = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli");

struct CliRun {
    int exitCode = -1;
    QString out, err;
};

// The write channel is closed so the child meets end of input rather than waiting on it; a run
// still going after 60 s fails the test but still returns what was read.
CliRun runCli(const QStringList& args) {
    QProcess p;
    p.start(kCli, args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Two sound records, one SELECT and one INSERT, each of the nine fields cut at "::" that the fault
// messages below demand.
const QString kLondon = QStringLiteral(
    "2::2::Fetch the tax of London!::SELECT::§tblTaxArea.Tax½::FROM::tblTaxArea::1a½tblTaxArea."
    "Name='London'::-");
const QString kHerm = QStringLiteral(
    "5::2::Register the tax area Herm with the tax 20!::INSERT::tblTaxArea::Name='Herm'½Tax=20::-"
    "::-::-");

// Each test gets a fresh dir_, removed with the fixture; file() writes the text as UTF-8, fails
// the test if the write fails, and returns the full path.
class BankCommand : public ::testing::Test {
protected:
    QString file(const QString& name, const QString& text) {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(textfile::writeWhole(path, text.toUtf8()));
        return path;
    }
    QStringList master() const { return {"--master", bsql::testing::masterPath()}; }

    QTemporaryDir dir_;
};

}  // namespace

// The comment line and the blank line are skipped, and the two records take slots 56 and 57,
// straight after the bank.
TEST_F(BankCommand, CheckSaysASoundFileIsSoundWithItsQuestions) {
    const QString path = file("school.txt", "# Our questions\n\n" + kLondon + "\n" + kHerm + "\n");
    const CliRun run = runCli(QStringList{"bank", "--check", path} + master());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, path + ": sound, 2 questions (slots 56 to 57)\n");
    EXPECT_EQ(run.err, QString());
}

// Every fault one a line, named by the file and its line, in line order.
TEST_F(BankCommand, CheckPrintsEveryFaultWithItsLine) {
    const QString path = file("school.txt", "# Our questions\n" + kLondon +
                                                "\n7::2::Text::SELECT::§CId::FROM::tblCompany::-::-"
                                                "\n\n2::2::T::SELECT::§tblCompany.Income::FROM::"
                                                "tblCompany::-::-\n0::x::T::SELECT\n");
    const CliRun run = runCli(QStringList{"bank", "--check", path} + master());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, path + ":3: the category must be a whole number from 0 to 6, not \"7\"\n" +
                           path + ":5: the table \"tblCompany\" has no column \"Income\"\n" + path +
                           ":6: a record has 9 fields cut at \"::\"; this one has 4\n");
}

TEST_F(BankCommand, AFileThatCannotBeReadIsSaidAndFails) {
    const QString fifo = dir_.filePath("pipe");
    // Opening a named pipe with no writer blocks under POSIX, so this case expects the program to
    // name the pipe instead; the wait in runCli bounds a hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString path;
        QString said;
    };
    const std::vector<Case> cases = {
        {"a named pipe", fifo, "named pipe"},
        {"a folder", dir_.path(), "folder"},
        {"a missing file", dir_.filePath("none.txt"), "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both options must refuse each path the same way: exit 1, the reason on standard error,
        // nothing on standard output.
        for (const char* option : {"--check", "--questions"}) {
            const CliRun run = runCli(QStringList{"bank", option, c.path} + master());
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains("cannot read the question file")) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
            EXPECT_EQ(run.out, QString());
        }
    }
}

TEST_F(BankCommand, QuestionsPrintsTheBankThenTheFilesRecords) {
    QString bank;
    // With no file the output is just the bank's records, one a line; with a file its sound
    // records follow, and its comment line is dropped.
    for (const QString& record : bankRecords()) bank += record + "\n";
    const CliRun plain = runCli({"bank"});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, bank);

    const QString path = file("school.txt", "# ours\n" + kLondon + "\n" + kHerm + "\n");
    const CliRun run = runCli(QStringList{"bank", "--questions", path} + master());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, bank + kLondon + "\n" + kHerm + "\n");

    const QString unsound = file("unsound.txt", kLondon + "\n9::2::T::SELECT::x::FROM::y::-::-\n");
    const CliRun refused = runCli(QStringList{"bank", "--questions", unsound} + master());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, QString());
    EXPECT_TRUE(refused.err.startsWith(unsound + ":2: the category")) << refused.err.toStdString();
}

TEST_F(BankCommand, CheckAndQuestionsTogetherAreBadUsage) {
    const QString path = file("school.txt", kLondon + "\n");
    const CliRun run = runCli(QStringList{"bank", "--check", path, "--questions", path} + master());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("not both")) << run.err.toStdString();
}

// check takes the school's slots from the file: 56 is its first record, and a slot past its
// last is bad usage, as is a slot past the bank without a file.
TEST_F(BankCommand, CheckAStatementAgainstASchoolSlot) {
    const QString path = file("school.txt", "# ours\n" + kLondon + "\n" + kHerm + "\n");
    const CliRun vocabulary = runCli({"vocabulary", "--seed", "3"});
    ASSERT_EQ(vocabulary.exitCode, 0);
    // The drawn names are saved to a file and handed to check, so the statements below use exactly
    // the names it judges against.
    const QString names = file("vocabulary.txt", vocabulary.out);
    const QStringList drawn = vocabulary.out.split('\n');
    // Slot 12 is the tax area table, 14 its name and 15 its tax.
    const QString right =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3='London'").arg(drawn[15], drawn[12], drawn[14]);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('Herm', 20)")
                               .arg(drawn[12], drawn[14], drawn[15]);
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        QString verdict;  // empty: no JSON
    };
    // Slot 55 is the bank's last question, which the London statement does not answer, so it is
    // judged wrong. Runs that exit with 2 print no JSON; parsing then yields an empty object,
    // whose verdict reads as the empty string.
    const std::vector<Case> cases = {
        {"the first school slot, right",
         {"--questions", path, "--slot", "56", right},
         0,
         "correct"},
        {"the first school slot, wrong",
         {"--questions", path, "--slot", "56", QString(right).replace("London", "Sark")},
         1,
         "wrong"},
        {"the second school slot", {"--questions", path, "--slot", "57", insert}, 0, "correct"},
        {"a bank slot beside the file", {"--questions", path, "--slot", "55", right}, 1, "wrong"},
        {"a slot past the file", {"--questions", path, "--slot", "58", right}, 2, ""},
        {"a school slot without a file", {"--slot", "56", right}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(QStringList{"check", "--vocabulary", names} + master() + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        EXPECT_EQ(json.value("verdict").toString(), c.verdict) << run.out.toStdString();
    }

    const QString unsound = file("unsound.txt", kLondon +
                                                    "\n0::1::T::SELECT::§Nme::FROM::"
                                                    "tblCompany::-::-\n");
    const CliRun refused = runCli(
        QStringList{"check", "--vocabulary", names, "--questions", unsound, "--slot", "56", right} +
        master());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, QString());
    EXPECT_EQ(refused.err, unsound + ":2: there is no column \"Nme\" in the database\n");
}
