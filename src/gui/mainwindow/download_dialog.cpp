/*
 * Downloads a new master database behind a modal progress dialog. The constructor builds the
 * widgets and starts the one-shot delay timer. Its tick creates the MasterDownload and starts the
 * 20 ms poll timer, whose ticks advance the transfer and redraw the bar until it stops running.
 * Every ending (a failed start, a finished transfer or a cancel) goes through finish, which stores
 * the result, warns on failure and closes the dialog with done. The finished_ flag makes each
 * entry point do nothing after that.
 */
#include "mainwindow/download_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace bsql {

DownloadDialog::DownloadDialog(DownloadConfig config, QString masterPath, Prompts& prompts,
                               QWidget* parent)
    : QDialog(parent),
      config_(std::move(config)),
      masterPath_(std::move(masterPath)),
      prompts_(prompts) {
    setWindowTitle(QStringLiteral("Brenval's SQL Download database"));
    setModal(true);

    downloadingLabel = new QLabel(QStringLiteral("Downloading database"), this);
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 0);  // busy until the server tells the size
    progressBar->setTextVisible(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancelButton, &QPushButton::clicked, this, &DownloadDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(downloadingLabel);
    layout->addWidget(progressBar);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    delayTimer = new QTimer(this);
    delayTimer->setSingleShot(true);
    delayTimer->setInterval(500);
    connect(delayTimer, &QTimer::timeout, this, &DownloadDialog::startTransfer);
    pollTimer = new QTimer(this);
    pollTimer->setInterval(20);
    connect(pollTimer, &QTimer::timeout, this, &DownloadDialog::pollTransfer);
    const std::pair<QObject*, const char*> names[] = {
        {this, "downloadDialog"},     {downloadingLabel, "downloadingLabel"},
        {progressBar, "progressBar"}, {cancelButton, "cancelButton"},
        {delayTimer, "delayTimer"},   {pollTimer, "pollTimer"},
    };
    // Fixed object names let each widget and timer be looked up with findChild.
    for (const auto& [object, name] : names) object->setObjectName(QLatin1String(name));
    delayTimer->start();
}

DownloadDialog::~DownloadDialog() = default;

void DownloadDialog::startTransfer() {
    delayTimer->stop();
    // A second tick, or one after a cancel during the delay, must not start another download.
    if (download_ || finished_) return;
    download_ = std::make_unique<MasterDownload>(config_, masterPath_);
    // A transfer that fails to start is finished at once, and the poll timer is never started.
    if (!download_->start()) {
        finish(download_->result());
        return;
    }
    pollTimer->start();
}

void DownloadDialog::pollTransfer() {
    if (!download_ || finished_) return;
    const bool running = download_->poll(0);
    // Progress is drawn before finishing, so the bar also shows the last byte count.
    showProgress();
    if (!running) finish(download_->result());
}

void DownloadDialog::showProgress() {
    const qint64 received = download_->bytesReceived();
    const qint64 expected = download_->bytesExpected();
    // Until the size is known, the bar keeps the busy range set in the constructor.
    if (expected <= 0) return;
    const QLocale locale;
    progressBar->setRange(0, 1000);
    // Per mille, computed in qint64 before the cast: 3 MB of 12 MB gives 3*1000/12 = 250. qMin
    // holds the bar at 1000 if more arrives than was announced.
    progressBar->setValue(static_cast<int>(qMin(received, expected) * 1000 / expected));
    progressBar->setFormat(
        QStringLiteral("%1 of %2")
            .arg(locale.formattedDataSize(received), locale.formattedDataSize(expected)));
}

void DownloadDialog::reject() {
    // Once finished, a later Cancel, Esc or close keeps the stored result.
    if (finished_) return;
    delayTimer->stop();
    if (download_) {
        download_->cancel();
        finish(download_->result());
    } else {
        // Cancelled within the delay, before any transfer exists.
        finish({DownloadOutcome::Cancelled, QStringLiteral("The download was cancelled.")});
    }
}

void DownloadDialog::finish(const DownloadResult& result) {
    // Set first, so ticks or clicks that arrive while the warning box is open are ignored.
    finished_ = true;
    pollTimer->stop();
    result_ = result;
    if (!result_.succeeded()) {
        // The reason follows the warning, so whoever looks after the program knows what to fix.
        prompts_.ask({kDownloadWarning + QStringLiteral("\r\n\r\n") + result_.reason,
                      QStringLiteral("Warning"), PromptIcon::Critical, PromptButtons::Ok});
    }
    done(result_.succeeded() ? QDialog::Accepted : QDialog::Rejected);
}

bool runDownloadDialog(const DownloadConfig& config, const QString& masterPath, Prompts& prompts,
                       QWidget* parent) {
    DownloadDialog dialog(config, masterPath, prompts, parent);
    return dialog.exec() == QDialog::Accepted;
}

void updateDatabase(const DownloadConfig& config, const QString& masterPath, Prompts& prompts,
                    QWidget* parent) {
    // A failure was already warned about inside the dialog.
    if (!runDownloadDialog(config, masterPath, prompts, parent)) return;
    prompts.ask({QStringLiteral("The new database will be used\r\nwhen you start the program\r\n"
                                "next time"),
                 QStringLiteral("Download completed"), PromptIcon::Information, PromptButtons::Ok});
}

}  // namespace bsql
