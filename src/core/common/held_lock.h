#pragma once

#include <QString>
#include <memory>

#include "brenvals_core_export.h"

class QLockFile;

namespace bsql {

// What an attempt to take a lock found.
struct BRENVALS_CORE_EXPORT LockAttempt {
    // Another running program holds the lock; who, as "process 123 on host", when the lock
    // says so (empty when it cannot be read).
    bool heldElsewhere = false;
    QString holder;
    // The lock cannot be made here (a folder that may not be written); nothing is held.
    bool cannotMake = false;
    // A lock in the way that was no regular file (a folder, a link) was moved to this name
    // first; empty when none was. No copy of the program makes such a lock, so it holds
    // nothing, and left in place it would keep every later attempt out.
    QString movedAside;
    // Why that lock could not be moved aside, when it could not.
    QString why;
};

// Takes the lock at lockPath for as long as the returned lock lives, trying once. Only a lock
// whose program has gone is stale; the lock of a running program is never taken over. Returns
// nullptr when the lock is not held (attempt says why).
BRENVALS_CORE_EXPORT std::unique_ptr<QLockFile> takeLock(const QString& lockPath,
                                                         LockAttempt* attempt);

}  // namespace bsql
