#pragma once

#include <QString>

#include "brenvals_core_export.h"
#include "common/name_lists.h"

namespace bsql {

enum class StatementRoute { Select, CreateView, Other };

// What the run of one statement does before anything reaches the database: the bracket fix-up
// written back to the statement box, the route, and the text that is executed and checked.
struct BRENVALS_CORE_EXPORT RoutedStatement {
    StatementRoute route = StatementRoute::Other;
    QString statement;  // as typed, after "[ " -> "[" and " ]" -> "]"
    QString executed;   // in the schema names
    QString viewName;   // CREATE VIEW only: the view's name as sliced (may keep a trailing blank)
};

// "[ " and " ]" closed up, the run's first step.
// Whether the statement box holds a statement that gives no rows to the results grid: anything
// but a SELECT (as tidied, in capitals); an empty box holds none.
BRENVALS_CORE_EXPORT bool givesNoRows(const QString& statementBoxText);

BRENVALS_CORE_EXPORT QString closeUpBrackets(const QString& typed);

BRENVALS_CORE_EXPORT RoutedStatement routeStatement(const QString& typed,
                                                    const NameList& displayNames,
                                                    const NameList& schemaNames);

// Registers a created view as a known word: its trimmed name goes into the first empty slot of
// displayNames, or into slot 100 when none before it is free.
BRENVALS_CORE_EXPORT void registerView(NameList& displayNames, const QString& viewName);

}  // namespace bsql
