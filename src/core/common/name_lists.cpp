/*
 * Joins the version numbers as major.minor.revision, dot-separated.
 */
#include "common/name_lists.h"

namespace bsql {

QString versionText() {
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

}  // namespace bsql
