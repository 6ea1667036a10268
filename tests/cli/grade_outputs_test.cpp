// Where grade writes: every output a new file in place of what bears its name, and never over an
// input or another output of the same run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "made_answer_files.h"
#include "test_support.h"

namespace {

const QString kCli = QStringLiteral(BRENVALS_BIN_DIR "/brenvals-sql-cli");

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

enum class Link { ToFile, Dangling, ToFolder };

struct LinkCase {
    const char* name;
    Link kind;
};

const std::vector<LinkCase> kLinks = {
    {"a link to a file", Link::ToFile},
    {"a dangling link", Link::Dangling},
    {"a link to a folder", Link::ToFolder},
};

// Puts a link of the given kind at path, into dir/target; returns the target's path.
QString makeLink(Link kind, const QString& path, const QDir& dir) {
    const QString target = dir.filePath(QStringLiteral("target"));
    if (kind == Link::ToFile) {
        QFile file(target);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the teacher's own file\n");
    } else if (kind == Link::ToFolder) {
        EXPECT_TRUE(dir.mkpath(QStringLiteral("target")));
    }
    EXPECT_TRUE(QFile::link(target, path));
    return target;
}

// What the target of a link holds after the run: the run may not have changed it.
void expectUntouched(Link kind, const QString& target) {
    switch (kind) {
        case Link::ToFile:
            EXPECT_EQ(readBytes(target), QByteArray("the teacher's own file\n"));
            break;
        case Link::Dangling:
            EXPECT_FALSE(QFileInfo::exists(target)) << "the link's target was made";
            break;
        case Link::ToFolder:
            EXPECT_TRUE(QFileInfo(target).isDir());
            EXPECT_TRUE(QDir(target).isEmpty()) << "a file was written into the folder";
            break;
    }
}

}  // namespace

// Each output of grade (a log of --out, the report, the pairs) named by a link of each kind: the
// link is replaced by the output, and what it led to is left as it was (a dangling link's target
// is not made, a folder gets nothing).
TEST(GradeOutputs, EveryOutputReplacesALinkOfEveryKind) {
    struct Output {
        const char* name;
        QString file;  // under the run's folder
        QStringList options;
        QByteArray startsWith;
    };
    const std::vector<Output> outputs = {
        {"a log", "logs/anna.log", {"--out", "logs"}, "tbl"},
        {"the report", "class.html", {"--report", "class.html"}, "<!DOCTYPE html>"},
        {"the pairs", "pairs.csv", {"--pairs", "pairs.csv"}, "first,second,score"},
    };
    for (const Output& output : outputs) {
        for (const LinkCase& link : kLinks) {
            SCOPED_TRACE(std::string(output.name) + " over " + link.name);
            QTemporaryDir dir;
            const QDir root(dir.path());
            ASSERT_TRUE(root.mkpath(QStringLiteral("logs")));
            const QString answers = bsql::testing::copyAnswerFixture(
                bsql::testing::answerFixtures()[0].name, root.filePath(QStringLiteral("anna.txt")));
            const QString path = root.filePath(output.file);
            const QString target = makeLink(link.kind, path, root);
            QStringList args{QStringLiteral("grade"), QStringLiteral("--master"),
                             bsql::testing::masterPath()};
            for (const QString& option : output.options)
                args << (option.startsWith(QLatin1String("--")) ? option : root.filePath(option));
            args << answers;
            const bsql::testing::ProcessRun r = bsql::testing::runIsolated(kCli, args);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_TRUE(QFileInfo(path).isFile());
            EXPECT_TRUE(readBytes(path).startsWith(output.startsWith))
                << readBytes(path).left(80).toStdString();
            expectUntouched(link.kind, target);
        }
    }
}

// No output takes the place of an input of the run (the master, given or the default one; an
// answer file; the question file) or of another output of it; the run is refused before
// anything is written, and every file is as it was.
TEST(GradeOutputs, AnOutputOverAnInputOrAnotherOutputIsRefused) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString master = root.filePath(QStringLiteral("m.mdb"));
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), master));
    const QString anna = bsql::testing::copyAnswerFixture(
        bsql::testing::answerFixtures()[0].name, root.filePath(QStringLiteral("anna.txt")));
    const QString questions = root.filePath(QStringLiteral("questions.txt"));
    {
        QFile file(questions);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# the school's questions\n");
    }
    const QString logs = root.filePath(QStringLiteral("logs"));
    struct Case {
        const char* name;
        QStringList options;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {"the report over the master",
         {"--report", master},
         "the report would be written over the input file " + master},
        {"the pairs over the master",
         {"--pairs", root.path() + "/logs/../m.mdb"},
         "the pairs would be written over the input file " + master},
        {"the report over the question file",
         {"--questions", questions, "--report", questions},
         "the report would be written over the input file " + questions},
        {"the report over a log of the run",
         {"--out", logs, "--report", logs + "/anna.log"},
         "the report would be written over " + logs + "/anna.log, which this run writes too"},
        {"the pairs over the report",
         {"--report", root.filePath("class.html"), "--pairs", root.filePath("class.html")},
         "the pairs would be written over " + root.filePath("class.html") +
             ", which this run writes too"},
        {"the report over a log, its folder spelt another way",
         {"--out", logs, "--report", root.path() + "/./logs/anna.log"},
         "which this run writes too"},
    };
    const QByteArray masterBefore = readBytes(master);
    const QByteArray annaBefore = readBytes(anna);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bsql::testing::ProcessRun r = bsql::testing::runIsolated(
            kCli, QStringList{"grade", "--master", master} + c.options + QStringList{anna});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.refusal.toUtf8())) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(readBytes(master), masterBefore);
        EXPECT_EQ(readBytes(anna), annaBefore);
        EXPECT_FALSE(QFileInfo::exists(logs + "/anna.log"));
        EXPECT_FALSE(QFileInfo::exists(root.filePath("class.html")));
    }
}

// The default master (the desktop program's, when --master is not given) is an input too.
TEST(GradeOutputs, TheDefaultMasterIsAnInputToo) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString master = root.filePath(QStringLiteral("taxreg000.mdb"));
    ASSERT_TRUE(QFile::copy(bsql::testing::masterPath(), master));
    const QString anna = bsql::testing::copyAnswerFixture(
        bsql::testing::answerFixtures()[0].name, root.filePath(QStringLiteral("anna.txt")));
    const QByteArray before = readBytes(master);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRENVALS_PROGRAM_DIR"), root.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.start(kCli, {"grade", "--report", master, anna});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(
        p.readAllStandardError().contains("the report would be written over the input file"));
    EXPECT_EQ(readBytes(master), before);
}
