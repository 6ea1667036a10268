/*
 * Runs the CLI's question subcommand as a child process and checks what it prints and how it
 * exits. A key statement that can be turned into a record gives the record on standard output and
 * status 0. A refused statement gives a reason on standard error and status 1, and bad usage gives
 * status 2. runQuestion collects the exit code and both streams for each call, and withMaster adds
 * the database path that all but one case need.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "test_support.h"

namespace {

const QString kCli = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli");

struct CliRun {
    int exitCode = -1;
    QString out, err;
};

CliRun runQuestion(const QStringList& args) {
    QProcess p;
    // The subcommand name is put first, so callers pass only its options and the key statement.
    p.start(kCli, QStringList{QStringLiteral("question")} + args);
    // Standard input is closed at once, so the child sees the end of input instead of waiting on
    // it.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    CliRun r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Prepends --master with the shared test database, so the path is added in one place and a case
// can still name its own.
QStringList withMaster(QStringList args) {
    return QStringList{QStringLiteral("--master"), bsql::testing::masterPath()} + args;
}

}  // namespace

// The record goes to standard output alone; a refusal to standard error with its reason.
TEST(QuestionCommandTest, PrintsTheRecordOrTheReasonItCannot) {
    CliRun run = runQuestion(withMaster(
        {QStringLiteral("--category"), QStringLiteral("4"), QStringLiteral("--points"),
         QStringLiteral("3"), QStringLiteral("--text"), QStringLiteral("Who lives in London?"),
         QStringLiteral("SELECT FName, LName FROM tblPerson, tblTaxArea WHERE tblPerson.TId = "
                        "tblTaxArea.TId AND tblTaxArea.Name = 'London'")}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The record joins fields with "::" and items with "½". The unqualified columns FName and
    // LName come back qualified as tblPerson.FName and tblPerson.LName, each prefixed with "§",
    // and the blanks around "=" in the WHERE conditions are gone.
    EXPECT_EQ(run.out,
              QStringLiteral("4::3::Who lives in London?::SELECT::§tblPerson.FName½"
                             "§tblPerson.LName::FROM::tblPerson½tblTaxArea::2a½"
                             "tblPerson.TId=tblTaxArea.TId½tblTaxArea.Name='London'::-\n"));
    EXPECT_EQ(run.err, QString());

    struct Refused {
        QString key;
        QString reason;
    };
    // Only the start of each reason is compared, so the text after "does not run: " may be
    // whatever running the refused statement reports.
    const std::vector<Refused> refused = {
        {QStringLiteral("SELECT Year FROM tblSalary GROUP BY Year"),
         QStringLiteral("The checker cannot judge GROUP BY.")},
        // It would be a record, but the key breaks the company table's unique key.
        {QStringLiteral("INSERT INTO tblCompany (CId, Name) VALUES (1, 'Again')"),
         QStringLiteral("The key does not run: ")},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.key.toStdString());
        run = runQuestion(withMaster({QStringLiteral("--category"), QStringLiteral("5"),
                                      QStringLiteral("--points"), QStringLiteral("2"),
                                      QStringLiteral("--text"), QStringLiteral("Text"), r.key}));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, QString());
        // Every refusal begins with the program and subcommand name before its reason, and nothing
        // may reach standard output.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("brenvals-sql-cli question: ") + r.reason))
            << run.err.toStdString();
    }
}

TEST(QuestionCommandTest, BadUsageExitsWithTwo) {
    const QString key = QStringLiteral("SELECT * FROM tblCompany");
    // The four cases are: no --category, a category that is not a number, no key statement, and a
    // database file that does not exist.
    const std::vector<QStringList> cases = {
        {QStringLiteral("--points"), QStringLiteral("1"), QStringLiteral("--text"),
         QStringLiteral("T"), key},
        {QStringLiteral("--category"), QStringLiteral("x"), QStringLiteral("--points"),
         QStringLiteral("1"), QStringLiteral("--text"), QStringLiteral("T"), key},
        {QStringLiteral("--category"), QStringLiteral("0"), QStringLiteral("--points"),
         QStringLiteral("1"), QStringLiteral("--text"), QStringLiteral("T")},
        {QStringLiteral("--category"), QStringLiteral("0"), QStringLiteral("--points"),
         QStringLiteral("1"), QStringLiteral("--text"), QStringLiteral("T"),
         QStringLiteral("--master"), QStringLiteral("/nonexistent/taxreg.mdb"), key},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // A case that names its own --master gets no second one from withMaster.
        const CliRun run =
            runQuestion(args.contains(QStringLiteral("--master")) ? args : withMaster(args));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, QString());
        EXPECT_FALSE(run.err.isEmpty());
    }
    // --help needs no database; it writes the usage to standard output and exits with status 0.
    const CliRun help = runQuestion({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--category"))) << help.out.toStdString();
}
