#include "database/statement_guard.h"

#include <sqlite3.h>

#include "database/working_database.h"

namespace bsql::detail {

namespace {

// Read-only pragmas that only describe the schema; every other pragma is refused, since many
// write the schema, change the journal or touch other files.
bool isDescriptivePragma(const char* name) {
    static const char* const kAllowed[] = {"table_info",       "table_xinfo",    "table_list",
                                           "index_list",       "index_info",     "index_xinfo",
                                           "foreign_key_list", "collation_list", "function_list",
                                           "compile_options",  "database_list"};
    if (!name) return false;
    for (const char* a : kAllowed)
        if (sqlite3_stricmp(name, a) == 0) return true;
    return false;
}

}  // namespace

int authorize(void* context, int action, const char* arg1, const char* arg2, const char* database,
              const char*) {
    auto* guard = static_cast<GuardState*>(context);
    // Temporary tables, views, indexes and triggers live in the database "temp".
    if (database && sqlite3_stricmp(database, "temp") == 0) guard->temporary = true;
    bool deny = false;
    switch (action) {
        case SQLITE_ATTACH:
            // An empty name is a private temporary database (VACUUM uses one); any file is refused.
            deny = !(arg1 && arg1[0] == '\0');
            break;
        case SQLITE_DETACH:
            deny = true;
            break;
        case SQLITE_PRAGMA:
            deny = !isDescriptivePragma(arg1);
            break;
        case SQLITE_FUNCTION:
            deny = arg2 && (sqlite3_stricmp(arg2, "load_extension") == 0 ||
                            sqlite3_stricmp(arg2, "fts3_tokenizer") == 0);
            break;
        default:
            break;
    }
    if (deny) {
        guard->refused = true;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

QString refusedStatementText() {
    return QStringLiteral(
        "This statement is not allowed: statements may only read and change the working copy of "
        "the database (ATTACH, DETACH, VACUUM INTO, loading extensions and pragmas that change "
        "the database or its files are refused).");
}

std::optional<QChar> controlCharacter(const QString& statement) {
    for (QChar c : statement) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) continue;
        if (c.category() == QChar::Other_Control) return c;
    }
    return std::nullopt;
}

}  // namespace bsql::detail
