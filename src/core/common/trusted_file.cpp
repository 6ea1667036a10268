#include "common/trusted_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bsql::trust {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("bsql::trust", text);
}

QString ownerName(uid_t uid) {
    // getpwuid_r needs a buffer; a name that cannot be found is shown as the number.
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

bool trustedOwner(uid_t uid, Owners owners) {
    return uid == 0 || (owners == Owners::RootOrThisUser && uid == ::geteuid());
}

// One entry of a path: its owner and who may write it. isFile: the entry the path names.
std::optional<QString> checkEntry(const QString& path, bool isFile, Owners owners) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return tr("%1 cannot be examined").arg(QDir::toNativeSeparators(path));
    if (isFile && !S_ISREG(info.st_mode))
        return tr("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
    if (!isFile && !S_ISDIR(info.st_mode))
        return tr("%1 is not a folder").arg(QDir::toNativeSeparators(path));
    if (!trustedOwner(info.st_uid, owners))
        return tr("%1 belongs to the user %2")
            .arg(QDir::toNativeSeparators(path), ownerName(info.st_uid));
    const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool sticky = !isFile && (info.st_mode & S_ISVTX) != 0;
    if (othersWrite && !sticky)
        return tr("others may change %1").arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

// path is absolute and clean; from the first entry to check (the file, or the nearest folder
// that exists) up to /.
std::optional<QString> checkChain(const QString& path, bool startsWithFile, Owners owners) {
    QString entry = path;
    bool isFile = startsWithFile;
    for (;;) {
        if (auto why = checkEntry(entry, isFile, owners)) return why;
        if (entry == QLatin1String("/")) return std::nullopt;
        const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
        entry = slash <= 0 ? QStringLiteral("/") : entry.left(slash);
        isFile = false;
    }
}

}  // namespace

std::optional<QString> whyUntrusted(const QString& path, Owners owners) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(absolute))
        return tr("%1 does not exist").arg(QDir::toNativeSeparators(absolute));
    if (auto why = checkChain(absolute, true, owners)) return why;
    // A link in a trusted folder may still lead to a file that others can change.
    const QString resolved = QFileInfo(absolute).canonicalFilePath();
    if (resolved.isEmpty())
        return tr("%1 cannot be examined").arg(QDir::toNativeSeparators(absolute));
    if (resolved != absolute) return checkChain(resolved, true, owners);
    return std::nullopt;
}

std::optional<QString> whyUntrustedPlace(const QString& path, Owners owners) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo::exists(absolute)) return whyUntrusted(absolute, owners);
    QString folder = QFileInfo(absolute).path();
    // A folder yet to be made under a file fails as the write is tried.
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/"))
        folder = QFileInfo(folder).path();
    if (auto why = checkChain(folder, false, owners)) return why;
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (!resolved.isEmpty() && resolved != folder) return checkChain(resolved, false, owners);
    return std::nullopt;
}

}  // namespace bsql::trust
