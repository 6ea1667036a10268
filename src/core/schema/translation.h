#pragma once

#include <QString>

#include "brenvals_core_export.h"
#include "common/name_lists.h"

namespace bsql {

// Rewrites a SELECT written with drawn names into the schema names, aliasing its result columns
// with the names the student used. On failure the statement becomes empty. viewBody is true for
// the SELECT of a CREATE VIEW (a "*" then expands without aliases).
BRENVALS_CORE_EXPORT void translateStatement(QString& statement, bool viewBody,
                                             const NameList& displayNames,
                                             const NameList& schemaNames);

// Replaces every drawn name of slots 0..15, in slot order, by its schema name (used for the
// statements that are not SELECT).
BRENVALS_CORE_EXPORT QString replaceDrawnNames(const QString& statement,
                                               const NameList& displayNames,
                                               const NameList& schemaNames);

}  // namespace bsql
