#pragma once

#include <QString>
#include <memory>

#include "brenvals_core_export.h"
#include "database/working_database.h"

namespace bsql {

// The largest data source file read: a dozen short lines and the program folder's path twice,
// which is at most 4 KB long. A larger file is refused unread.
inline constexpr qint64 kMaxDataSourceBytes = 16 << 10;

// Reads the value of the DBQ line of a data source file; empty when there is none or the file
// cannot be read (as checkDataSource reads it).
BRENVALS_CORE_EXPORT QString dataSourceDatabasePath(const QString& dsnPath);

// What the data source file says about the database that statements run on. Only the working
// copy in the data source file's own directory is accepted: a file copied or moved with its
// program directory, or edited to name another database, is caught here.
struct BRENVALS_CORE_EXPORT DataSourceCheck {
    enum class Problem { None, Unreadable, NoDatabase, OtherDatabase };
    Problem problem = Problem::None;
    QString dataSource;     // the data source file, as given
    QString named;          // the database its DBQ line names (absolute), when it has one
    QString workingCopy;    // the working copy it should name
    QString reason;         // Unreadable: why
    DbError error() const;  // the failure as a statement meets it
};
BRENVALS_CORE_EXPORT DataSourceCheck checkDataSource(const QString& dsnPath);

// Opens the database named by the DBQ line of the data source file, which must be the working
// copy in the data source file's own directory. Never creates a file.
BRENVALS_CORE_EXPORT std::unique_ptr<WorkingDatabase> openDataSource(const QString& dsnPath,
                                                                     DbError* error);

}  // namespace bsql
