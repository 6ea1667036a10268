// brenvals-sql-cli school-questions: the administrator names the school's question file in the
// machine's settings, after the file is read and checked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "test_support.h"

namespace bsql {
namespace {

struct CliResult {
    int status = -1;
    QString out, err;
};

// A SELECT record of category 2 worth 2 points. Together with kHerm, an INSERT record of category
// 5, it makes a question file of two questions that the command accepts.
const QString kLondon = QStringLiteral(
    "2::2::Fetch the tax of London!::SELECT::§tblTaxArea.Tax½::FROM::tblTaxArea::1a½tblTaxArea."
    "Name='London'::-");
const QString kHerm = QStringLiteral(
    "5::2::Register the tax area Herm with the tax 20!::INSERT::tblTaxArea::Name='Herm'½Tax=20::-"
    "::-::-");

// The machine's settings in home/machine (the first folder of XDG_CONFIG_DIRS, in place of
// /etc/xdg), the user's in home/config.
class SchoolQuestionsCommand : public ::testing::Test {
protected:
    // Runs school-questions with the shared test database. XDG_CONFIG_HOME points at home/config
    // and XDG_CONFIG_DIRS at home/machine, so the user's real settings and the machine's real ones
    // are neither read nor written.
    CliResult run(const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), machine());
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli"),
                QStringList{"school-questions", "--master", bsql::testing::masterPath()} + args);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QString machine() const { return home.filePath("machine"); }
    // The machine-wide settings file under the temporary XDG_CONFIG_DIRS folder, where the tests
    // look for what the command stored.
    QString machineFile() const {
        return QDir(machine()).filePath(QStringLiteral("Brenvals/Brenvals SQL.conf"));
    }
    // Gives an empty array when the file is missing, so a before-and-after comparison also catches
    // a refusal that would have created the file.
    QByteArray machineBytes() const {
        QFile file(machineFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Writes the text as UTF-8 into the temporary home and returns its path; a failed open is
    // reported, but the path is still returned.
    QString questionFile(const QString& name, const QString& text) {
        const QString path = home.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }
    // Reads a key straight from the machine file in INI format. An absent key gives an invalid
    // QVariant, which the --none checks rely on.
    QVariant stored(const QString& key) const {
        return QSettings(machineFile(), QSettings::IniFormat).value(key);
    }

    QTemporaryDir home;
};

TEST_F(SchoolQuestionsCommand, NamesASoundFileInTheMachinesSettings) {
    // The command writes machine-wide settings, so without an effective user id of 0 the case is
    // skipped, not failed.
    if (::geteuid() != 0) GTEST_SKIP() << "only root writes the machine's settings";
    const QString path = questionFile("questions.txt", "# Ours\n" + kLondon + "\n" + kHerm + "\n");
    // A path as the administrator types it, relative to where the command runs.
    const QString relative = QDir::current().relativeFilePath(path);
    // --in-test 2 asks for two of the file's questions in each test, and the file holds exactly
    // two.
    CliResult result = run({"--in-test", "2", relative});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(stored("schoolQuestionsFile").toString(), path) << "stored whole, not relative";
    EXPECT_EQ(stored("schoolQuestionsInTest").toInt(), 2);
    EXPECT_TRUE(result.out.contains("2 questions, 2 of them in each test"))
        << result.out.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("config/Brenvals/Brenvals SQL.conf")))
        << "the user's settings are not touched";
    // Of the bits for other users only read may be set: every user's program can read the file,
    // and no other user can change it.
    EXPECT_EQ(QFile(machineFile()).permissions() & (QFile::ReadOther | QFile::WriteOther),
              QFile::ReadOther)
        << "every user's program reads the settings; only root writes them";

    // Without --in-test the number stays; --none names no file.
    result = run({path});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(stored("schoolQuestionsInTest").toInt(), 2);
    // --none removes both keys instead of writing them empty.
    result = run({"--none"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_FALSE(stored("schoolQuestionsFile").isValid());
    EXPECT_FALSE(stored("schoolQuestionsInTest").isValid());
}

// A file the program could not use is refused with the reason, and the settings stay as they
// were: here they name a sound file already.
TEST_F(SchoolQuestionsCommand, RefusesAFileTheProgramCouldNotUseAndChangesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root writes the machine's settings";
    const QString sound = questionFile("sound.txt", kLondon + "\n");
    // A sound file is stored first, so before holds real settings, and any case that rewrote or
    // emptied them would differ.
    ASSERT_EQ(run({sound}).status, 0);
    const QByteArray before = machineBytes();
    struct Case {
        const char* name;
        // Arguments are built only when the case runs, so each case writes its own question file
        // at that moment.
        std::function<QStringList()> args;
        int status;
        QStringList said;
    };
    const std::vector<Case> cases = {
        {"a missing file",
         [&] { return QStringList{home.filePath("none.txt")}; },
         1,
         {"none.txt is not named", "the file does not exist", "Nothing was changed"}},
        {"a fault, with its line",
         [&] {
             return QStringList{questionFile(
                 "bad.txt", kLondon + "\n7::2::Text::SELECT::§CId::FROM::tblCompany::-::-\n")};
         },
         1,
         {"bad.txt:2: the category must be a whole number from 0 to 6", "1 fault(s)",
          "Nothing was changed"}},
        {"a folder", [&] { return QStringList{home.path()}; }, 1, {"Nothing was changed"}},
        {"no question",
         [&] { return QStringList{questionFile("empty.txt", "# none yet\n")}; },
         1,
         {"it holds no question"}},
        {"more drawn than it holds",
         [&] {
             // sound.txt holds one question, so drawing two is refused as a fault of the file,
             // with status 1.
             return QStringList{"--in-test", "2", sound};
         },
         1,
         {"cannot draw 2 of its 1 questions"}},
        {"--in-test out of range",
         [&] {
             // 11 is outside the range 0 to 10 that --in-test takes; that is bad usage, status 2.
             return QStringList{"--in-test", "11", sound};
         },
         2,
         {"--in-test must be a whole number from 0 to 10"}},
        {"no file", [] { return QStringList{}; }, 2, {"FILE (or --none) is required"}},
        {"--none with a file",
         [&] {
             // --none together with a file is bad usage.
             return QStringList{"--none", sound};
         },
         2,
         {"--none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result = run(c.args());
        EXPECT_EQ(result.status, c.status) << result.err.toStdString();
        for (const QString& text : c.said)
            EXPECT_TRUE(result.err.contains(text)) << text.toStdString() << "\n"
                                                   << result.err.toStdString();
        // The whole file is compared byte for byte after every refused case, so even a rewrite
        // with the same keys would fail.
        EXPECT_EQ(machineBytes(), before);
    }
}

// Where the program would pass the settings over (a folder anyone may write), nothing is
// written, as for the teacher's login.
TEST_F(SchoolQuestionsCommand, WritesNoSettingsTheProgramWouldIgnore) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to write the machine's settings at all";
    const QString path = questionFile("questions.txt", kLondon + "\n");
    ASSERT_TRUE(QDir().mkpath(machine()));
    // The machine folder is made writable by anyone; the command must refuse and create no
    // settings file there.
    ASSERT_EQ(::chmod(QFile::encodeName(machine()).constData(), 0777), 0);
    const CliResult result = run({path});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("will not write the school's question file"))
        << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(machineFile()));
}

TEST_F(SchoolQuestionsCommand, TheHelpSaysWhatItDoesAndHow) {
    // --help writes nothing, so this case runs without root. The help must name the settings key,
    // a sudo example, bank --check and --in-test.
    const CliResult result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    for (const char* text : {"schoolQuestionsFile", "sudo brenvals-sql-cli school-questions",
                             "bank --check", "--in-test"})
        EXPECT_TRUE(result.out.contains(text)) << text << "\n" << result.out.toStdString();
}

}  // namespace
}  // namespace bsql
