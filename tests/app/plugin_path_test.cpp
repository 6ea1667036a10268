// Qt's plugins are looked for in Qt's own plugin folder (and where the user's $QT_PLUGIN_PATH
// says), never in the program's folder, where a build run in place or a copied folder may hold
// files others put there; not even for the plugins Qt loads as the program starts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "startup/startup.h"
#include "test_support.h"

namespace {

// What Qt says of the plugin folders it searches when the program starts.
QString pluginSearch(const QString& userPluginPath) {
    QTemporaryDir dir, config;
    EXPECT_TRUE(
        QFile::copy(bsql::testing::masterPath(), QDir(dir.path()).filePath(bsql::kMasterFileName)));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_DEBUG_PLUGINS", "1");
    environment.insert("BRENVALS_PROGRAM_DIR", dir.path());
    environment.insert("XDG_CONFIG_HOME", config.path());
    if (userPluginPath.isEmpty())
        environment.remove("QT_PLUGIN_PATH");
    else
        environment.insert("QT_PLUGIN_PATH", userPluginPath);
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql"), {"--startup-check"});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardError());
}

}  // namespace

TEST(PluginPath, TheProgramsFolderIsNeverSearchedForPlugins) {
    const QString program = QDir(QStringLiteral(BRENVALS_BIN_DIR)).canonicalPath();
    const QString said = pluginSearch({});
    EXPECT_TRUE(said.contains(QStringLiteral("checking directory path")))
        << "Qt said nothing of its search:\n"
        << said.toStdString();
    EXPECT_FALSE(said.contains(program + QStringLiteral("/platforms")))
        << "the program's folder was searched:\n"
        << said.toStdString();
    EXPECT_FALSE(said.contains(program + QStringLiteral("/imageformats")));
}

TEST(PluginPath, TheUsersOwnPluginPathStillHolds) {
    QTemporaryDir plugins;
    const QString folder = QDir(plugins.path()).canonicalPath();
    const QString said = pluginSearch(folder);
    EXPECT_TRUE(said.contains(folder + QStringLiteral("/platforms"))) << said.toStdString();
}
