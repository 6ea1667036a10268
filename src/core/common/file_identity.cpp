#include "common/file_identity.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace bsql {

namespace {

std::optional<std::pair<unsigned long long, unsigned long long>> identity(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    // Both: inode numbers repeat across devices (the root of every file system is inode 1 or 2).
    return std::pair<unsigned long long, unsigned long long>{info.st_dev, info.st_ino};
}

}  // namespace

QString placeOf(const QString& path) {
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // The nearest folder that exists is resolved; the rest of the way is taken as written.
    QString folder = file.absolutePath();
    QString rest;
    while (!QFileInfo(folder).exists() && folder != QDir::rootPath()) {
        rest = QFileInfo(folder).fileName() + QLatin1Char('/') + rest;
        folder = QFileInfo(folder).absolutePath();
    }
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath((resolved.isEmpty() ? folder : resolved) + QLatin1Char('/') + rest +
                           file.fileName());
}

void FileIdentities::add(const QString& path) {
    if (const auto id = identity(path)) files_.emplace(*id, path);
    places_.emplace(placeOf(path), path);
}

std::optional<QString> FileIdentities::find(const QString& path) const {
    if (const auto id = identity(path)) {
        const auto found = files_.find(*id);
        if (found != files_.end()) return found->second;
    }
    const auto found = places_.find(placeOf(path));
    if (found != places_.end()) return found->second;
    return std::nullopt;
}

}  // namespace bsql
