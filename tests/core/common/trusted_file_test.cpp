// Whether a file may say what code runs or who logs in: it and every folder above it belong to
// the administrator (or, for the program's own files, the user) and no one else may write them.
#include "common/trusted_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

namespace bsql {
namespace {

using trust::Owners;

// Looks up the uid of the account named nobody, which the root-only cases hand files to; it falls
// back to a fixed id when the system has no such account.
uid_t nobody() {
    const passwd* entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

// Creates or truncates the file and writes one byte; true only when both the open and the write
// succeed, so callers can check it in an EXPECT.
bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

TEST(TrustedFile, OwnerAndWhoMayWrite) {
    struct Case {
        const char* name;
        bool needsRoot;  // to hand a file to another owner
        // Makes dir/f (or something in its place) and returns the path to check.
        std::function<QString(const QString& dir)> make;
        const char* why;  // empty: trusted
    };
    // Builds a maker that creates sub/f inside the temporary folder and then sets the file's and
    // the folder's modes; the temporary folder itself is left as QTemporaryDir made it, so only
    // sub and f vary.
    auto chmodded = [](mode_t fileMode, mode_t folderMode) {
        return [=](const QString& dir) {
            const QString folder = dir + QStringLiteral("/sub");
            const QString file = folder + QStringLiteral("/f");
            EXPECT_TRUE(QDir().mkpath(folder) && touch(file));
            EXPECT_EQ(::chmod(QFile::encodeName(file).constData(), fileMode), 0);
            EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), folderMode), 0);
            return file;
        };
    };
    // 0606 lets others write but not the group, so others' write bit must be refused on its own;
    // with 01777 the sticky bit keeps others from removing or renaming entries, so that folder is
    // accepted.
    const std::vector<Case> cases = {
        {"a file only its owner may write", false, chmodded(0644, 0755), ""},
        {"a file its group may write", false, chmodded(0664, 0755), "others may change"},
        {"a file anyone may write", false, chmodded(0606, 0755), "others may change"},
        {"in a folder anyone may write", false, chmodded(0644, 0777), "others may change"},
        {"in a folder anyone may write, with the sticky bit", false, chmodded(0644, 01777), ""},
        {"missing", false, [](const QString& dir) { return dir + QStringLiteral("/none"); },
         "does not exist"},
        {"a folder", false, [](const QString& dir) { return dir; }, "is not a regular file"},
        {"a pipe", false,
         [](const QString& dir) {
             const QString path = dir + QStringLiteral("/fifo");
             // The pipe belongs to this user with mode 0644, so only its kind can make it refused.
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
             return path;
         },
         "is not a regular file"},
        {"a file of another user", true,
         [](const QString& dir) {
             const QString file = dir + QStringLiteral("/f");
             EXPECT_TRUE(touch(file));
             // Changing a file's owner needs root, hence needsRoot; gid_t(-1) leaves the group
             // unchanged.
             EXPECT_EQ(::chown(QFile::encodeName(file).constData(), nobody(), gid_t(-1)), 0);
             return file;
         },
         "belongs to the user"},
        {"a link to a file in a folder of another user", true,
         [](const QString& dir) {
             const QString away = dir + QStringLiteral("/away");
             EXPECT_TRUE(QDir().mkpath(away) && touch(away + QStringLiteral("/f")));
             EXPECT_EQ(::chown(QFile::encodeName(away).constData(), nobody(), gid_t(-1)), 0);
             // The link lies in a folder of this user, and only the folder above its target
             // belongs to nobody, so the refusal shows that the check follows the link.
             EXPECT_TRUE(QFile::link(away + QStringLiteral("/f"), dir + QStringLiteral("/l")));
             return dir + QStringLiteral("/l");
         },
         "belongs to the user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root-only cases are reported on stdout and skipped, not failed, when the test runs as an
        // ordinary user.
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "skipped (needs root): " << c.name << "\n";
            continue;
        }
        // A fresh temporary folder per case keeps files of one case from affecting the next and is
        // removed when the iteration ends.
        QTemporaryDir dir;
        const QString path = c.make(dir.path());
        for (Owners owners : {Owners::RootOrThisUser, Owners::Root}) {
            // Files this process makes belong to it: trusted as the administrator's only when
            // it is the administrator.
            if (owners == Owners::Root && ::geteuid() != 0) continue;
            const auto why = trust::whyUntrusted(path, owners);
            // An empty why marks a trusted case; the streamed reason is only evaluated when the
            // EXPECT fails, that is when why holds a value.
            if (*c.why == '\0') {
                EXPECT_EQ(why, std::nullopt) << why->toStdString();
            } else {
                // ASSERT_TRUE ends the test before an empty why is dereferenced.
                ASSERT_TRUE(why.has_value());
                EXPECT_TRUE(why->contains(QLatin1String(c.why))) << why->toStdString();
            }
        }
    }
}

// For an ordinary user the same file passes under RootOrThisUser and fails under Root, which shows
// the two rules differ.
TEST(TrustedFile, AFileOfThisUserIsNotTheAdministrators) {
    if (::geteuid() == 0) GTEST_SKIP() << "root's files are the administrator's";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f"));
    ASSERT_TRUE(touch(file));
    EXPECT_EQ(trust::whyUntrusted(file, Owners::RootOrThisUser), std::nullopt);
    EXPECT_TRUE(trust::whyUntrusted(file, Owners::Root).has_value());
}

// A file yet to be written: the folders that exist are what count.
TEST(TrustedFile, APlaceToWriteIsJudgedByTheFoldersThatExist) {
    QTemporaryDir dir;
    // Neither a nor b exists yet, so only the temporary folder and the folders above it are
    // judged, and they pass.
    EXPECT_EQ(
        trust::whyUntrustedPlace(dir.filePath(QStringLiteral("a/b/f")), Owners::RootOrThisUser),
        std::nullopt);
    // Giving everyone write access without the sticky bit makes the place untrusted even though
    // the file and its nearest folders do not exist.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const auto why =
        trust::whyUntrustedPlace(dir.filePath(QStringLiteral("a/b/f")), Owners::RootOrThisUser);
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(why->contains(QStringLiteral("others may change"))) << why->toStdString();
    // Owner-only access is put back before the temporary folder is removed at the end of the
    // scope.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
}

}  // namespace
}  // namespace bsql
