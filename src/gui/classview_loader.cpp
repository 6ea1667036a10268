/*
 * Loads the class window module at run time and gives the ClassView its factory makes.
 * classViewModulePaths lists the module beside the executable, then under ../lib/brenvals-sql;
 * loadClassView loads the first of them that exists.
 */
#include "classview_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace bsql {

QStringList classViewModulePaths(const QString& applicationDirectory) {
    const QDir program(applicationDirectory);
    return {program.filePath(kClassViewModuleName),
            QDir::cleanPath(
                program.filePath(QStringLiteral("../lib/brenvals-sql/") + kClassViewModuleName))};
}

ClassView* loadClassView(QString* error) {
    // Loaded once and never unloaded: its windows and their code live until the program ends.
    static ClassView* loaded = nullptr;
    if (loaded) return loaded;
    const QStringList paths = classViewModulePaths(QCoreApplication::applicationDirPath());
    // When neither path exists the first is tried anyway, so the load error names the path beside
    // the executable.
    QString path = paths.first();
    for (const QString& candidate : paths)
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    auto* library = new QLibrary(path);
    if (!library->load()) {
        if (error) *error = library->errorString();
        delete library;
        return nullptr;
    }
    const auto factory =
        reinterpret_cast<BrenvalsClassViewFactory>(library->resolve(kClassViewFactoryName));
    if (!factory) {
        if (error) *error = library->errorString();
        return nullptr;
    }
    // A null from the factory leaves loaded null, so the next call loads again.
    loaded = factory();
    if (!loaded && error)
        *error = QStringLiteral("%1 gave no class window").arg(QDir::toNativeSeparators(path));
    return loaded;
}

}  // namespace bsql
