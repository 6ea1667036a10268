/*
 * Tests the download dialog, which fetches a new master database from an FTP server through a
 * helper program, and the start-up path that runs it when no master exists. SetUp serves a copy of
 * the test master changed by one byte, so a successful download shows as the master matching
 * offered rather than oldMaster. An FtpTestServer serves that folder, in some tests stalling after
 * 16384 bytes so a cancel lands mid-transfer; ScriptedPrompts answers each message box from a
 * queue and records it. startTransferWhenShown queues startTransfer for when the modal dialog is
 * up, skipping the dialog's half-second delay.
 */
#include "dialogs/download_dialog.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>

#include "ftp_test_server.h"
#include "startup/startup.h"
#include "test_support.h"
#include "window_parts.h"

using namespace bsql;
using bsql::testing::FtpTestServer;
using bsql::testing::ScriptedPrompts;

namespace {

QByteArray readBytes(const QString& path) {
    // An empty array when the file cannot be opened, so a missing master never equals real
    // content.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines are separated by CR LF.
const QString kCompletedText =
    QStringLiteral("The new database will be used\r\nwhen you start the program\r\nnext time");

// A program folder (with or without a master) and a server folder offering a master that
// differs from the old one by one byte of a company name.
class DownloadDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid() && servedDir.isValid());
        master = programDir.filePath(kMasterFileName);
        ASSERT_TRUE(QDir(servedDir.path()).mkpath(QStringLiteral("brenvalSQL")));
        offered = readBytes(bsql::testing::masterPath());
        // indexOf gives -1 when the text is absent, so the assert guards the write into offered.
        const qsizetype at = offered.indexOf("Nordic Power Ltd");
        ASSERT_GE(at, 0);
        offered[at] = 'M';  // "Mordic Power Ltd": still a sound database
        QFile served(servedDir.filePath(QStringLiteral("brenvalSQL/taxreg000.mdb")));
        ASSERT_TRUE(served.open(QIODevice::WriteOnly));
        // The whole array must be written for offered to match what is served.
        ASSERT_EQ(served.write(offered), offered.size());
    }

    void putOldMaster() {
        // Copies the test master into the program folder and keeps its bytes as oldMaster, which
        // every failed or cancelled case compares against.
        bsql::testing::copyMaster(programDir, kMasterFileName);
        oldMaster = readBytes(master);
    }

    QStringList filesInProgramDir() const { return QDir(programDir.path()).entryList(QDir::Files); }

    // Ticks the dialog's delay timer as soon as the dialog is on screen, instead of waiting.
    static void startTransferWhenShown() {
        // A 0 ms single shot runs once control is back in the event loop, which happens inside the
        // modal dialog's own loop, so activeModalWidget is then the dialog; ASSERT_NE here returns
        // only from the lambda.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<DownloadDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->startTransfer();
        });
    }

    void expectNoPasswordShown(const ScriptedPrompts& prompts, const QString& password) {
        // No box may show the password anywhere in its text.
        for (const PromptRequest& shown : prompts.shown)
            EXPECT_FALSE(shown.text.contains(password)) << shown.text.toStdString();
    }

    QTemporaryDir programDir;
    QTemporaryDir servedDir;
    QString master;
    QByteArray offered;
    QByteArray oldMaster;
};

TEST_F(DownloadDialogTest, CaptionLabelAndTimerBeforeTheTransfer) {
    ScriptedPrompts prompts;
    // An empty config is enough: nothing starts until the 500 ms single-shot delay timer fires, so
    // no helper exists yet.
    DownloadDialog dialog({}, master, prompts);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Brenval's SQL Download database"));
    EXPECT_EQ(ui::downloadingLabel(&dialog)->text(), QStringLiteral("Downloading database"));
    EXPECT_EQ(ui::cancelButton(&dialog)->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(ui::delayTimer(&dialog)->isActive());
    EXPECT_TRUE(ui::delayTimer(&dialog)->isSingleShot());
    EXPECT_EQ(ui::delayTimer(&dialog)->interval(), 500);
    EXPECT_EQ(dialog.helper(), nullptr);
    // The transfer is left to the command-line tool beside the program.
    EXPECT_EQ(dialog.helperProgram,
              QDir(QCoreApplication::applicationDirPath()).filePath("brenvals-sql-cli"));
}

// The menu command: the completion box follows a success and only a success; a failure shows
// the warning (with what went wrong) and leaves the master as it was.
TEST_F(DownloadDialogTest, UpdateDatabaseShowsTheCompletionBoxOnlyAfterSuccess) {
    struct Case {
        const char* name;
        std::function<void(DownloadConfig&)> adjust;
        bool succeeds;
        QString reasonPart;
    };
    // Each case changes one field of the server's working config; the failing cases name a
    // fragment the warning must contain.
    const std::vector<Case> cases = {
        {"success", [](DownloadConfig&) {}, true, {}},
        {"path from the login folder",
         [](DownloadConfig& c) { c.remotePath = QStringLiteral("brenvalSQL/taxreg000.mdb"); },
         true,
         {}},
        {"wrong password", [](DownloadConfig& c) { c.password = QStringLiteral("guess-1234"); },
         false, QStringLiteral("refused the user name or password")},
        {"missing remote file",
         [](DownloadConfig& c) { c.remotePath = QStringLiteral("/brenvalSQL/none.mdb"); }, false,
         QStringLiteral("has no file")},
        {"no server set", [](DownloadConfig& c) { c.host.clear(); }, false,
         QStringLiteral("downloadHost")},
    };
    FtpTestServer server({servedDir.path()});
    ASSERT_TRUE(server.started());
    // Called once before the loop because QFile::remove fails when there is no file; each case
    // then removes and recopies the master so it starts from the old bytes.
    putOldMaster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(master));
        putOldMaster();
        DownloadConfig config = server.config();
        c.adjust(config);
        // One OK answer for the single box each case expects.
        ScriptedPrompts prompts({PromptAnswer::Ok});
        startTransferWhenShown();
        // Runs the dialog modally; the transfer starts from the queued call just made.
        updateDatabase(config, master, prompts);

        ASSERT_EQ(prompts.shown.size(), 1u);
        const PromptRequest& box = prompts.shown[0];
        EXPECT_EQ(box.buttons, PromptButtons::Ok);
        if (c.succeeds) {
            EXPECT_EQ(box.text, kCompletedText);
            EXPECT_EQ(box.title, QStringLiteral("Download completed"));
            EXPECT_EQ(box.icon, PromptIcon::Information);
            EXPECT_EQ(readBytes(master), offered);
        } else {
            EXPECT_TRUE(box.text.startsWith(downloadWarning())) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(c.reasonPart)) << box.text.toStdString();
            EXPECT_EQ(box.title, QStringLiteral("Warning"));
            EXPECT_EQ(box.icon, PromptIcon::Critical);
            EXPECT_EQ(readBytes(master), oldMaster);
        }
        // Compares with the real server password, so the wrong-password case checks it as well.
        expectNoPasswordShown(prompts, server.config().password);
        // Only the master remains in the folder, so no temporary download file is left behind.
        EXPECT_EQ(filesInProgramDir(), QStringList{kMasterFileName});
    }
}

// A cancel is the user's own choice: a plain note that nothing changed, not the warning.
void expectCancelNote(const ScriptedPrompts& prompts) {
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("The download was cancelled. The database was not changed."));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Information);
    EXPECT_FALSE(prompts.shown[0].text.contains(downloadWarning()));
}

TEST_F(DownloadDialogTest, CancelStopsTheTransferAndSaysSoInANote) {
    putOldMaster();
    FtpTestServer::Options options{servedDir.path()};
    options.stall = FtpTestServer::Stall::Transfer;
    // The server stops sending after 16384 bytes and holds the rest, so the transfer is still
    // running when cancelled.
    options.stallAfter = 16384;
    FtpTestServer server(options);
    ASSERT_TRUE(server.started());
    ScriptedPrompts prompts({PromptAnswer::Ok});
    DownloadDialog dialog(server.config(), master, prompts);
    dialog.show();
    dialog.startTransfer();
    ASSERT_NE(dialog.helper(), nullptr);

    // The window keeps handling events while the server holds the rest of the file back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.bytesReceived() == 16384; }, 20000));
    EXPECT_EQ(ui::progressBar(&dialog)->maximum(), 1000);
    // Progress runs to 1000: bytes received times 1000 over the file size, in integer arithmetic,
    // so 16384 of 163840 bytes would show 100.
    EXPECT_EQ(ui::progressBar(&dialog)->value(), int(16384 * 1000 / offered.size()));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(prompts.shown.empty());

    QTest::mouseClick(ui::cancelButton(&dialog), Qt::LeftButton);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.QDialog::result(), int(QDialog::Rejected));
    EXPECT_EQ(dialog.downloadResult().outcome, DownloadOutcome::Cancelled);
    expectCancelNote(prompts);
    EXPECT_EQ(readBytes(master), oldMaster);
    EXPECT_EQ(filesInProgramDir(), QStringList{kMasterFileName});
}

// Cancel, Esc and the close box end the child at once: it removes the temporary file it was
// writing, the old master stays, and no process is left behind.
TEST_F(DownloadDialogTest, CancellingEndsTheChildAndKeepsTheOldMaster) {
    struct Case {
        const char* name;
        std::function<void(DownloadDialog&)> cancel;
    };
    const std::vector<Case> cases = {
        {"Cancel button",
         [](DownloadDialog& d) { QTest::mouseClick(ui::cancelButton(&d), Qt::LeftButton); }},
        {"Esc", [](DownloadDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box",
         [](DownloadDialog& d) {
             // A close event sent straight to the dialog, as the window's close box would send it.
             QCloseEvent close;
             QApplication::sendEvent(&d, &close);
         }},
    };
    putOldMaster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpTestServer::Options options{servedDir.path()};
        options.stall = FtpTestServer::Stall::Transfer;
        options.stallAfter = 16384;
        FtpTestServer server(options);
        ASSERT_TRUE(server.started());
        ScriptedPrompts prompts({PromptAnswer::Ok});
        DownloadDialog dialog(server.config(), master, prompts);
        dialog.show();
        dialog.startTransfer();
        ASSERT_NE(dialog.helper(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.bytesReceived() == 16384; }, 20000));
        // kill with signal 0 sends nothing; a return of 0 shows the helper process exists before
        // the cancel.
        const qint64 pid = dialog.helper()->processId();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), 0), 0);

        c.cancel(dialog);

        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.QDialog::result(), int(QDialog::Rejected));
        EXPECT_EQ(dialog.downloadResult().outcome, DownloadOutcome::Cancelled);
        EXPECT_EQ(dialog.helper()->state(), QProcess::NotRunning);
        // Ended by the signal, after it had cleaned up: not killed, and not left running.
        EXPECT_EQ(dialog.helper()->exitStatus(), QProcess::CrashExit);
        // errno is cleared so ESRCH can only come from this kill call, which must now find no such
        // process.
        errno = 0;
        EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), -1);
        EXPECT_EQ(errno, ESRCH);
        expectCancelNote(prompts);
        EXPECT_EQ(readBytes(master), oldMaster);
        EXPECT_EQ(filesInProgramDir(), QStringList{kMasterFileName});
    }
}

// Without the command-line tool beside the program there is no download, and the box says why.
TEST_F(DownloadDialogTest, AMissingToolIsReportedPlainly) {
    putOldMaster();
    FtpTestServer server({servedDir.path()});
    ASSERT_TRUE(server.started());
    QTemporaryDir empty;
    ScriptedPrompts prompts({PromptAnswer::Ok});
    DownloadDialog dialog(server.config(), master, prompts);
    // The helper is looked for in an empty temporary folder, so it is missing; the dialog then
    // ends without a process, and the box names that folder with native separators.
    dialog.helperProgram = empty.filePath(QStringLiteral("brenvals-sql-cli"));
    dialog.show();
    dialog.startTransfer();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.succeeded());
    EXPECT_EQ(dialog.downloadResult().outcome, DownloadOutcome::NoHelper);
    EXPECT_EQ(dialog.helper(), nullptr);
    ASSERT_EQ(prompts.shown.size(), 1u);
    const PromptRequest& box = prompts.shown[0];
    EXPECT_EQ(box.title, QStringLiteral("Warning"));
    EXPECT_EQ(box.icon, PromptIcon::Critical);
    EXPECT_TRUE(box.text.contains(QStringLiteral("brenvals-sql-cli"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("is missing from"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(empty.path())))
        << box.text.toStdString();
    EXPECT_EQ(readBytes(master), oldMaster);
}

TEST_F(DownloadDialogTest, CancelBeforeTheTransferStartsChangesNothing) {
    putOldMaster();
    ScriptedPrompts prompts({PromptAnswer::Ok});
    DownloadConfig config;
    // A port nobody listens on; the transfer never starts because Esc comes before the delay timer
    // fires.
    config.host = QStringLiteral("127.0.0.1");
    config.port = bsql::testing::unusedPort();
    DownloadDialog dialog(config, master, prompts);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Esc stops the delay timer, so no helper is started afterwards.
    EXPECT_FALSE(ui::delayTimer(&dialog)->isActive());
    EXPECT_EQ(dialog.helper(), nullptr);
    EXPECT_FALSE(dialog.succeeded());
    expectCancelNote(prompts);
    EXPECT_EQ(readBytes(master), oldMaster);
}

// Start-up with no master: OK opens the download; after a success the working copy is made from
// the new master, after a failure the program says the master is missing and stops.
TEST_F(DownloadDialogTest, StartupWithoutAMasterDownloadsIt) {
    struct Case {
        const char* name;
        bool serverRunning;
        std::deque<PromptAnswer> answers;
        StartupOutcome expected;
    };
    // The failing case needs three answers: the missing-database box, the download warning and the
    // final cannot-start box.
    const std::vector<Case> cases = {
        {"download succeeds", true, {PromptAnswer::Ok}, StartupOutcome::Ready},
        {"download fails",
         false,
         {PromptAnswer::Ok, PromptAnswer::Ok, PromptAnswer::Ok},
         StartupOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        FtpTestServer server({servedDir.path()});
        ASSERT_TRUE(server.started());
        DownloadConfig config = server.config();
        // The server is stopped and the config pointed at an unused port, so the connection fails.
        if (!c.serverRunning) {
            server.stop();
            config.port = bsql::testing::unusedPort();
        }
        ScriptedPrompts prompts(c.answers);
        bool teacher = true;
        StartupContext context{dir.path(), &prompts,
                               [&] {
                                   startTransferWhenShown();
                                   runDownloadDialog(config, bsql::programFiles(dir.path()).master,
                                                     prompts);
                               },
                               [&] { teacher = false; }};

        EXPECT_EQ(runStartup(context), c.expected);

        ASSERT_GE(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Database missing"));
        const ProgramFiles files = bsql::programFiles(dir.path());
        // After success both the master and the working copy hold the served bytes; after failure
        // neither file exists.
        if (c.expected == StartupOutcome::Ready) {
            EXPECT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(readBytes(files.master), offered);
            EXPECT_EQ(readBytes(files.working), offered);
        } else {
            ASSERT_EQ(prompts.shown.size(), 3u);
            EXPECT_TRUE(prompts.shown[1].text.startsWith(downloadWarning()));
            const PromptRequest& last = prompts.shown[2];
            EXPECT_EQ(last.title, QStringLiteral("Cannot start"));
            EXPECT_EQ(last.icon, PromptIcon::Critical);
            EXPECT_TRUE(last.text.contains(QStringLiteral("master database")));
            EXPECT_TRUE(last.text.contains(QStringLiteral("missing")));
            EXPECT_FALSE(QFile::exists(files.master));
            EXPECT_FALSE(QFile::exists(files.working));
        }
    }
}

}  // namespace
