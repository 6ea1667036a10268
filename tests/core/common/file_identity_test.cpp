#include "common/file_identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace bsql {
namespace {

std::pair<unsigned long long, unsigned long long> deviceAndInode(const char* path) {
    struct stat info {};
    EXPECT_EQ(::stat(path, &info), 0) << path;
    return {info.st_dev, info.st_ino};
}

}  // namespace

// A file is known by its device and its inode together: the roots of /proc and /sys are both
// inode 1, on two devices, and are two files.
TEST(FileIdentities, AFileIsItsDeviceAndInodeTogether) {
    const auto proc = deviceAndInode("/proc");
    const auto sys = deviceAndInode("/sys");
    ASSERT_EQ(proc.second, sys.second) << "the roots of procfs and sysfs share an inode number";
    ASSERT_NE(proc.first, sys.first);
    FileIdentities files;
    files.add(QStringLiteral("/sys"));
    EXPECT_FALSE(files.find(QStringLiteral("/proc")));
    EXPECT_EQ(files.find(QStringLiteral("/sys/../sys")), QStringLiteral("/sys"));
}

// A path names a file of the set through a symbolic link, a hard link or another spelling; a
// file not made yet is known by its place, its folder spelt any way.
TEST(FileIdentities, FindsAFileUnderEveryNameAndOneNotMadeYetByItsPlace) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("logs")));
    const QString input = root.filePath(QStringLiteral("anna.txt"));
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(input, root.filePath(QStringLiteral("soft.txt"))));
    ASSERT_EQ(::link(QFile::encodeName(input).constData(),
                     QFile::encodeName(root.filePath(QStringLiteral("hard.txt"))).constData()),
              0);
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("logs")),
                            root.filePath(QStringLiteral("to-logs"))));
    FileIdentities files;
    files.add(input);
    const QString planned = root.filePath(QStringLiteral("logs/anna.log"));
    files.add(planned);
    struct Case {
        QString path;
        std::optional<QString> found;
    };
    const std::vector<Case> cases = {
        {root.filePath(QStringLiteral("soft.txt")), input},
        {root.filePath(QStringLiteral("hard.txt")), input},
        {dir.path() + QStringLiteral("/logs/../anna.txt"), input},
        {dir.path() + QStringLiteral("/./logs/anna.log"), planned},
        {root.filePath(QStringLiteral("to-logs/anna.log")), planned},
        {root.filePath(QStringLiteral("logs/bob.log")), std::nullopt},
        {root.filePath(QStringLiteral("missing/anna.log")), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(files.find(c.path), c.found) << c.path.toStdString();
}

}  // namespace bsql
