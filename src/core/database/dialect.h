#pragma once

#include <QString>

#include "brenvals_core_export.h"

namespace bsql {

// Rewrites the forms that students type and the engine lacks: "DELETE * FROM t" and
// "DELETE t.* FROM t" (both delete from t) and #date# literals (#2001-05-17#, #5/17/2001#),
// which become ISO text. Text inside quotes and square brackets is left alone.
BRENVALS_CORE_EXPORT QString toEngineDialect(const QString& statement);

// True for statements the guard refuses before they reach the engine: VACUUM INTO, which would
// write another file. (ATTACH, DETACH, extensions and pragmas are refused by the authorizer.)
BRENVALS_CORE_EXPORT bool isRefusedStatement(const QString& statement);

}  // namespace bsql
