/*
 * Fetches a new master database over FTP with libcurl's multi interface into a temporary ".part"
 * file beside the master, checks it and renames it over the master. MasterDownload forwards to
 * Impl, a state machine that goes from Idle to Running to Done. start() checks the settings and
 * sets up the transfer. poll() drives it and reads the announced size until libcurl reports the
 * end; finish() then syncs, checks and moves the file. Every failure and a cancel pass through
 * fail(), which frees the libcurl handles, drops the partial file and records a DownloadResult
 * with the password masked. downloadMaster runs the whole loop blocking, reporting progress.
 */
#include "download/master_download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/text_file.h"
#include "download/master_check.h"

namespace bsql {

namespace {

// The function-local static runs curl_global_init once, on the first call; a failed start is kept
// and not retried.
bool curlReady() {
    static const bool kCurlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return kCurlReady;
}

// What a file created now would get: read and write for everyone the umask allows.
QFile::Permissions defaultPermissions() {
    // The umask can only be read by setting it, so it is set to 0 and put back at once. For
    // example, a umask of 022 gives mode 0644: owner read and write, group and others read.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QFile::Permissions p;
    const mode_t mode = 0666 & ~mask;
    if (mode & S_IRUSR) p |= QFile::ReadOwner | QFile::ReadUser;
    if (mode & S_IWUSR) p |= QFile::WriteOwner | QFile::WriteUser;
    if (mode & S_IRGRP) p |= QFile::ReadGroup;
    if (mode & S_IWGRP) p |= QFile::WriteGroup;
    if (mode & S_IROTH) p |= QFile::ReadOther;
    if (mode & S_IWOTH) p |= QFile::WriteOther;
    return p;
}

// So that the rename itself survives a power cut.
void syncDirectory(const QString& directory) {
    // A directory that cannot be opened is skipped, and the rename stands without the sync.
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

struct MasterDownload::Impl {
    enum class State { Idle, Running, Done };

    DownloadConfig config;
    QString masterPath;
    State state = State::Idle;
    std::unique_ptr<QTemporaryFile> part;  // removes itself unless it became the master
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // libcurl writes its own explanation of a failure here; finish prefers it to the generic text
    // for the code.
    char errorText[CURL_ERROR_SIZE] = {};
    QString writeError;
    // Set by onData so that a write error caused by the size bound is told apart from one caused
    // by the disk.
    bool overLimit = false;
    qint64 received = 0;
    // -1 while the server has announced no size.
    qint64 expected = -1;
    // TransferFailed until fail or finish sets the real outcome.
    DownloadResult result;

    ~Impl() { releaseTransfer(); }

    // The easy handle is taken out of the multi handle before either is cleaned up. Both pointers
    // are cleared, so a second call does nothing.
    void releaseTransfer() {
        if (easy) {
            if (multi) curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
        if (multi) {
            curl_multi_cleanup(multi);
            multi = nullptr;
        }
    }

    // Returns false so start() can return it directly. Dropping part removes the partial file.
    bool fail(DownloadOutcome outcome, const QString& reason) {
        releaseTransfer();
        part.reset();
        state = State::Done;
        result = {outcome, withoutSecret(reason, config.password)};
        return false;
    }

    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* d = static_cast<Impl*>(self);
        const qint64 length = static_cast<qint64>(size * count);
        // A short count makes the transfer stop with a write error.
        if (d->received + length > d->config.maxBytes) {
            d->overLimit = true;
            return 0;
        }
        // Straight to the file, so a full disk is seen here, with its reason, and not later as
        // a failed flush without one.
        for (qint64 done = 0; done < length;) {
            // write may take only part of the chunk, so it loops. An interrupted call is retried,
            // and a write of nothing is reported as a full disk.
            const ssize_t wrote = ::write(d->part->handle(), data + done, size_t(length - done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                d->writeError = textfile::writeErrorText(wrote < 0 ? errno : ENOSPC);
                return 0;
            }
            done += wrote;
        }
        // Counted only once the whole chunk is on disk, so bytesReceived matches the file.
        d->received += length;
        return size * count;
    }

    bool start() {
        // The settings are checked before any file or handle is made, so a bad setting leaves
        // nothing behind.
        if (auto failure = settingsFailure(config)) return fail(failure->outcome, failure->reason);
        QString problem;  // none: settingsFailure found the address sound
        const QByteArray url = config.requestUrl(&problem).toUtf8();

        const QFileInfo master(masterPath);
        // The part file sits in the master's own folder, so the later rename stays on one file
        // system. For example, "master.db" gives "master-XXXXXX.part" with the X's filled in.
        part = std::make_unique<QTemporaryFile>(
            master.dir().filePath(master.completeBaseName() + QStringLiteral("-XXXXXX.part")));
        if (!part->open())
            return fail(
                DownloadOutcome::FileError,
                QStringLiteral("Cannot write into the folder %1: %2")
                    .arg(QDir::toNativeSeparators(master.absolutePath()), part->errorString()));

        // If any step fails, fail() frees whatever handles were already made.
        if (!curlReady() || !(multi = curl_multi_init()) || !(easy = curl_easy_init()))
            return fail(DownloadOutcome::TransferFailed,
                        QStringLiteral("The transfer library cannot start."));
        // One time-out serves the connection, each server answer and the slow-transfer rule.
        const long timeout = config.timeoutSeconds;
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        // Only FTP may be used, so the address cannot lead libcurl to another protocol.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
        // The login travels in options of its own, never in an address someone might see.
        curl_easy_setopt(easy, CURLOPT_USERNAME, config.user.toUtf8().constData());
        // libcurl copies string options, so the temporary UTF-8 buffers may end with this line.
        curl_easy_setopt(easy, CURLOPT_PASSWORD, config.password.toUtf8().constData());
        // With CURLUSESSL_ALL, a server without TLS ends the transfer with CURLE_USE_SSL_FAILED,
        // which failTransfer reports.
        if (config.tls) curl_easy_setopt(easy, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // NOCWD asks for the whole path in one command, which the "%2F" form from requestUrl
        // relies on.
        curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        // A transfer that stalls, or trickles, for the time-out ends.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kDownloadMinimumBytesPerSecond);
        // For example, with a 30-second time-out, under 1024 bytes a second for 30 seconds ends
        // the transfer with CURLE_OPERATION_TIMEDOUT.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
        // A size the server announces is checked before anything arrives; onData holds the
        // bound for one that does not.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(config.maxBytes));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onData);
        // onData receives this Impl as self.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
            return fail(DownloadOutcome::TransferFailed,
                        QStringLiteral("The transfer library cannot start."));
        state = State::Running;
        return true;
    }

    // Returns true while the transfer goes on, and false before start, after the end or once it
    // ends in this call. A waitMs of 0 or less never blocks; otherwise it waits up to waitMs for
    // activity, then works again.
    bool poll(int waitMs) {
        if (state != State::Running) return false;
        int active = 0;
        curl_multi_perform(multi, &active);
        if (active && waitMs > 0) {
            curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
            curl_multi_perform(multi, &active);
        }
        curl_off_t size = -1;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) == CURLE_OK)
            expected = size >= 0 ? size : -1;
        int left = 0;
        // The one easy handle's CURLMSG_DONE hands its code to finish, and the transfer is over.
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                finish(message->data.result);
                return false;
            }
        }
        return true;
    }

    void finish(CURLcode code) {
        // The text is read before releaseTransfer, while the failure it describes is still the
        // last one.
        const QString detail =
            QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
        releaseTransfer();
        if (code != CURLE_OK) {
            failTransfer(code, detail);
            return;
        }
        // Everything must be on the disk before the file can stand in for the master.
        if (::fsync(part->handle()) != 0) {
            fail(DownloadOutcome::FileError,
                 QStringLiteral("Cannot write the new master database: ") +
                     textfile::writeErrorText(errno));
            return;
        }
        QString problem;
        // The whole check runs on the synced file before it may replace the master.
        if (!isSoundMaster(part->fileName(), &problem)) {
            fail(DownloadOutcome::NotAMaster, problem);
            return;
        }
        const QFile::Permissions permissions =
            QFileInfo::exists(masterPath) ? QFile::permissions(masterPath) : defaultPermissions();
        part->setPermissions(permissions);
        // Closed before the rename so no handle remains on the file that becomes the master.
        part->close();
        std::error_code ec;
        // The rename replaces the old master in one step; a failure leaves the old master as it
        // was.
        std::filesystem::rename(QFile::encodeName(part->fileName()).toStdString(),
                                QFile::encodeName(masterPath).toStdString(), ec);
        if (ec) {
            fail(DownloadOutcome::FileError,
                 QStringLiteral("Cannot put the new master database in place of %1: %2")
                     .arg(QDir::toNativeSeparators(masterPath),
                          QString::fromStdString(ec.message())));
            return;
        }
        // The file now lives on as the master, so resetting part must not try to remove it.
        part->setAutoRemove(false);
        part.reset();
        syncDirectory(QFileInfo(masterPath).absolutePath());
        state = State::Done;
        result = {DownloadOutcome::Replaced, {}};
    }

    void failTooLarge() {
        fail(DownloadOutcome::TooLarge,
             QStringLiteral("The file on the server is larger than %1, the most a download may "
                            "bring (the setting downloadMaxMegabytes); a master database is far "
                            "smaller.")
                 .arg(textfile::sizeText(config.maxBytes)));
    }

    void failTransfer(CURLcode code, const QString& detail) {
        // The address shown never holds the login.
        const QString server = config.displayUrl();
        switch (code) {
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_CONNECT:
                fail(DownloadOutcome::Unreachable,
                     QStringLiteral("The server of %1 cannot be reached: %2").arg(server, detail));
                return;
            case CURLE_LOGIN_DENIED:
                fail(DownloadOutcome::LoginRefused,
                     QStringLiteral("The server refused the user name or password."));
                return;
            case CURLE_REMOTE_FILE_NOT_FOUND:
            case CURLE_FTP_COULDNT_RETR_FILE:
            // A refused file is reported as missing, the same outcome as one that does not exist.
            case CURLE_REMOTE_ACCESS_DENIED:
                fail(DownloadOutcome::RemoteMissing,
                     QStringLiteral("The server has no file %1.").arg(server));
                return;
            case CURLE_OPERATION_TIMEDOUT:
                fail(DownloadOutcome::TimedOut,
                     QStringLiteral("The server stopped answering, or sent less than %1 a "
                                    "second, for %2 seconds.")
                         .arg(textfile::sizeText(kDownloadMinimumBytesPerSecond))
                         .arg(config.timeoutSeconds));
                return;
            case CURLE_FILESIZE_EXCEEDED:
                failTooLarge();
                return;
            // onData's short count arrives here; the size bound is checked first, then a disk
            // error, and with neither the generic message follows.
            case CURLE_WRITE_ERROR:
                if (overLimit) {
                    failTooLarge();
                    return;
                }
                if (!writeError.isEmpty()) {
                    fail(DownloadOutcome::FileError,
                         QStringLiteral("Cannot write the new master database: ") + writeError);
                    return;
                }
                break;
            case CURLE_USE_SSL_FAILED:
                fail(DownloadOutcome::TransferFailed,
                     QStringLiteral("The server does not offer FTP over TLS."));
                return;
            default:
                break;
        }
        fail(DownloadOutcome::TransferFailed,
             QStringLiteral("The transfer from %1 failed: %2").arg(server, detail));
    }
};

// Only stores the settings; nothing happens until start().
MasterDownload::MasterDownload(DownloadConfig config, QString masterPath) : d_(new Impl) {
    d_->config = std::move(config);
    d_->masterPath = std::move(masterPath);
}

MasterDownload::~MasterDownload() = default;

bool MasterDownload::start() {
    // start() acts once: a second call reports whether the transfer runs, and after the end it
    // returns false rather than beginning again.
    if (d_->state != Impl::State::Idle) return d_->state == Impl::State::Running;
    return d_->start();
}

bool MasterDownload::poll(int waitMs) {
    return d_->poll(waitMs);
}

void MasterDownload::cancel() {
    // A cancel before start also ends in Done, so a later start() returns false.
    if (d_->state == Impl::State::Done) return;
    d_->fail(DownloadOutcome::Cancelled, QStringLiteral("The download was cancelled."));
}

bool MasterDownload::running() const {
    return d_->state == Impl::State::Running;
}

qint64 MasterDownload::bytesReceived() const {
    return d_->received;
}

// -1 until the server announces a size.
qint64 MasterDownload::bytesExpected() const {
    return d_->expected;
}

const DownloadResult& MasterDownload::result() const {
    return d_->result;
}

DownloadResult downloadMaster(const DownloadConfig& config, const QString& masterPath,
                              const std::function<void(qint64, qint64)>& progress) {
    MasterDownload download(config, masterPath);
    if (download.start()) {
        // Each poll waits up to 200 ms, so progress is reported about five times a second.
        while (download.poll(200))
            if (progress) progress(download.bytesReceived(), download.bytesExpected());
        // One more call reports the final count. If start fails, progress is never called and the
        // result holds the failure.
        if (progress) progress(download.bytesReceived(), download.bytesExpected());
    }
    return download.result();
}

}  // namespace bsql
