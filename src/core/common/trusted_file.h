#pragma once

#include <QString>
#include <optional>

#include "brenvals_core_export.h"

// Whether a file may be trusted to say what code runs or who logs in: the file and every folder
// above it belong to a trusted owner and no one else may write them. A folder that others may
// write but whose sticky bit is set (as /tmp) passes when it belongs to a trusted owner: there no
// one may rename or remove an entry of another owner.
namespace bsql::trust {

enum class Owners {
    Root,            // the administrator alone (the machine's settings)
    RootOrThisUser,  // the administrator or the user running the program (its own files)
};

// Why path may not be trusted ("the folder /x belongs to user 1000", "others may change
// /x/y.qm"), or nullopt when it may. A path that does not exist, a file that is not a regular
// file and a link that leads out of trusted folders are refused. The path is checked as it is
// written and as its links resolve.
BRENVALS_CORE_EXPORT std::optional<QString> whyUntrusted(const QString& path, Owners owners);

// As whyUntrusted, for a file yet to be made: every folder of path that exists, from the nearest
// one upwards, and the file when it exists.
BRENVALS_CORE_EXPORT std::optional<QString> whyUntrustedPlace(const QString& path, Owners owners);

}  // namespace bsql::trust
