#include "common/held_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace bsql {

namespace {

// Moves what stands at path aside to path + ".stale" (or ".stale-2", ...), never over another
// file; returns the new name, or empty with why.
QString moveAside(const QString& path, QString* why) {
    for (int attempt = 1; attempt <= 100; ++attempt) {
        QString aside = path + QStringLiteral(".stale");
        if (attempt > 1) aside += QLatin1Char('-') + QString::number(attempt);
        const QFileInfo target(aside);
        if (target.exists() || target.isSymLink()) continue;
        // A rename moves a link itself, never what it points to, and a folder whole.
        if (QDir().rename(path, aside)) return aside;
        if (why) *why = QStringLiteral("it cannot be renamed to %1").arg(aside);
        return {};
    }
    if (why) *why = QStringLiteral("every name to move it to is taken");
    return {};
}

}  // namespace

std::unique_ptr<QLockFile> takeLock(const QString& lockPath, LockAttempt* attempt) {
    LockAttempt found;
    const QFileInfo info(lockPath);
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        found.movedAside = moveAside(lockPath, &found.why);
        if (found.movedAside.isEmpty()) {
            found.heldElsewhere = true;
            if (attempt) *attempt = found;
            return nullptr;
        }
    }
    auto lock = std::make_unique<QLockFile>(lockPath);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            found.heldElsewhere = true;
            qint64 pid = 0;
            QString host, application;
            if (lock->getLockInfo(&pid, &host, &application) && pid > 0)
                found.holder = host.isEmpty()
                                   ? QStringLiteral("process %1").arg(pid)
                                   : QStringLiteral("process %1 on %2").arg(pid).arg(host);
        } else {
            found.cannotMake = true;
        }
        lock.reset();
    }
    if (attempt) *attempt = found;
    return lock;
}

}  // namespace bsql
