#include "session/exercise_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/text_file.h"
#include "made_answer_files.h"
#include "questions/model_answers.h"
#include "test_support.h"

namespace bsql {
namespace {

using bsql::testing::ScriptedPrompts;

// Runs on a working copy and counts what reaches the database.
class CountingRunner : public StatementRunner {
public:
    explicit CountingRunner(WorkingDatabase& database) : inner_(database) {}
    Result select(const QString& executed) override {
        ++runs;
        return inner_.select(executed);
    }
    Result execute(const QString& executed) override {
        ++runs;
        return inner_.execute(executed);
    }
    int runs = 0;

private:
    DatabaseRunner inner_;
};

// A session on its own working copy, with answers.txt in a temporary directory.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DbError error;
        database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
        ASSERT_TRUE(database) << error.display().toStdString();
        runner = std::make_unique<CountingRunner>(*database);
        session.setRunner(runner.get());
        session.setToday([] { return QDate(2026, 11, 30); });
    }

    const NameList& names() const { return session.state().displayNames; }
    int slot() const {
        return session.state().questions.questionOrder[session.state().questionPosition];
    }
    EnterOutcome enter(const QString& text) {
        return session.enter(text, int(text.size()), int(text.size()));
    }
    QStringList logLines() const { return textfile::readLines(log.path()).value_or(QStringList()); }

    QTemporaryDir dir;
    std::unique_ptr<WorkingDatabase> database;
    std::unique_ptr<CountingRunner> runner;
    SeededRandom random{17};
    AnswerLogFile log{QDir(dir.path()).filePath(QStringLiteral("answers.txt"))};
    ScriptedPrompts prompts;
    ExerciseSession session{random, log, prompts};
};

// Own statements are only run: what follows depends on "When correct SQL" alone, and an error
// is the database's number and words.
TEST_F(SessionTest, OwnStatementsRunAndFollowTheChosenAction) {
    session.start(Mode::OwnStatements, QString());
    struct Case {
        const char* name;
        AfterCorrect action;
        QString statement;
        bool ran;
        bool cleared;
        bool results;
        Signal signal;
    };
    const QString table = names()[0];
    const std::vector<Case> cases = {
        {"green", AfterCorrect::GreenSignal, "SELECT * FROM " + table, true, false, false,
         Signal::Green},
        {"clear", AfterCorrect::Clear, "SELECT * FROM " + table, true, true, false, Signal::None},
        {"results", AfterCorrect::ShowResults, "SELECT * FROM " + table, true, false, true,
         Signal::None},
        {"results and clear", AfterCorrect::ShowResultsAndClear, "SELECT * FROM " + table, true,
         true, true, Signal::None},
        {"refused", AfterCorrect::ShowResults, "SELECT * FROM " + table + " WHERE", false, false,
         false, Signal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.setAfterCorrect(c.action);
        const EnterOutcome outcome = enter(c.statement);
        EXPECT_EQ(outcome.ran, c.ran);
        EXPECT_EQ(outcome.statement.isEmpty(), c.cleared);
        EXPECT_EQ(outcome.showResults, c.results);
        EXPECT_EQ(outcome.signal, c.signal);
        EXPECT_FALSE(outcome.checked);
        EXPECT_FALSE(outcome.questionMoved);
        if (c.ran) {
            EXPECT_TRUE(outcome.message.isEmpty()) << outcome.message.toStdString();
            // Run in the database's names, headed with the drawn ones.
            EXPECT_TRUE(outcome.executed.contains(QStringLiteral("FROM tblCompany")))
                << outcome.executed.toStdString();
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.message, outcome.error->display());
            EXPECT_TRUE(outcome.message.front().isDigit()) << outcome.message.toStdString();
        }
    }
}

// In the question modes each statement is run and checked: a right answer moves on with the
// green signal (the set starts with "Clear SQL, next question"), a wrong one stays with the
// grey one and says why, and one the normaliser rejects is never run.
TEST_F(SessionTest, QuestionModesRunCheckAndRecord) {
    session.start(Mode::TestYourself, QString());
    ASSERT_EQ(session.state().questionPosition, 0);
    ASSERT_EQ(session.state().userOptions.afterCorrect, AfterCorrect::Clear);

    const int first = slot();
    const QString wrong = renderModelAnswer((first + 4) % kBankRecordCount, names());
    EnterOutcome outcome = enter(wrong);
    EXPECT_TRUE(outcome.checked);
    EXPECT_EQ(outcome.verdict, Verdict::Wrong);
    EXPECT_EQ(outcome.signal, Signal::Grey);
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_FALSE(outcome.questionMoved);
    EXPECT_EQ(session.state().questions.savedSql[first], outcome.statement);

    const int runsBefore = runner->runs;
    outcome = enter(QStringLiteral("SELEKT * FROM ") + names()[0]);
    EXPECT_TRUE(outcome.rejected);
    EXPECT_EQ(runner->runs, runsBefore);
    EXPECT_EQ(outcome.signal, Signal::None);
    EXPECT_EQ(session.state().questionPosition, 0);

    outcome = enter(renderModelAnswer(first, names()));
    EXPECT_EQ(outcome.verdict, Verdict::Correct);
    EXPECT_EQ(outcome.signal, Signal::Green);
    EXPECT_TRUE(outcome.questionMoved);
    EXPECT_EQ(session.state().questionPosition, 1);
    EXPECT_EQ(session.state().questions.savedSql[first], renderModelAnswer(first, names()));
    EXPECT_EQ(session.currentQuestion().position, 1);
}

// In the test nothing is run: each Enter logs the question and the statement and moves on.
TEST_F(SessionTest, TheTestLogsEachAnswerAndRunsNothing) {
    session.start(Mode::Test, QString());
    QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 17) << "the 16 names and the code";
    QString why;
    const auto code = answerlog::decodeTestCode(lines[16], &why);
    ASSERT_TRUE(code) << why.toStdString();
    EXPECT_EQ(code->month, 11);
    EXPECT_EQ(code->day, 30);
    EXPECT_EQ(code->order[0], slot());

    const QString question = session.currentQuestion().text;
    const QString answer = QStringLiteral("SELECT * FROM ") + names()[3];
    const EnterOutcome outcome = enter(answer);
    EXPECT_EQ(runner->runs, 0);
    EXPECT_TRUE(outcome.questionMoved);
    EXPECT_EQ(session.state().questionPosition, 1);
    lines = logLines();
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[17], question);
    EXPECT_EQ(lines[18], answer);
}

// An answers.txt that vanished during the test is not made again (it would lack its names and
// code): the student is told, the answer stays in the program for "End test", and the test
// goes on.
TEST_F(SessionTest, AVanishedAnswerLogIsNotRecreatedAndTheStudentIsTold) {
    session.start(Mode::Test, QString());
    ASSERT_TRUE(QFile::remove(log.path()));
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    const int answered = slot();
    enter(QStringLiteral("SELECT * FROM ") + names()[0]);
    EXPECT_FALSE(QFile::exists(log.path()));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("cannot be written")))
        << prompts.shown[0].text.toStdString();
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("End test")));
    EXPECT_EQ(session.state().questions.savedSql[answered], "SELECT * FROM " + names()[0]);
    EXPECT_EQ(session.state().questionPosition, 1);
    EXPECT_TRUE(session.answerFileText().contains("SELECT * FROM " + names()[0]));
}

// An examination steps one statement at a time, whatever was running before, and ends with the
// sum line: the log of a fixture, byte for byte.
TEST_F(SessionTest, AnExaminationStepsToTheSumLine) {
    session.start(Mode::Test, QString());
    QString why;
    const auto file =
        answerlog::readAnswerFile(bsql::testing::fixturePath(QStringLiteral("Lund_Eva.txt")),
                                  answerlog::kTestQuestions, &why);
    ASSERT_TRUE(file) << why.toStdString();
    session.setTeacherLoggedIn(true);
    session.examineAnswers();
    session.loadAnswerFile(*file);
    session.startExamination();
    int steps = 0;
    while (!session.state().testFinished && steps < 100) {
        const EnterOutcome outcome = session.stepExamination();
        ++steps;
        EXPECT_EQ(outcome.examinationFinished, steps == answerlog::kTestQuestions);
    }
    EXPECT_EQ(steps, answerlog::kTestQuestions);
    QFile written(log.path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bsql::testing::fixtureLog(QStringLiteral("Lund_Eva")));
    EXPECT_EQ(session.state().pointsScored, 15);
    // A step after the end does nothing.
    const EnterOutcome after = session.stepExamination();
    EXPECT_FALSE(after.examinationFinished);
    EXPECT_EQ(session.state().pointsPossible, 29);
}

}  // namespace
}  // namespace bsql
