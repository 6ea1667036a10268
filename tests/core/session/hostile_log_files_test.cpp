// "Do the test" over an answer log, or a note of what was handed in, that is no file: the start
// neither waits on a named pipe nor reads a device or a sparse file to its end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/text_file.h"
#include "hostile_files.h"
#include "session/exercise_session.h"
#include "test_support.h"

namespace bsql {
namespace {

using bsql::testing::Hostile;
using bsql::testing::ScriptedPrompts;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One start of the program in the folder, as the student's "Do the test".
struct TestStart {
    explicit TestStart(const QString& folder, std::deque<PromptAnswer> answers = {})
        : log(QDir(folder).filePath(QStringLiteral("answers.txt"))), prompts(std::move(answers)) {
        session.setToday([] { return QDate(2026, 12, 13); });
    }
    AnswerLogFile log;
    ScriptedPrompts prompts;
    SeededRandom random{5};
    ExerciseSession session{random, log, prompts};
};

// What a start did, as the test looks at it once the start has ended.
struct Started {
    bool started = false;
    QString keptAs;
    std::vector<QString> told;
};

Started startTest(const QString& folder, std::deque<PromptAnswer> answers) {
    TestStart run(folder, std::move(answers));
    const StartOutcome outcome = run.session.start(Mode::Test, QString());
    Started result{outcome.started, outcome.keptAs, {}};
    for (const PromptRequest& shown : run.prompts.shown) result.told.push_back(shown.text);
    return result;
}

// The log is no file: the start refuses to read it, keeps it aside as answers that cannot be
// read back, and the new test has a log of its own.
TEST(HostileLogFiles, ALogThatIsNoFileIsKeptAsideAndANewTestStarts) {
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("answers.txt"));
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, log));
        const Started started = bsql::testing::endsWithoutWaiting(
            dir.path(), [&] { return startTest(dir.path(), {PromptAnswer::Ok}); });
        EXPECT_TRUE(started.started);
        EXPECT_FALSE(started.keptAs.isEmpty());
        EXPECT_TRUE(QFileInfo(log).isFile() && !QFileInfo(log).isSymLink());
        EXPECT_LT(QFileInfo(log).size(), 4096);
    }
}

// The note of what was handed in is no file: it is refused, so the log counts as not handed
// in, and the student is asked whether to continue the test it holds.
TEST(HostileLogFiles, AHandInNoteThatIsNoFileLeavesTheTestNotHandedIn) {
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        {
            TestStart first(dir.path());
            ASSERT_TRUE(first.session.start(Mode::Test, QString()).started);
            first.session.enter(QStringLiteral("SELECT 1"), 8, 8);
        }
        const QString log = dir.filePath(QStringLiteral("answers.txt"));
        const QByteArray written = bytesOf(log);
        ASSERT_FALSE(written.isEmpty());
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, log + QStringLiteral(".handed-in")));
        const Started started = bsql::testing::endsWithoutWaiting(
            dir.path(), [&] { return startTest(dir.path(), {PromptAnswer::Yes}); });
        EXPECT_TRUE(started.started);
        ASSERT_EQ(started.told.size(), 1u);
        EXPECT_TRUE(started.told[0].contains(QStringLiteral("not handed in")))
            << started.told[0].toStdString();
        EXPECT_EQ(bytesOf(log), written);
    }
}

}  // namespace
}  // namespace bsql
