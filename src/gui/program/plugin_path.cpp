#include "program/plugin_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bsql {

void keepProgramFolderOutOfPluginPath() {
    // The folder as Qt finds it: that of the running executable, links resolved.
    const QString folder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).canonicalPath();
    if (folder.isEmpty()) return;
    // Qt adds the program's folder to the plugin folders as the application is made, and keeps
    // it unless it was among the folders a setLibraryPaths() beforehand left out. It is made
    // one of them for a moment through $QT_PLUGIN_PATH, which Qt reads at that point, and left
    // out.
    const bool wasSet = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
    const QByteArray was = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder));
    QStringList paths = QCoreApplication::libraryPaths();
    paths.removeAll(folder);
    QCoreApplication::setLibraryPaths(paths);
    if (wasSet)
        qputenv("QT_PLUGIN_PATH", was);
    else
        qunsetenv("QT_PLUGIN_PATH");
}

void dropProgramFolderFromPluginPath() {
    const QString folder = QDir(QCoreApplication::applicationDirPath()).canonicalPath();
    if (!folder.isEmpty()) QCoreApplication::removeLibraryPath(folder);
}

}  // namespace bsql
