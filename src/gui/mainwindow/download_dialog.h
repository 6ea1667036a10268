#pragma once

#include <QDialog>
#include <memory>

#include "common/prompts.h"
#include "download/master_download.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace bsql {

// Fetches a new master database while showing how far it has got. The transfer starts half a
// second after the dialog opens, so the dialog is on screen first, and is then polled from a
// timer, so the window stays responsive. A failure shows the warning; either way the dialog then
// closes itself, accepted exactly when a new master is in place.
class DownloadDialog : public QDialog {
    Q_OBJECT

public:
    DownloadDialog(DownloadConfig config, QString masterPath, Prompts& prompts,
                   QWidget* parent = nullptr);
    ~DownloadDialog() override;

    QLabel* downloadingLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* cancelButton = nullptr;
    QTimer* delayTimer = nullptr;  // one shot, 500 ms: starts the transfer
    QTimer* pollTimer = nullptr;   // moves the transfer on

    // The transfer, once started.
    const MasterDownload* transfer() const { return download_.get(); }
    bool succeeded() const { return result_.succeeded(); }
    const DownloadResult& downloadResult() const { return result_; }

    // The delay timer's tick.
    void startTransfer();
    // Cancel, Esc and the close box stop the transfer; a cancelled download is a failed one.
    void reject() override;

private:
    void pollTransfer();
    void showProgress();
    void finish(const DownloadResult& result);

    DownloadConfig config_;
    QString masterPath_;
    Prompts& prompts_;
    std::unique_ptr<MasterDownload> download_;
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
