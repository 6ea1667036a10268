#pragma once

#include <QString>

namespace bsql {

// Whether the file is a sound SQLite database holding the four tables of the master with their
// columns. Otherwise *problem says, for people, what is wrong. The file is only read.
bool isSoundMaster(const QString& path, QString* problem);

}  // namespace bsql
