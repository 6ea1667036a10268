#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>

namespace bsql::textfile {

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out.append(c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?');
    return out;
}

QString decode(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

namespace {

// Writes every byte to an unbuffered file, so a short write (a full disk) is seen at once.
bool writeAll(QFileDevice& file, const QByteArray& bytes, QString* error) {
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0) {
            // Out of room, out of quota or past the size limit: said as writeErrorText says it.
            const int code = errno;
            if (error)
                *error = code == ENOSPC || code == EDQUOT || code == EFBIG ? writeErrorText(code)
                         : file.errorString().isEmpty() ? QStringLiteral("the disk is full")
                                                        : file.errorString();
            return false;
        }
        done += wrote;
    }
    return true;
}

}  // namespace

bool writeWhole(const QString& path, const QString& text, QString* error) {
    return writeWhole(path, encode(text), error);
}

bool writeWhole(const QString& path, const QByteArray& content, QString* error) {
    // Unbuffered, so each write reports what reached the file: on a full disk a buffered write
    // can come up short while commit() still succeeds and replaces a good file with half of it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (!writeAll(file, content, error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

namespace {

// Writes bytes beside the target under a name of its own and renames that over the target: the
// target is replaced in one step, and a link in its place is replaced, never written through.
// With sync, the bytes and then the rename are on the disk when this returns.
bool writeInPlaceOf(const QString& path, const QByteArray& bytes, bool sync, QString* error) {
    const QFileInfo target(path);
    if (target.isDir() && !target.isSymLink()) {
        if (error) *error = QStringLiteral("it is a folder, not a file");
        return false;
    }
    const QString part = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName(), partTag()));
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (!writeAll(file, bytes, error)) {
        file.remove();
        return false;
    }
    if (sync && ::fsync(file.handle()) != 0) {
        if (error) *error = writeErrorText(errno);
        file.remove();
        return false;
    }
    file.close();
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) !=
        0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(part);
        return false;
    }
    if (sync) {
        // The rename itself is kept by syncing the folder that holds it.
        const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return true;
}

}  // namespace

bool writeOutput(const QString& path, const QString& text, QString* error, SyncToDisk sync) {
    return writeOutput(path, encode(text), error, sync);
}

bool writeOutput(const QString& path, const QByteArray& bytes, QString* error, SyncToDisk sync) {
    return writeInPlaceOf(path, bytes, sync == SyncToDisk::Yes, error);
}

QString partTag() {
    return QStringLiteral("%1-%2").arg(
        QString::number(QCoreApplication::applicationPid()),
        QString::number(QRandomGenerator::global()->generate64(), 36));
}

int removeStaleParts(const QString& directory, const QRegularExpression& pattern) {
    const QDir dir(directory);
    const qint64 self = QCoreApplication::applicationPid();
    int removed = 0;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch()) continue;
        bool stale = false;
        if (match.captured(1).isEmpty()) {
            // Named before parts carried their writer's id: an hour without a change is far
            // longer than any part takes to write.
            stale = entry.lastModified().secsTo(QDateTime::currentDateTime()) > 60 * 60;
        } else {
            bool ok = false;
            const qint64 pid = match.captured(1).toLongLong(&ok);
            // kill with signal 0 only asks whether the process is there.
            stale = ok && pid != self && pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
                    ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        }
        if (stale && QFile::remove(entry.absoluteFilePath())) ++removed;
    }
    return removed;
}

void failWritesPastTheSizeLimit() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

QString writeErrorText(int errorNumber) {
    const QString system = QString::fromLocal8Bit(std::strerror(errorNumber));
    if (errorNumber == ENOSPC) return QStringLiteral("the disk is full (%1)").arg(system);
    if (errorNumber == EDQUOT) return QStringLiteral("the disk quota is used up (%1)").arg(system);
    if (errorNumber == EFBIG)
        return QStringLiteral("the file is as large as this system lets it grow (%1)").arg(system);
    return system;
}

bool append(const QString& path, const QString& content, QString* error) {
    auto fail = [error](int errorNumber) {
        if (error) *error = writeErrorText(errorNumber);
        return false;
    };
    // Without O_CREAT: a missing file is an error, not a new file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            if (error) *error = QStringLiteral("File not found");
            return false;
        }
        return fail(errno);
    }
    struct stat before {};
    const bool regular = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
    // Written straight to the file, synced and closed, each step checked: a buffered write that
    // only fails when flushed at close would otherwise pass as saved.
    const QByteArray bytes = encode(content);
    qsizetype done = 0;
    int failure = 0;
    while (done < bytes.size() && failure == 0) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote > 0)
            done += wrote;
        else if (wrote < 0 && errno != EINTR)
            failure = errno;
        else if (wrote == 0)
            failure = ENOSPC;
    }
    if (failure == 0 && regular && ::fsync(fd) != 0) failure = errno;
    // The part of the entry that did reach the file is cut off again, so a failed append leaves
    // no half entry for the next one to follow.
    if (failure != 0 && regular && done > 0) {
        const int truncated = ::ftruncate(fd, before.st_size);
        (void)truncated;
    }
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    return failure == 0 || fail(failure);
}

namespace {

QStringList splitLines(const QByteArray& bytes) {
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        else if (end > start && bytes[end - 1] == '\r')
            --end;
        lines << QString::fromLatin1(bytes.constData() + start, end - start);
        start = next;
    }
    return lines;
}

}  // namespace

namespace {

// What a path names when that is no file, as the refusal says it.
QString notAFileText(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode)) return QStringLiteral("it is a named pipe (FIFO), not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("it is a device, not a file");
    if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is not a regular file");
}

}  // namespace

bool openRegular(QFile& file, const QString& path, QString* error, qint64* size) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // Non-blocking, so that opening a named pipe without a writer, or a device that waits for
    // one, returns at once; what it opened is then looked at, not what the name named a moment
    // before.
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(),
                    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(code)));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(notAFileText(info.st_mode));
    }
    // A regular file never waits; its reads are made blocking again all the same.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    if (size) *size = qint64(info.st_size);
    return true;
}

std::optional<QByteArray> readUpTo(const QString& path, qint64 maxBytes, QString* error) {
    QFile file;
    qint64 size = 0;
    if (!openRegular(file, path, error, &size)) return std::nullopt;
    auto tooLarge = [&] {
        if (error) *error = QStringLiteral("it is larger than %1").arg(sizeText(maxBytes));
        return std::nullopt;
    };
    // A larger file is refused by its size, unread (a sparse file of gigabytes costs nothing
    // to make).
    if (size > maxBytes) return tooLarge();
    // One byte past the limit tells a file that grew past it meanwhile from one exactly at it,
    // without reading on (a file of /proc tells no size).
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) return tooLarge();
    return bytes;
}

std::optional<QStringList> readLines(const QString& path, QString* error) {
    QFile file;
    if (!openRegular(file, path, error)) return std::nullopt;
    // One pass over the bytes: marking a class's files reads many of them.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    return splitLines(bytes);
}

std::optional<QStringList> readLinesUpTo(const QString& path, qint64 maxBytes, QString* error,
                                         bool* endsWithLineEnd) {
    const auto bytes = readUpTo(path, maxBytes, error);
    if (!bytes) return std::nullopt;
    if (endsWithLineEnd) *endsWithLineEnd = bytes->isEmpty() || bytes->endsWith('\n');
    return splitLines(*bytes);
}

QString sizeText(qint64 bytes) {
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MB").arg(bytes >> 20);
    if (bytes >= (1 << 10) && bytes % (1 << 10) == 0)
        return QStringLiteral("%1 KB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

}  // namespace bsql::textfile
