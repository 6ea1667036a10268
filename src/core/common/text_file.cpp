#include "common/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
        const qint64 wrote = file.write(bytes.constData() + done, bytes.size() - done);
        if (wrote <= 0) {
            if (error)
                *error = file.errorString().isEmpty() ? QStringLiteral("the disk is full")
                                                      : file.errorString();
            return false;
        }
        done += wrote;
    }
    return true;
}

}  // namespace

bool writeWhole(const QString& path, const QString& content, QString* error) {
    // Unbuffered, so each write reports what reached the file: on a full disk a buffered write
    // can come up short while commit() still succeeds and replaces a good file with half of it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (!writeAll(file, encode(content), error)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

bool writeWholeUnsynced(const QString& path, const QString& content, QString* error) {
    // Written beside the target under a name of its own and renamed over it, which replaces the
    // target in one step.
    const QFileInfo target(path);
    const QString part = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part")
            .arg(target.fileName(), QString::number(QRandomGenerator::global()->generate64(), 36)));
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (!writeAll(file, encode(content), error)) {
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
    return true;
}

bool append(const QString& path, const QString& content, QString* error) {
    QFile file(path);
    if (!file.exists()) {
        if (error) *error = QStringLiteral("File not found");
        return false;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(encode(content)) < 0) {
        if (error) *error = file.errorString();
        return false;
    }
    file.close();
    return true;
}

std::optional<QStringList> readLines(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    // One pass over the bytes: marking a class's files reads many of them.
    const QByteArray bytes = file.readAll();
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

}  // namespace bsql::textfile
