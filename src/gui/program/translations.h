#pragma once

#include <QLocale>
#include <QString>
#include <vector>

class QCoreApplication;
class QTranslator;

namespace bsql {

// Qt's own texts (the buttons of message boxes, the file dialog) and the program's, in the
// locale's language where a translation is installed: Qt's from Qt's translations directory,
// the program's as brenvals-sql_<language>.qm from ownDirectory. The translators found are
// installed in app, which owns them, and returned.
std::vector<QTranslator*> installTranslations(QCoreApplication& app, const QLocale& locale,
                                              const QString& ownDirectory);

}  // namespace bsql
