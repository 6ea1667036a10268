#include "dialogs/download_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "startup/startup.h"

namespace bsql {

namespace {

const QString kHelperName = QStringLiteral("brenvals-sql-cli");

// How the child's lines read (see commandDownload in src/cli/main.cpp).
const QString kFailedLine =
    QStringLiteral(" download: the download failed, the master is unchanged: ");

QString cancelledReason() {
    return QCoreApplication::translate("bsql::DownloadDialog", "The download was cancelled.");
}

// How long Cancel waits for the child to remove its temporary file and end, before it is killed.
constexpr int kStopWaitMs = 5000;

}  // namespace

DownloadDialog::DownloadDialog(DownloadConfig config, QString masterPath, Prompts& prompts,
                               QWidget* parent)
    : QDialog(parent),
      helperProgram(QDir(QCoreApplication::applicationDirPath()).filePath(kHelperName)),
      config_(std::move(config)),
      masterPath_(std::move(masterPath)),
      prompts_(prompts) {
    setWindowTitle(tr("Brenval's SQL Download database"));
    setModal(true);

    downloadingLabel_ = new QLabel(tr("Downloading database"), this);
    progressBar_ = new QProgressBar(this);
    progressBar_->setAccessibleName(downloadingLabel_->text());
    progressBar_->setRange(0, 0);  // busy until the server tells the size
    progressBar_->setTextVisible(true);
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    connect(cancelButton_, &QPushButton::clicked, this, &DownloadDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(downloadingLabel_);
    layout->addWidget(progressBar_);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    delayTimer_ = new QTimer(this);
    delayTimer_->setSingleShot(true);
    delayTimer_->setInterval(500);
    connect(delayTimer_, &QTimer::timeout, this, &DownloadDialog::startTransfer);
    const std::pair<QObject*, const char*> names[] = {
        {this, "downloadDialog"},      {downloadingLabel_, "downloadingLabel"},
        {progressBar_, "progressBar"}, {cancelButton_, "cancelButton"},
        {delayTimer_, "delayTimer"},
    };
    for (const auto& [object, name] : names) object->setObjectName(QLatin1String(name));
    delayTimer_->start();
}

DownloadDialog::~DownloadDialog() {
    // Closed some other way while the child still runs: it is stopped all the same, so its
    // temporary file goes, but no box is shown any more.
    finished_ = true;
    if (helper_) {
        helper_->disconnect(this);
        stopHelper();
    }
}

void DownloadDialog::startTransfer() {
    delayTimer_->stop();
    if (helper_ || finished_) return;
    // What needs no server is found here, with the same reasons the tool would give.
    if (const auto failure = settingsFailure(config_)) {
        finish(*failure);
        return;
    }
    const QFileInfo program(helperProgram);
    if (!program.isFile() || !program.isExecutable()) {
        finish({DownloadOutcome::NoHelper,
                tr("The program %1, which downloads the database, is missing from "
                   "%2.")
                    .arg(kHelperName, QDir::toNativeSeparators(program.absolutePath()))});
        return;
    }

    // The child writes the master the dialog was given: its folder is the program directory.
    const QFileInfo master(masterPath_);
    const QString directory = master.absolutePath();
    QStringList arguments{
        QStringLiteral("download"),
        QStringLiteral("--program-dir=") + directory,
        QStringLiteral("--url=") + config_.serverAddress(),
        QStringLiteral("--path=") + config_.remotePath,
        QStringLiteral("--user=") + config_.user,
        QStringLiteral("--password-file=-"),  // never an argument: others can read argv
        QStringLiteral("--timeout=") + QString::number(config_.timeoutSeconds),
        config_.tls ? QStringLiteral("--tls") : QStringLiteral("--no-tls"),
    };
    if (master.absoluteFilePath() != programFiles(directory).master)
        arguments << QStringLiteral("--master=") + master.absoluteFilePath();

    helper_ = new QProcess(this);
    helper_->setObjectName(QStringLiteral("downloadHelper"));
    helper_->setStandardOutputFile(QProcess::nullDevice());
    connect(helper_, &QProcess::readyReadStandardError, this, &DownloadDialog::readProgress);
    connect(helper_, &QProcess::finished, this, &DownloadDialog::helperFinished);
    connect(helper_, &QProcess::errorOccurred, this, &DownloadDialog::helperError);
    helper_->start(program.absoluteFilePath(), arguments);
    if (finished_) return;  // it could not start: already reported
    helper_->write(config_.password.toUtf8() + '\n');
    helper_->closeWriteChannel();
}

void DownloadDialog::readProgress() {
    pending_ += helper_->readAllStandardError();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
        pending_.remove(0, end + 1);
        if (!line.isEmpty()) readLine(line);
    }
}

void DownloadDialog::readLine(const QString& line) {
    static const QRegularExpression kProgress(
        QStringLiteral("^received (\\d+)(?: of (\\d+))? bytes$"));
    const QRegularExpressionMatch match = kProgress.match(line);
    if (match.hasMatch()) {
        received_ = match.captured(1).toLongLong();
        expected_ = match.captured(2).isEmpty() ? -1 : match.captured(2).toLongLong();
        showProgress();
        return;
    }
    const qsizetype at = line.indexOf(kFailedLine);
    if (at >= 0)
        failure_ = line.mid(at + kFailedLine.size());
    else
        lastLine_ = line;
}

void DownloadDialog::showProgress() {
    if (expected_ <= 0) return;
    const QLocale locale;
    progressBar_->setRange(0, 1000);
    progressBar_->setValue(static_cast<int>(qMin(received_, expected_) * 1000 / expected_));
    progressBar_->setFormat(
        tr("%1 of %2")
            .arg(locale.formattedDataSize(received_), locale.formattedDataSize(expected_)));
}

void DownloadDialog::readRest() {
    readProgress();
    if (!pending_.isEmpty()) {
        readLine(QString::fromUtf8(pending_).trimmed());
        pending_.clear();
    }
}

bool DownloadDialog::helperReplacedTheMaster() const {
    // The child renames the new master over the old one only after checking it, and says so
    // with status 0.
    return helper_->state() == QProcess::NotRunning &&
           helper_->exitStatus() == QProcess::NormalExit && helper_->exitCode() == 0;
}

void DownloadDialog::helperFinished(int exitCode, QProcess::ExitStatus status) {
    readRest();
    if (finished_ || cancelling_) return;  // a cancel looks at the end itself
    if (helperReplacedTheMaster()) {
        finish({DownloadOutcome::Replaced, {}});
        return;
    }
    QString reason = !failure_.isEmpty() ? failure_ : lastLine_;
    if (reason.isEmpty())
        reason = status == QProcess::CrashExit
                     ? tr("The program %1 stopped before the download ended.").arg(kHelperName)
                     : tr("The program %1 ended with status %2.").arg(kHelperName).arg(exitCode);
    finish({DownloadOutcome::TransferFailed, withoutSecret(reason, config_.password)});
}

void DownloadDialog::helperError(QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || finished_) return;
    finish({DownloadOutcome::NoHelper,
            tr("The program %1, which downloads the "
               "database, cannot be started: %2")
                .arg(QDir::toNativeSeparators(helperProgram), helper_->errorString())});
}

// SIGTERM lets the child remove its temporary file; only one that does not end is killed.
void DownloadDialog::stopHelper() {
    if (helper_->state() == QProcess::NotRunning) return;
    helper_->terminate();
    if (helper_->waitForFinished(kStopWaitMs)) return;
    helper_->kill();
    helper_->waitForFinished(kStopWaitMs);
}

void DownloadDialog::reject() {
    if (finished_) return;
    delayTimer_->stop();
    if (helper_) {
        cancelling_ = true;
        stopHelper();
        readRest();
        // A stop that came after the new master was in place changed nothing.
        if (helperReplacedTheMaster()) {
            finish({DownloadOutcome::Replaced, {}});
            return;
        }
    }
    finish({DownloadOutcome::Cancelled, cancelledReason()});
}

void DownloadDialog::finish(const DownloadResult& result) {
    finished_ = true;
    result_ = result;
    if (result_.outcome == DownloadOutcome::NoHelper) {
        // Not the server's fault: the warning would send whoever looks after the program astray.
        prompts_.ask({tr("Could not download!\r\n\r\n") + result_.reason +
                          tr("\r\nInstalling the program again puts it back."),
                      tr("Warning"), PromptIcon::Critical, PromptButtons::Ok});
    } else if (result_.outcome == DownloadOutcome::Cancelled) {
        // The student or teacher chose to stop: a note, not a warning.
        prompts_.ask({result_.reason + tr(" The database was not changed."), tr("Update database"),
                      PromptIcon::Information, PromptButtons::Ok});
    } else if (!result_.succeeded()) {
        // The reason follows the warning, so whoever looks after the program knows what to fix.
        prompts_.ask({downloadWarning() + QStringLiteral("\r\n\r\n") + result_.reason,
                      tr("Warning"), PromptIcon::Critical, PromptButtons::Ok});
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
    if (!runDownloadDialog(config, masterPath, prompts, parent)) return;
    prompts.ask({QCoreApplication::translate(
                     "bsql::DownloadDialog",
                     "The new database will be used\r\nwhen you start the program\r\n"
                     "next time"),
                 QCoreApplication::translate("bsql::DownloadDialog", "Download completed"),
                 PromptIcon::Information, PromptButtons::Ok});
}

}  // namespace bsql
