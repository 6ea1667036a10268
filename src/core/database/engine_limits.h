#pragma once

#include <sqlite3.h>

#include <QString>
#include <optional>

// The limits every connection to the working database runs under (the numbers are in
// working_database.h), and the words that name a limit a statement met. Used by the working
// database alone.
namespace bsql::detail {

// Sets the limits on a new connection: text and statement lengths, nesting, columns, memory
// (in memory, never in temporary files) and the size of the database.
void applyLimits(sqlite3* handle);

// Gives the memory a failed statement freed back to the system in one call.
void handFreedMemoryBack();

// "The statement is over the limit on the length of a statement (N bytes)."
QString statementTooLong();

// The engine's refusal at one of the limits, in words that name the limit; none for another
// error.
std::optional<QString> limitText(int code, const QString& engineText);

}  // namespace bsql::detail
