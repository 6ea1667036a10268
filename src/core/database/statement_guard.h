#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The guard of the working database: what a typed statement may not do. Used by the working
// database alone.
namespace bsql::detail {

// The engine's authorizer: refuses ATTACH of a file, DETACH, pragmas other than those that only
// describe the schema, and loading extensions. context is the connection's GuardState, which it
// marks when it refuses and when a statement touches the temporary schema.
int authorize(void* context, int action, const char* arg1, const char* arg2, const char* database,
              const char* trigger);

// What a refused statement is told.
QString refusedStatementText();

// A character that no keyboard types into the statement box; the engine would end the
// statement at a NUL and run only the part before it.
std::optional<QChar> controlCharacter(const QString& statement);

}  // namespace bsql::detail
