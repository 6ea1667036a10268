#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

class QCoreApplication;
class QTranslator;

namespace bsql {

// Qt's own texts (the buttons of message boxes, the file dialog) and the program's, in the
// locale's language where a translation is installed: Qt's from Qt's translations directory,
// the program's as brenvals-sql_<language>.qm from ownDirectory. The program's own is installed
// only from a file that, like every folder above it, belongs to the administrator or to the user
// and that no one else may change (trust::whyUntrusted), and only when its structure is sound
// (translationfile::whyUnsound); refused, when given, is told of each file passed over and why.
// The translators found are installed in app, which owns them, and returned.
std::vector<QTranslator*> installTranslations(QCoreApplication& app, const QLocale& locale,
                                              const QString& ownDirectory,
                                              QStringList* refused = nullptr);

}  // namespace bsql
