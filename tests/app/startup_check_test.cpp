/*
 * Starts the built brenvals-sql program as a child process with `--startup-check`, `--help` or
 * `--version`, and checks its exit code and what it prints. Each run gets fresh temporary folders
 * for the program directory and the user's configuration, passed through the environment, so no
 * run sees another's files or the user's own settings. Cases are tables of inputs and expected
 * output, looped under SCOPED_TRACE so that a failure names its case. The school-question test
 * needs root and is skipped otherwise.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "common/name_lists.h"
#include "common/text_file.h"
#include "startup/startup.h"
#include "test_support.h"

using namespace bsql;

namespace {

// The build supplies BRENVALS_BIN_DIR, so the tests always run the freshly built program, never
// one found on PATH.
const QString kProgram = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql");

}  // namespace

// The start-up check runs where no one can answer a message box: a box the start-up would show
// is printed and the program ends with a failure instead of waiting.
TEST(StartupCheck, PrintsTheMessageItWouldShowAndFails) {
    // prepare fills the empty program folder before the run. Every text in printed must appear
    // somewhere in standard error. An exitCode of 0 also requires standard output to read exactly
    // "ready".
    struct Case {
        const char* name;
        std::function<void(const QString& dir)> prepare;
        int exitCode;
        QStringList printed;
    };
    // Reused by the data-source case. A failing ASSERT here returns only from the lambda, so the
    // case still runs and fails on its exit code.
    auto master = [](const QString& dir) {
        ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), QDir(dir).filePath(kMasterFileName)));
    };
    const std::vector<Case> cases = {
        {"a program directory ready to start", master, 0, {}},
        {"the master missing",
         [](const QString&) {},
         1,
         {"Cannot start: Database missing", "Cannot start: OK Bye!"}},
        {"a data source naming the master",
         [&](const QString& dir) {
             // A data source file is only rejected beside a master that is present, so the master
             // is copied first.
             master(dir);
             ASSERT_TRUE(textfile::writeWhole(
                 QDir(dir).filePath(kDataSourceFileName),
                 "[ODBC]\r\nDBQ=" + QDir(dir).filePath(kMasterFileName) + "\r\n"));
         },
         1,
         {"Cannot start: The data source file", "To renew it, delete DataSource.dsn"}},
        {"a master that links to a file that is no database",
         [](const QString& dir) {
             // The link leads to an existing, readable system file that is not a database. The
             // program must follow the link and reject what it finds.
             ASSERT_TRUE(QFile::link("/etc/passwd", QDir(dir).filePath(kMasterFileName)));
         },
         1,
         {"Cannot start: The master database", "cannot be used: The file is not a database."}},
        {"an empty master",
         [](const QString& dir) {
             // Opening for writing creates a file of zero bytes. It is closed when empty goes out
             // of scope, before the program starts.
             QFile empty(QDir(dir).filePath(kMasterFileName));
             ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
         },
         1,
         {"Cannot start: The master database", "cannot be used: The file is not a database."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each case, so a file made by one case cannot reach the next.
        QTemporaryDir dir, config;
        c.prepare(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program start without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("BRENVALS_PROGRAM_DIR", dir.path());
        // An empty configuration folder keeps the user's own settings out of the run.
        environment.insert("XDG_CONFIG_HOME", config.path());
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(kProgram, {"--startup-check"});
        // A process left waiting for an answer to a message box would exceed the 60 seconds and
        // fail here.
        ASSERT_TRUE(p.waitForFinished(60000)) << "the check must not wait for an answer";
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.exitCode) << err.toStdString();
        // "ready" must be printed exactly when the case expects success, and never alongside a
        // failure.
        EXPECT_EQ(out.trimmed() == "ready", c.exitCode == 0) << out.toStdString();
        for (const QString& text : c.printed) EXPECT_TRUE(err.contains(text)) << err.toStdString();
    }
}

// The school's questions are read at start: a file the machine's settings name that cannot be
// used is a box the start-up shows, so the check prints it and fails; with none set it says
// nothing.
TEST(StartupCheck, SaysASchoolQuestionFileThatCannotBeUsed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the machine's settings are trusted only when root owns them";
    // false writes an empty settings file. true names a questions file that is never created.
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set ? "a missing file set" : "no file set");
        QTemporaryDir dir, config, machine;
        ASSERT_TRUE(
            QFile::copy(bsql::testing::masterPath(), QDir(dir.path()).filePath(kMasterFileName)));
        ASSERT_TRUE(QDir(machine.path()).mkpath("Brenvals"));
        const QString missing = QDir(machine.path()).filePath("school questions.txt");
        ASSERT_TRUE(textfile::writeWhole(
            QDir(machine.path()).filePath("Brenvals/Brenvals SQL.conf"),
            set ? "[General]\nschoolQuestionsFile=" + missing.toUtf8() + "\n" : QByteArray()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("BRENVALS_PROGRAM_DIR", dir.path());
        environment.insert("XDG_CONFIG_HOME", config.path());
        // The machine-wide settings file is placed under this folder.
        environment.insert("XDG_CONFIG_DIRS", machine.path());
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(kProgram, {"--startup-check"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), set ? 1 : 0) << err.toStdString();
        // Counting rather than checking containment also catches the message being printed twice.
        EXPECT_EQ(err.count("The school's questions in"), set ? 1 : 0) << err.toStdString();
        if (set) {
            EXPECT_TRUE(
                err.contains("school questions.txt could not be used (the file does not exist)"))
                << err.toStdString();
        }
    }
}

// --help and --version answer in a terminal with no display: the options are printed and the
// program ends with 0, without opening a window or asking for a window system.
TEST(StartupCheck, HelpAndVersionNeedNoDisplay) {
    struct Case {
        QStringList args;
        QByteArray says;
    };
    const std::vector<Case> cases = {
        {{"--help"}, "Usage: brenvals-sql [--startup-check]"},
        {{"-h"}, "--startup-check"},
        {{"--version"}, "brenvals-sql " + versionText().toUtf8() + "\n"},
        {{"-platform", "xcb", "--help"}, "-v, --version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The X11 platform, with no display to reach: a program that touched the window system
        // would abort here.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // With both display variables removed, the xcb platform cannot reach any window system.
        // Any attempt to open one ends the process abnormally, and the exit status check catches
        // it.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(kProgram, c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().contains(c.says));
    }
}
