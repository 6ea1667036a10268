#pragma once

#include <QString>
#include <QStringList>

#include "classview_interface.h"

namespace bsql {

// The file name of the class window module.
inline const QString kClassViewModuleName = QStringLiteral("brenvals-class-view.so");

// Where the module is looked for: the program's directory (a build), then the module folder of
// an installed program as the build installs it (the library folder's brenvals-sql, relative to
// the program's folder) and ../lib/brenvals-sql.
QStringList classViewModulePaths(const QString& applicationDirectory);

// Loads the first of paths that exists (else the first) and returns its ClassView; nullptr, with
// QLibrary's reason, when the file is missing, is no library or lacks the entry point, and
// without loading it when someone other than the administrator or the user may have written
// the file or a folder above it (trust::whyUntrusted).
ClassView* loadClassViewFrom(const QStringList& paths, QString* error);

// Loads the module on first use and returns its ClassView; later calls return the same one. On
// failure returns nullptr and says why (QLibrary's own words, the paths tried).
ClassView* loadClassView(QString* error);

}  // namespace bsql
