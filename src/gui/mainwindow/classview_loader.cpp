/*
 * Finds the class window module, loads it as a shared library and takes its ClassView from an
 * exported factory function. classViewModulePaths lists candidate files in order without
 * duplicates; loadClassViewFrom picks the first that exists, refuses one the ownership check
 * rejects, then loads it and resolves the factory; loadClassView runs that against the program's
 * directory and keeps a successful result.
 */
#include "mainwindow/classview_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "common/trusted_file.h"

namespace bsql {

QStringList classViewModulePaths(const QString& applicationDirectory) {
    const QDir program(applicationDirectory);
    QStringList paths{program.filePath(kClassViewModuleName)};
    // The installed place as this build installs it, and as the usual layout has it.
    for (const QString& relative :
         {QStringLiteral(BRENVALS_CLASS_VIEW_DIR), QStringLiteral("../lib/brenvals-sql")}) {
        // cleanPath folds the "../" away, so when the configured folder is itself
        // ../lib/brenvals-sql both spellings give one path and the list holds two entries rather
        // than three.
        const QString path =
            QDir::cleanPath(program.filePath(relative + QLatin1Char('/') + kClassViewModuleName));
        if (!paths.contains(path)) paths.append(path);
    }
    return paths;
}

ClassView* loadClassViewFrom(const QStringList& paths, QString* error) {
    if (paths.isEmpty()) return nullptr;
    // When no candidate exists the first path is still tried, so the load error names a real place
    // to look.
    QString path = paths.first();
    for (const QString& candidate : paths)
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    // Code runs in the teacher's program only from a file that no one but the administrator or
    // the teacher can have written.
    if (QFileInfo::exists(path))
        if (const auto why = trust::whyUntrusted(path, trust::Owners::RootOrThisUser)) {
            if (error)
                *error = QCoreApplication::translate(
                             "bsql::ClassView",
                             "%1 is not loaded: %2. A module is loaded only from a file that, "
                             "like every folder above it, belongs to the administrator or to you "
                             "and that no one else may change.")
                             .arg(QDir::toNativeSeparators(path), *why);
            return nullptr;
        }
    // Never unloaded: its windows and their code live until the program ends.
    auto* library = new QLibrary(path);
    if (!library->load()) {
        if (error) *error = library->errorString();
        delete library;
        return nullptr;
    }
    const auto factory =
        reinterpret_cast<BrenvalsClassViewFactory>(library->resolve(kClassViewFactoryName));
    if (!factory) {
        if (error)
            *error = QCoreApplication::translate("bsql::ClassView", "%1 has no entry point %2")
                         .arg(QDir::toNativeSeparators(path), QLatin1String(kClassViewFactoryName));
        return nullptr;
    }
    ClassView* view = factory();
    // A factory that returns nullptr leaves the error set and passes the nullptr on.
    if (!view && error)
        *error = QCoreApplication::translate("bsql::ClassView", "%1 gave no class window")
                     .arg(QDir::toNativeSeparators(path));
    return view;
}

ClassView* loadClassView(QString* error) {
    // Only a success is kept: after a failure loaded stays nullptr, so the next call searches and
    // loads again and fills error anew.
    static ClassView* loaded = nullptr;
    if (!loaded)
        loaded =
            loadClassViewFrom(classViewModulePaths(QCoreApplication::applicationDirPath()), error);
    return loaded;
}

}  // namespace bsql
