#pragma once

#include <QString>

#include "brenvals_core_export.h"

namespace bsql {

// Whether the file is a sound SQLite database holding the four tables of the master with their
// columns, no larger than the working copy may grow (limits::kDatabaseBytes). Otherwise *problem
// says, for people, what is wrong. The file is only read. Used for a download before it may
// replace the master, and for the master at every start.
// How far a master is checked: a downloaded one page by page, the one in place at each start
// only for its kind, size and tables (the whole check would read every page at every start).
enum class MasterCheckDepth { Whole, Shape };

BRENVALS_CORE_EXPORT bool isSoundMaster(const QString& path, QString* problem,
                                        MasterCheckDepth depth = MasterCheckDepth::Whole);

}  // namespace bsql
