#pragma once

#include <QDialog>
#include <QProcess>

#include "common/prompts.h"
#include "download/download_config.h"
#include "download/download_result.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace bsql {

// Fetches a new master database while showing how far it has got. The transfer is left to the
// command-line tool (`brenvals-sql-cli download`, beside the desktop program), run as a child
// process, so the desktop program never loads the transfer library (libcurl) and what it brings.
// The settings go to the child as options, the password on its standard input; the child's
// progress lines on its standard error move the bar, and its last line says why it failed.
//
// The child starts half a second after the dialog opens, so the dialog is on screen first; the
// window stays responsive while it runs. Cancel, Esc and the close box end the child (SIGTERM),
// which removes its temporary file and leaves the old master. A failure shows the warning; either
// way the dialog then closes itself, accepted exactly when a new master is in place.
class DownloadDialog : public QDialog {
    Q_OBJECT

public:
    DownloadDialog(DownloadConfig config, QString masterPath, Prompts& prompts,
                   QWidget* parent = nullptr);
    ~DownloadDialog() override;

    // The program that does the transfer: brenvals-sql-cli beside the desktop program. Another
    // one may be set before the transfer starts (the tests name a missing one).
    QString helperProgram;

    // The child process, once started; it stays after it has ended.
    const QProcess* helper() const { return helper_; }
    // How far the transfer has got, as the child last said; -1 while the size is unknown.
    qint64 bytesReceived() const { return received_; }
    qint64 bytesExpected() const { return expected_; }
    bool succeeded() const { return result_.succeeded(); }
    const DownloadResult& downloadResult() const { return result_; }

    // The delay timer's tick.
    void startTransfer();
    // Cancel, Esc and the close box stop the transfer; a cancelled download is a failed one.
    void reject() override;

private:
    QLabel* downloadingLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QTimer* delayTimer_ = nullptr;  // one shot, 500 ms: starts the transfer
    void readProgress();
    void readLine(const QString& line);
    void readRest();
    bool helperReplacedTheMaster() const;
    void helperFinished(int exitCode, QProcess::ExitStatus status);
    void helperError(QProcess::ProcessError error);
    void stopHelper();
    void showProgress();
    void finish(const DownloadResult& result);

    DownloadConfig config_;
    QString masterPath_;
    Prompts& prompts_;
    QProcess* helper_ = nullptr;
    QByteArray pending_;  // the start of a line the child has not finished
    QString failure_;     // the reason the child gave for a failure
    QString lastLine_;    // the child's last other line (a usage error names the problem there)
    qint64 received_ = 0;
    qint64 expected_ = -1;
    bool cancelling_ = false;
    DownloadResult result_;
    bool finished_ = false;
};

// Shows the dialog modally and waits for it; true when a new master is in place.
bool runDownloadDialog(const DownloadConfig& config, const QString& masterPath, Prompts& prompts,
                       QWidget* parent = nullptr);

// "&Update database": the dialog, then, after a success only, the box that says when the new
// master takes effect.
void updateDatabase(const DownloadConfig& config, const QString& masterPath, Prompts& prompts,
                    QWidget* parent = nullptr);

}  // namespace bsql
