#pragma once

#include <sqlite3.h>

// The working database formats printf() and format() itself, once their arguments are known to
// stay within the limits (WorkingDatabase::guardedFormat). Used by the working database alone.
namespace bsql::detail {

// True when the %c conversions of a printf() format stay within the text limit. A %c repeated
// by its precision is built one character at a time and is not stopped by the limit until it
// is done, which takes seconds for a precision of a billion.
bool formatWithinLimits(const unsigned char* format, int argc, sqlite3_value** argv);

}  // namespace bsql::detail
