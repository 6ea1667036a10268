#include "program/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace bsql {

std::vector<QTranslator*> installTranslations(QCoreApplication& app, const QLocale& locale,
                                              const QString& ownDirectory) {
    std::vector<QTranslator*> installed;
    const std::pair<QString, QString> sources[] = {
        {QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
        {QStringLiteral("brenvals-sql"), ownDirectory},
    };
    for (const auto& [name, directory] : sources) {
        auto* translator = new QTranslator(&app);
        if (translator->load(locale, name, QStringLiteral("_"), directory) &&
            QCoreApplication::installTranslator(translator)) {
            installed.push_back(translator);
        } else {
            delete translator;
        }
    }
    return installed;
}

}  // namespace bsql
