/*
 * Tests how the program picks its directory and seeds a per-user master. The fixture builds a fake
 * home, installation prefix and system data directory under one temporary root and points the XDG
 * variables at them. programDirectory, installedMaster and resolveProgramDirectory are then called
 * on that layout. Byte snapshots of the prefix and system trees prove that seeding only reads
 * packaged files, and TearDown restores every environment variable it saved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <string>

#include "startup/startup.h"

using namespace bsql;

namespace {

// A file that cannot be opened reads as empty, so a missing file compares equal to an empty one.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    // Parent directories are created first, because each case starts from a freshly removed root.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Every file below a directory with its bytes, to show that nothing there changed.
std::map<std::string, std::string> snapshot(const QString& directory) {
    std::map<std::string, std::string> files;
    // Hidden files are included so that a leftover dot-file also shows as a change. Keys are full
    // paths, so a rename differs too.
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path.toStdString()] = readBytes(path).toStdString();
    }
    return files;
}

// A home, an installation prefix and a system data directory in one temporary directory, with
// the XDG variables pointing into it for the length of a test.
class ProgramDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The program-directory variable is only saved here; tests that set it rely on TearDown to
        // put it back.
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "BRENVALS_PROGRAM_DIR"})
            saved[name] = qgetenv(name);
        qputenv("XDG_DATA_HOME", root.filePath("home/data").toUtf8());
        qputenv("XDG_DATA_DIRS", root.filePath("system").toUtf8());
        QDir().mkpath(bin);
        QDir().mkpath(root.filePath("home/data"));
    }
    void TearDown() override {
        for (auto it = saved.begin(); it != saved.end(); ++it) {
            // An unset variable was saved as a null array and is unset again rather than set to
            // empty.
            if (it.value().isNull())
                qunsetenv(it.key());
            else
                qputenv(it.key(), it.value());
        }
    }

    QTemporaryDir root;
    QMap<const char*, QByteArray> saved;
    // These members are initialised after root because they are declared after it, and they need
    // its path.
    const QString bin = root.filePath("prefix/bin");
    const QString beside = root.filePath("prefix/bin/taxreg000.mdb");
    const QString prefixShare = root.filePath("prefix/share/brenvals-sql/taxreg000.mdb");
    // Lies under XDG_DATA_DIRS, the lowest-ranked source of a master.
    const QString systemShare = root.filePath("system/brenvals-sql/taxreg000.mdb");
    // Lies under XDG_DATA_HOME, where seeding places the copy.
    const QString userDirectory = root.filePath("home/data/Brenvals/Brenvals SQL");
};

TEST_F(ProgramDirectory, UserDataDirectoryFollowsXdgDataHome) {
    // Compared as std::string so a failure prints both paths.
    EXPECT_EQ(userDataDirectory().toStdString(), userDirectory.toStdString());
}

TEST_F(ProgramDirectory, ChoosesTheDirectoryAndSeedsTheMasterWithoutTouchingThePackagedFiles) {
    struct Case {
        const char* name;
        bool masterBeside;
        bool masterInPrefix;
        bool masterInSystem;
        std::optional<QByteArray> userMaster;  // already in the per-user directory
        bool executableDirectory;              // the program directory expected
        std::optional<QByteArray> seeded;      // the per-user master expected afterwards
    };
    // The order of preference is beside the executable, then the prefix's share directory, then
    // the data locations. A master already in the per-user directory wins over every installed
    // one.
    const std::vector<Case> cases = {
        {"uninstalled build: the master beside the executable", true, true, true, {}, true, {}},
        {"installed: seeded from share/ of the prefix", false, true, false, {}, false, "prefix"},
        {"installed elsewhere: seeded from the data locations",
         false,
         false,
         true,
         {},
         false,
         "system"},
        {"the executable's own prefix comes first", false, true, true, {}, false, "prefix"},
        {"a master the user has (a download) is kept", false, true, true, "user", false, "user"},
        {"nothing installed: no master, the start-up offers the download",
         false,
         false,
         false,
         {},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything, including home/data, is removed, so programDirectory must create the
        // per-user directory itself.
        QDir(root.path()).removeRecursively();
        QDir().mkpath(bin);
        if (c.masterBeside) writeBytes(beside, "beside");
        if (c.masterInPrefix) writeBytes(prefixShare, "prefix");
        if (c.masterInSystem) writeBytes(systemShare, "system");
        // The installed master is read-only, as a package installs it for the user.
        if (c.masterInPrefix)
            QFile::setPermissions(prefixShare, QFile::ReadOwner | QFile::ReadOther);
        // A pre-existing user master stands for one the user fetched; it must survive unchanged.
        if (c.userMaster) writeBytes(QDir(userDirectory).filePath(kMasterFileName), *c.userMaster);
        const auto prefixBefore = snapshot(root.filePath("prefix"));
        const auto systemBefore = snapshot(root.filePath("system"));

        // bin plays the executable's directory.
        const QString chosen = programDirectory(bin);

        EXPECT_EQ(chosen.toStdString(),
                  (c.executableDirectory ? bin : userDirectory).toStdString());
        EXPECT_EQ(snapshot(root.filePath("prefix")), prefixBefore) << "the installation changed";
        EXPECT_EQ(snapshot(root.filePath("system")), systemBefore) << "the system data changed";
        const QString userMaster = QDir(userDirectory).filePath(kMasterFileName);
        if (c.executableDirectory) {
            // A master beside the executable needs no per-user directory, so none may be created.
            EXPECT_FALSE(QFileInfo::exists(userDirectory)) << "an uninstalled build needs none";
            continue;
        }
        ASSERT_TRUE(QFileInfo(userDirectory).isDir());
        if (!c.seeded) {
            EXPECT_FALSE(QFileInfo::exists(userMaster));
            continue;
        }
        EXPECT_EQ(readBytes(userMaster).toStdString(), c.seeded->toStdString());
        // The prefix master was made read-only, so the seeded copy must not inherit that, or the
        // program could not write it.
        EXPECT_TRUE(QFileInfo(userMaster).permissions() & QFile::WriteOwner);
        // Only the master may remain, which shows that a temporary file used while copying was
        // renamed or removed.
        EXPECT_EQ(QDir(userDirectory).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
                  kMasterFileName.toStdString())
            << "no temporary file is left";
    }
}

// Without an executable beside a master (a test has no application object) the default is the
// per-user directory.
TEST_F(ProgramDirectory, AChosenDirectoryComesBeforeTheEnvironmentAndItBeforeTheDefault) {
    struct Case {
        const char* name;
        QString chosen;
        std::optional<QByteArray> environment;  // BRENVALS_PROGRAM_DIR; none: unset
        QString expected;
    };
    const QString option = root.filePath("option");
    const QString fromEnvironment = root.filePath("environment");
    // Precedence is the chosen option, then a non-empty variable, then the per-user default; a
    // relative option is returned as given, not made absolute.
    const std::vector<Case> cases = {
        {"the option wins over the variable", option, fromEnvironment.toUtf8(), option},
        {"a relative option is kept as given", "rel/dir", fromEnvironment.toUtf8(), "rel/dir"},
        {"no option: the variable", {}, fromEnvironment.toUtf8(), fromEnvironment},
        {"an empty variable counts as unset", {}, QByteArray(""), userDirectory},
        {"neither: the default", {}, {}, userDirectory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set or unset on every pass, so no case inherits the previous case's value.
        if (c.environment)
            qputenv("BRENVALS_PROGRAM_DIR", *c.environment);
        else
            qunsetenv("BRENVALS_PROGRAM_DIR");
        EXPECT_EQ(resolveProgramDirectory(c.chosen).toStdString(), c.expected.toStdString());
    }
}

TEST_F(ProgramDirectory, ShippedMasterPrefersTheExecutablesPrefix) {
    // With nothing installed the result is empty. Each later write adds a higher-ranked location
    // that must take over: system, then prefix, then beside the executable.
    EXPECT_EQ(installedMaster(bin).toStdString(), "");
    writeBytes(systemShare, "system");
    EXPECT_EQ(installedMaster(bin).toStdString(), systemShare.toStdString());
    writeBytes(prefixShare, "prefix");
    EXPECT_EQ(installedMaster(bin).toStdString(), prefixShare.toStdString());
    writeBytes(beside, "beside");
    EXPECT_EQ(installedMaster(bin).toStdString(), beside.toStdString());
}

}  // namespace
