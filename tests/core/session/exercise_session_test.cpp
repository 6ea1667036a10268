#include "session/exercise_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <set>

#include "authoring/question_record.h"
#include "common/text_file.h"
#include "made_answer_files.h"
#include "questions/model_answers.h"
#include "session/second_opinion.h"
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
    Result rows(const QString& executed, ResultRows* rows) override {
        ++rowReads;
        // The read that a limit stops (the time limit, or a result too large to compare).
        if (rowReads == stopRowRead) return {false, timeLimitError(10), true};
        return inner_.rows(executed, rows);
    }
    int stopRowRead = 0;
    int runs = 0;
    int rowReads = 0;  // SELECTs run again out of sight, for the comparison with the key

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
    int bankIndex() const {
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
        CaptionFlash flash;
    };
    const QString table = names()[0];
    const std::vector<Case> cases = {
        {"green", AfterCorrect::GreenSignal, "SELECT * FROM " + table, true, false, false,
         CaptionFlash::Green},
        {"clear", AfterCorrect::Clear, "SELECT * FROM " + table, true, true, false,
         CaptionFlash::None},
        {"results", AfterCorrect::ShowResults, "SELECT * FROM " + table, true, false, true,
         CaptionFlash::None},
        {"results and clear", AfterCorrect::ShowResultsAndClear, "SELECT * FROM " + table, true,
         true, true, CaptionFlash::None},
        {"refused", AfterCorrect::ShowResults, "SELECT * FROM " + table + " WHERE", false, false,
         false, CaptionFlash::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.setAfterCorrect(c.action);
        const EnterOutcome outcome = enter(c.statement);
        EXPECT_EQ(outcome.ran, c.ran);
        EXPECT_EQ(outcome.statement.isEmpty(), c.cleared);
        EXPECT_EQ(outcome.showResults, c.results);
        EXPECT_EQ(outcome.flash, c.flash);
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

    const int first = bankIndex();
    const QString wrong = renderModelAnswer((first + 4) % kBankRecordCount, names());
    EnterOutcome outcome = enter(wrong);
    EXPECT_TRUE(outcome.checked);
    EXPECT_EQ(outcome.verdict, Verdict::Wrong);
    EXPECT_EQ(outcome.flash, CaptionFlash::Grey);
    EXPECT_FALSE(outcome.message.isEmpty());
    EXPECT_FALSE(outcome.questionMoved);
    EXPECT_EQ(session.state().questions.savedSql[first], outcome.statement);

    EXPECT_EQ(outcome.recordedRight, std::optional<bool>(false));

    const int runsBefore = runner->runs;
    outcome = enter(QStringLiteral("SELEKT * FROM ") + names()[0]);
    EXPECT_TRUE(outcome.rejected);
    EXPECT_EQ(outcome.recordedRight, std::nullopt);
    EXPECT_EQ(runner->runs, runsBefore);
    EXPECT_EQ(outcome.flash, CaptionFlash::None);
    EXPECT_EQ(session.state().questionPosition, 0);

    outcome = enter(renderModelAnswer(first, names()));
    EXPECT_EQ(outcome.verdict, Verdict::Correct);
    EXPECT_EQ(outcome.flash, CaptionFlash::Green);
    EXPECT_TRUE(outcome.questionMoved);
    // The verdict speaks of the question answered, not of the one now shown.
    EXPECT_EQ(outcome.recordedRight, std::optional<bool>(true));
    EXPECT_EQ(outcome.answeredPosition, 0);
    EXPECT_EQ(session.state().questionPosition, 1);
    EXPECT_EQ(session.state().questions.savedSql[first], renderModelAnswer(first, names()));
    EXPECT_EQ(session.currentQuestion().position, 1);
}

// A wrong SELECT that returns the key's rows gets one line more, and nothing else changes: the
// verdict, the grey signal, the statement kept, the points. With a teacher logged in (an
// examination) the key is not run.
TEST_F(SessionTest, TheSecondOpinionAddsALineAndChangesNothingElse) {
    session.start(Mode::TestYourself, QString());
    session.stateForTests().questions.questionOrder[0] = 17;  // the tax area called London
    ASSERT_EQ(session.currentQuestion().position, 0);
    const QString area = names()[12].contains(' ') ? '[' + names()[12] + ']' : names()[12];
    const QString name = names()[14].contains(' ') ? '[' + names()[14] + ']' : names()[14];
    const QString statement =
        QStringLiteral("SELECT * FROM %1 WHERE %2 LIKE 'London'").arg(area, name);

    EnterOutcome outcome = enter(statement);
    EXPECT_EQ(outcome.verdict, Verdict::Wrong);
    EXPECT_EQ(outcome.message, QStringLiteral("6. Not correct condition!"));
    EXPECT_EQ(outcome.sameRowsAsKey, true);
    EXPECT_EQ(outcome.secondOpinion, sameRowsNote());
    EXPECT_EQ(outcome.flash, CaptionFlash::Grey);
    EXPECT_FALSE(outcome.questionMoved);
    EXPECT_EQ(session.state().questions.savedSql[17], outcome.statement);
    EXPECT_FALSE(session.state().answeredRight[17]);
    EXPECT_EQ(session.selfTestSummary().scored, 0);
    EXPECT_EQ(runner->rowReads, 2) << "the statement and the key, each once";

    // A limit that stops the statement's read (the third) or the key's (the fifth) leaves the
    // comparison unsaid.
    for (const int stopped : {3, 5}) {
        SCOPED_TRACE(stopped);
        runner->stopRowRead = stopped;
        outcome = enter(statement);
        EXPECT_EQ(outcome.verdict, Verdict::Wrong);
        EXPECT_EQ(outcome.message, QStringLiteral("6. Not correct condition!"));
        EXPECT_FALSE(outcome.sameRowsAsKey);
        EXPECT_TRUE(outcome.secondOpinion.isEmpty());
    }
    EXPECT_EQ(runner->rowReads, 5) << "the key is not run once the statement's read stopped";
    runner->stopRowRead = 0;

    session.setTeacherLoggedIn(true);
    session.startExamination();
    ASSERT_EQ(bankIndex(), 17);
    outcome = enter(statement);
    EXPECT_EQ(outcome.verdict, Verdict::Wrong);
    EXPECT_FALSE(outcome.sameRowsAsKey);
    EXPECT_TRUE(outcome.secondOpinion.isEmpty());
    EXPECT_EQ(runner->rowReads, 5);
}

// A school's question has the model answer of its own record: a wrong statement that returns
// its rows gets the second opinion, one that returns other rows the question for an example.
TEST_F(SessionTest, ASchoolQuestionIsComparedWithItsOwnModelAnswer) {
    const RecordFromKey made =
        recordFromKey(2, 2, QStringLiteral("Which tax areas tax 30 or more, by name?"),
                      QStringLiteral("SELECT Name FROM tblTaxArea WHERE Tax>=30 ORDER BY Name"));
    ASSERT_EQ(made.refusal, QString());
    session.start(Mode::TestYourself, QString());
    loadSchoolQuestions(session.stateForTests().questions, {made.record});
    session.stateForTests().questions.questionOrder[0] = kFirstSchoolSlot;
    ASSERT_EQ(session.currentQuestion().position, 0);
    const auto quoted = [](const QString& name) {
        return name.contains(' ') ? '[' + name + ']' : name;
    };
    const QString area = quoted(names()[12]);
    const QString name = quoted(names()[14]);
    const QString tax = quoted(names()[15]);

    // The same rows, with the condition written another way.
    EnterOutcome outcome =
        enter(QStringLiteral("SELECT %1 FROM %2 WHERE %3>29 ORDER BY %1").arg(name, area, tax));
    EXPECT_EQ(outcome.verdict, Verdict::Wrong);
    EXPECT_EQ(outcome.sameRowsAsKey, true);
    EXPECT_EQ(outcome.secondOpinion, sameRowsNote());
    EXPECT_FALSE(outcome.exampleQuestion);

    // Other rows: the key is the record's model answer, translated as a student's statement is.
    outcome =
        enter(QStringLiteral("SELECT %1 FROM %2 WHERE %3>=40 ORDER BY %1").arg(name, area, tax));
    EXPECT_EQ(outcome.verdict, Verdict::Wrong);
    EXPECT_EQ(outcome.sameRowsAsKey, false);
    ASSERT_TRUE(outcome.exampleQuestion);
    EXPECT_TRUE(outcome.exampleQuestion->ordered);
    EXPECT_TRUE(outcome.exampleQuestion->key.contains(QStringLiteral("tblTaxArea")))
        << outcome.exampleQuestion->key.toStdString();

    const QString answer =
        renderAnswerTemplate(modelAnswerTemplateOf(made.record).value_or(QString()), names());
    EXPECT_EQ(enter(answer).verdict, Verdict::Correct) << answer.toStdString();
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
    EXPECT_EQ(code->order[0], bankIndex());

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
// code): the answer is not taken as saved, the student stays on the question and is told why,
// the answer stays in the program for "End test", and Enter tries again once the log is back.
TEST_F(SessionTest, AnAnswerThatCannotBeLoggedKeepsTheStudentOnTheQuestion) {
    session.start(Mode::Test, QString());
    const QByteArray header = [&] {
        QFile file(log.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const int answered = bankIndex();
    const QString answer = QStringLiteral("SELECT * FROM ") + names()[0];
    struct Case {
        const char* name;
        std::function<void()> breakLog;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"vanished", [&] { ASSERT_TRUE(QFile::remove(log.path())); }, "File not found"},
        {"a folder in its place",
         [&] {
             ASSERT_TRUE(QFile::remove(log.path()));
             ASSERT_TRUE(QDir().mkdir(log.path()));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakLog();
        const EnterOutcome outcome = enter(answer);
        EXPECT_TRUE(outcome.notSaved);
        EXPECT_FALSE(outcome.questionMoved);
        EXPECT_EQ(session.state().questionPosition, 0);
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("could not be saved")))
            << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QLatin1String(c.reason)))
            << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("End test")));
        EXPECT_EQ(outcome.statement, answer);
        EXPECT_TRUE(prompts.shown.empty());
        EXPECT_EQ(session.state().questions.savedSql[answered], answer);
        EXPECT_TRUE(session.answerFileText().contains(answer));
        EXPECT_FALSE(QFileInfo(log.path()).isFile());

        // The log is back: the same Enter saves the answer and moves on.
        QDir().rmdir(log.path());
        ASSERT_TRUE(textfile::writeWhole(log.path(), textfile::decode(header)));
        const EnterOutcome retried = enter(answer);
        EXPECT_FALSE(retried.notSaved);
        EXPECT_TRUE(retried.questionMoved);
        EXPECT_EQ(session.state().questionPosition, 1);
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 19);
        EXPECT_EQ(lines[18], answer);
        session.moveToQuestion(0);
    }
}

// What goes into the log is what the box shows after Enter: line breaks are blanks, typographic
// quotes and dashes are plain, Latin-1 letters stay as they are, and an answer with a
// character the log cannot hold is not taken at all.
TEST_F(SessionTest, TheTestLogsTheStatementAsTheStudentSeesIt) {
    session.start(Mode::Test, QString());
    const QString table = names()[0];
    struct Case {
        const char* name;
        QString typed;
        QString logged;  // empty: not taken
    };
    const std::vector<Case> cases = {
        {"pasted line breaks", "SELECT *\r\nFROM " + table + "\nWHERE 1=1",
         "SELECT * FROM " + table + " WHERE 1=1"},
        {"typographic quotes", "SELECT * FROM " + table + " WHERE a=\u2018x\u2019",
         "SELECT * FROM " + table + " WHERE a='x'"},
        {"Latin-1 letters", "SELECT * FROM " + table + " WHERE a='\u00e9t\u00e9'",
         "SELECT * FROM " + table + " WHERE a='\u00e9t\u00e9'"},
        {"outside Latin-1", "SELECT * FROM " + table + " WHERE a='\u20ac'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(logLines().size());
        const int position = session.state().questionPosition;
        const EnterOutcome outcome = enter(c.typed);
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(outcome.notSaved);
            EXPECT_TRUE(outcome.message.contains(QStringLiteral("\u20ac")))
                << outcome.message.toStdString();
            EXPECT_EQ(session.state().questionPosition, position);
            EXPECT_EQ(int(logLines().size()), before);
            continue;
        }
        EXPECT_EQ(outcome.statement, c.logged) << outcome.statement.toStdString();
        const QStringList lines = logLines();
        ASSERT_EQ(int(lines.size()), before + 2);
        EXPECT_EQ(lines.last(), c.logged);
    }
    // The log reads back as the answers given, Latin-1 letters included.
    const auto file = answerlog::readAnswerFile(log.path(), {}, nullptr);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->blocks.size(), 3u);
    EXPECT_EQ(file->blocks[2].second, cases[2].logged);
}

// A refused answer in the test is logged and the test moves on: its message says which
// question it is about. A refusal that keeps the student on the question needs no number.
TEST_F(SessionTest, AMessageThatMovesOnSaysWhichQuestionItIsAbout) {
    session.start(Mode::Test, QString());
    session.moveToQuestion(2);
    const auto refused = [&] {
        return QStringLiteral("SELECT * FROM %1 INNER JOIN %2 ON %1.%3=%2.%3")
            .arg(names()[0], names()[4], names()[1]);
    };
    QString refusal = session.tidy(refused(), 0, 0).error;
    ASSERT_TRUE(refusal.contains(QStringLiteral("INNER"))) << refusal.toStdString();
    EnterOutcome outcome = enter(refused());
    EXPECT_TRUE(outcome.questionMoved);
    EXPECT_EQ(outcome.answeredPosition, 2);
    EXPECT_EQ(outcome.message, QStringLiteral("About your answer to question 3: ") + refusal);
    EXPECT_EQ(outcome.recordedRight, std::nullopt) << "the test gives no verdict";

    session.start(Mode::TestYourself, QString());
    refusal = session.tidy(refused(), 0, 0).error;
    outcome = enter(refused());
    EXPECT_FALSE(outcome.questionMoved);
    EXPECT_EQ(outcome.message, refusal);
}

// Own statements have no question, so no counter, even after a set that had one.
TEST_F(SessionTest, OwnStatementsCountNoQuestions) {
    session.start(Mode::TestYourself, QString());
    session.moveToQuestion(1);
    EXPECT_EQ(session.questionCounterText(), QStringLiteral("Question 2 of 14"));
    session.start(Mode::OwnStatements, QString());
    EXPECT_EQ(session.questionCounterText(), QString());
}

// A line break typed to start a new line stays through the tidy while the statement is typed,
// where a blank is left for it; Enter reads it as a blank, in the test and in the other modes.
TEST_F(SessionTest, ATypedLineBreakStaysWhileTypingAndIsABlankOnEnter) {
    session.start(Mode::TestYourself, QString());
    session.setSpelling(false);
    struct Case {
        const char* name;
        QString typed;
        QString tidied;
    };
    const std::vector<Case> cases = {
        {"after a word", "select *\nfrom t ", "SELECT *\nFROM t "},
        {"two of them", "select a,b\nfrom t\nwhere a=1 ", "SELECT a,b\nFROM t\nWHERE a=1 "},
        {"after a blank", "select * \nfrom t ", "SELECT *\nFROM t "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int end = int(c.typed.size());
        const NormaliseResult tidied = session.tidy(c.typed, end, end);
        EXPECT_EQ(tidied.text, c.tidied);
        EXPECT_EQ(tidied.caret, int(c.tidied.size()));
        // The same as the tidy of the statement on one line, but for the breaks.
        QString flat = c.typed;
        flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QString expected = session.tidy(flat, end, end).text;
        EXPECT_EQ(QString(tidied.text).replace(QLatin1Char('\n'), QLatin1Char(' ')), expected);
    }

    const QString table = names()[0];
    EnterOutcome outcome = enter(QStringLiteral("SELECT *\nFROM ") + table);
    EXPECT_TRUE(outcome.ran) << outcome.message.toStdString();
    EXPECT_EQ(outcome.statement, QStringLiteral("SELECT * FROM ") + table);

    session.start(Mode::Test, QString());
    outcome = enter(QStringLiteral("SELECT *\nFROM ") + table);
    EXPECT_TRUE(outcome.questionMoved);
    EXPECT_EQ(logLines().last(), QStringLiteral("SELECT * FROM ") + table);
}

// The test says once that the last question was passed and the set began again; the counter
// and the number answered follow the student.
TEST_F(SessionTest, TheTestTellsOnceThatTheLastQuestionWasPassed) {
    session.start(Mode::Test, QString());
    EXPECT_EQ(session.questionCounterText(), QStringLiteral("Question 1 of 14"));
    EXPECT_EQ(session.answeredCount(), 0);
    enter(QStringLiteral(""));  // an empty answer is no answer
    EXPECT_EQ(session.answeredCount(), 0);
    session.moveToQuestion(12);
    EXPECT_EQ(session.questionCounterText(), QStringLiteral("Question 13 of 14"));
    EXPECT_FALSE(enter(QStringLiteral("SELECT 13")).lastQuestionPassed);
    EXPECT_EQ(session.questionCounterText(), QStringLiteral("Question 14 of 14"));
    const EnterOutcome wrapped = enter(QStringLiteral("SELECT 14"));
    EXPECT_TRUE(wrapped.lastQuestionPassed);
    EXPECT_TRUE(wrapped.questionMoved);
    EXPECT_EQ(session.questionCounterText(), QStringLiteral("Question 1 of 14"));
    EXPECT_EQ(session.answeredCount(), 2);
    session.moveToQuestion(13);
    EXPECT_FALSE(enter(QStringLiteral("SELECT 14 again")).lastQuestionPassed);
    EXPECT_EQ(session.state().questionPosition, 0);
    EXPECT_EQ(session.answeredCount(), 2);
    EXPECT_TRUE(session.testDate() == QStringLiteral("30 November"));
}

// Testing oneself ends a round with how it went: the questions whose last answer was right and
// their points, of all the set's points.
TEST_F(SessionTest, TestingOneselfSaysHowItWentAfterTheLastQuestion) {
    session.start(Mode::TestYourself, QString());
    const int count = session.state().questions.questionCount;
    ASSERT_EQ(count, 14);
    int possible = 0, scored = 0, right = 0;
    std::optional<SelfTestSummary> summary;
    for (int p = 0; p < count; ++p) {
        ASSERT_EQ(session.state().questionPosition, p);
        const int s = bankIndex();
        const int points =
            questionPoints(recordFields(session.state().questions.questionBank[s]).value(1));
        possible += points;
        // Every third question wrong first; the first of them is never put right.
        if (p % 3 == 0) {
            EXPECT_EQ(enter(renderModelAnswer((s + 4) % kBankRecordCount, names())).verdict,
                      Verdict::Wrong);
            if (p == 0) {
                session.moveToQuestion(1);
                continue;
            }
        }
        const EnterOutcome outcome = enter(renderModelAnswer(s, names()));
        ASSERT_EQ(outcome.verdict, Verdict::Correct) << p;
        ++right;
        scored += points;
        EXPECT_EQ(outcome.summary.has_value(), p == count - 1) << p;
        summary = outcome.summary;
    }
    ASSERT_TRUE(summary);
    EXPECT_EQ(*summary, (SelfTestSummary{right, 14, scored, possible}));
    EXPECT_EQ(summary->right, 13);
    EXPECT_EQ(session.selfTestSummary(), *summary);
    EXPECT_EQ(session.state().pointsPossible, 0) << "the teacher's sum is not touched";
}

// A school's questions follow the fourteen when testing oneself: counted, shown, checked by
// their own records against statements in the drawn names, and scored with the rest.
TEST_F(SessionTest, TestingOneselfAsksTheSchoolsQuestionsAfterTheFourteen) {
    const QString person = QString::fromUtf8(
        "2::2::Fetch the person with id 3!::SELECT::\xc2\xa7tblPerson.PId\xc2\xbd\xc2\xa7tblPerson."
        "FName\xc2\xbd\xc2\xa7tblPerson.LName\xc2\xbd\xc2\xa7tblPerson.MarriedTo\xc2\xbd\xc2\xa7"
        "tblPerson.TId\xc2\xbd\xc2\xa7tblPerson.LastRaid::FROM::tblPerson::1a\xc2\xbdtblPerson."
        "PId=3::-");
    const QString taxAreas = QString::fromUtf8(
        "0::1::Fetch the names and tax rates of the tax areas!::SELECT::\xc2\xa7tblTaxArea.Name"
        "\xc2\xbd\xc2\xa7tblTaxArea.Tax::FROM::tblTaxArea::-::-");
    session.stateForTests().schoolQuestions = {person, taxAreas};
    session.start(Mode::TestYourself, QString());
    const QuestionSet& set = session.state().questions;
    ASSERT_EQ(set.questionCount, 16);
    for (int p = 0; p < 14; ++p) EXPECT_LT(set.questionOrder[p], kBankRecordCount) << p;
    const std::set<int> school = {set.questionOrder[14], set.questionOrder[15]};
    EXPECT_EQ(school, (std::set<int>{56, 57}));

    // A drawn name with a blank is written in brackets.
    const auto name = [this](int slot) {
        const QString& n = names()[slot];
        return n.contains(u' ') ? u'[' + n + u']' : n;
    };
    int possible = 0;
    for (int p = 0; p < 14; ++p)
        possible += questionPoints(recordFields(set.questionBank[set.questionOrder[p]]).value(1));
    possible += 2 + 1;
    std::optional<SelfTestSummary> summary;
    for (int p = 0; p < 16; ++p) {
        ASSERT_EQ(session.state().questionPosition, p);
        EXPECT_EQ(session.questionCounterText(), QStringLiteral("Question %1 of 16").arg(p + 1));
        const QString& record = set.questionBank[bankIndex()];
        EXPECT_EQ(session.currentQuestion().text,
                  QString::number(p + 1) + QStringLiteral(". ") + recordFields(record)[2]);
        EXPECT_EQ(session.state().questionFields, questionFieldsOf(record));
        if (bankIndex() != 56) {
            summary = session.nextQuestion().summary;
            continue;
        }
        EXPECT_EQ(session.currentQuestion().text,
                  QString::number(p + 1) + QStringLiteral(". Fetch the person with id 3!"));
        // The statement is judged by the school's record, in the database's own names.
        const QString select =
            QStringLiteral("SELECT * FROM ") + name(6) + QStringLiteral(" WHERE ");
        EnterOutcome outcome = enter(select + name(7) + QStringLiteral("=4"));
        EXPECT_EQ(outcome.verdict, Verdict::Wrong);
        EXPECT_FALSE(outcome.questionMoved);
        outcome = enter(select + name(6) + u'.' + name(7) + QStringLiteral("=3"));
        EXPECT_TRUE(outcome.ran) << outcome.message.toStdString();
        EXPECT_EQ(outcome.verdict, Verdict::Correct) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.questionMoved);
        EXPECT_EQ(outcome.recordedRight, std::optional<bool>(true));
        summary = outcome.summary;
    }
    ASSERT_TRUE(summary);
    EXPECT_EQ(*summary, (SelfTestSummary{1, 16, 2, possible}));
}

// "Resume Test" without a resume.txt says in words what the file is and how a teacher makes
// one; a file that is there but cannot be used is still said as such.
TEST_F(SessionTest, ResumingWithoutTheFileSaysWhatItIsAndHowToMakeOne) {
    session.start(Mode::Test, QString());
    session.setTeacherLoggedIn(true);
    const QString resume = QDir(dir.path()).filePath(QStringLiteral("resume.txt"));
    const QString shown = QDir::toNativeSeparators(resume);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QStringList said;
        QStringList notSaid;
    };
    const std::vector<Case> cases = {
        {"no file",
         [] {},
         {shown, "\"Resume Test\" lets a student go on with a test that was not handed in",
          "LASTNAME_FIRSTNAME.txt", "\"End test\"", "answers.txt", "then choose \"Resume Test\""},
         {"cannot be used", "No such file"}},
        {"a file that is no answer file",
         [&] {
             QFile file(resume);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("not a test\r\n");
         },
         {shown, "cannot be used"},
         {"LASTNAME_FIRSTNAME.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        prompts = ScriptedPrompts({PromptAnswer::Ok});
        EXPECT_FALSE(session.resumeTest(resume));
        ASSERT_EQ(prompts.shown.size(), 1u);
        for (const QString& text : c.said)
            EXPECT_TRUE(prompts.shown[0].text.contains(text))
                << text.toStdString() << "\n"
                << prompts.shown[0].text.toStdString();
        for (const QString& text : c.notSaid)
            EXPECT_FALSE(prompts.shown[0].text.contains(text))
                << text.toStdString() << "\n"
                << prompts.shown[0].text.toStdString();
        EXPECT_EQ(session.state().programMode, Mode::Test);
    }
}

// The teacher's commands: a file that cannot be used, or a date not confirmed, leaves the
// session as it was before the command; a resumed test goes on without the teacher.
TEST_F(SessionTest, TheTeachersCommandsChangeNothingWhenTheFileCannotBeUsed) {
    session.start(Mode::Test, QString());
    enter(QStringLiteral("SELECT 1"));
    const SessionState before = session.state();
    const QString logBefore = logLines().join(QStringLiteral("|"));
    session.setTeacherLoggedIn(true);
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("none.txt"));
    const QString fixture = bsql::testing::fixturePath(QStringLiteral("Lund_Eva.txt"));
    struct Case {
        const char* name;
        QString path;
        std::deque<PromptAnswer> answers;
    };
    const std::vector<Case> cases = {
        {"missing", missing, {PromptAnswer::Ok}},
        {"date not confirmed", fixture, {PromptAnswer::No}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int resume = 0; resume < 2; ++resume) {
            prompts = ScriptedPrompts(c.answers);
            const auto captions =
                resume ? session.resumeTest(c.path) : session.examineAnswerFile(c.path);
            EXPECT_FALSE(captions);
            EXPECT_EQ(session.state().programMode, Mode::Test);
            EXPECT_TRUE(session.state().teacherLoggedIn);
            EXPECT_EQ(session.state().testCode, before.testCode);
            EXPECT_EQ(session.state().questionPosition, before.questionPosition);
            EXPECT_EQ(session.state().displayNames, before.displayNames);
            EXPECT_EQ(session.state().questions.savedSql, before.questions.savedSql);
            EXPECT_EQ(logLines().join(QStringLiteral("|")), logBefore);
        }
    }
    // The date asked about is the file's, in words and as the code gives it; then the test
    // in the log, which was not handed in, is kept aside before the resumed one replaces it.
    prompts = ScriptedPrompts({PromptAnswer::Yes, PromptAnswer::Yes});
    ASSERT_TRUE(session.resumeTest(fixture));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("not handed in")))
        << prompts.shown[1].text.toStdString();
    QString why;
    const auto code =
        answerlog::decodeTestCode(answerlog::readLogLines(fixture, nullptr)->at(16), &why);
    ASSERT_TRUE(code) << why.toStdString();
    EXPECT_TRUE(prompts.shown[0].text.contains(answerlog::testDateWords(*code) + " (" +
                                               answerlog::testDateText(*code) + ")"))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(session.testDate(), answerlog::testDateWords(*code));
    EXPECT_FALSE(session.state().teacherLoggedIn);
    EXPECT_EQ(session.state().programMode, Mode::Test);
    // The next Enter is a test answer again, not a marked entry.
    const QString answer = QStringLiteral("SELECT 2");
    const EnterOutcome outcome = enter(answer);
    EXPECT_FALSE(outcome.checked);
    EXPECT_EQ(logLines().last(), answer);
    EXPECT_EQ(runner->runs, 0);
}

// An examination steps one statement at a time, whatever was running before, and ends with the
// sum line: the log of a fixture, byte for byte.
TEST_F(SessionTest, AnExaminationStepsToTheSumLine) {
    session.start(Mode::Test, QString());
    QString why;
    const auto file = answerlog::readAnswerFile(
        bsql::testing::fixturePath(QStringLiteral("Lund_Eva.txt")), {}, &why);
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
    // An examination never runs a key beside the answers: no hint, no extra time.
    EXPECT_EQ(runner->rowReads, 0);
    // A step after the end does nothing.
    const EnterOutcome after = session.stepExamination();
    EXPECT_FALSE(after.examinationFinished);
    EXPECT_EQ(session.state().pointsPossible, 29);
}

// "Examine answers" with a file chosen and its date confirmed marks it as the replay always has.
TEST_F(SessionTest, ExaminingAChosenFileMarksItAsBefore) {
    session.start(Mode::Test, QString());
    EXPECT_FALSE(session.examineAnswerFile(QString())) << "only a teacher examines";
    session.setTeacherLoggedIn(true);
    prompts = ScriptedPrompts({PromptAnswer::Yes});
    const auto captions =
        session.examineAnswerFile(bsql::testing::fixturePath(QStringLiteral("Lund_Eva.txt")));
    ASSERT_TRUE(captions);
    // The captions of the file's names, not of the test's.
    NameList shown = session.state().displayNames, schema;
    EXPECT_EQ(*captions, applyVocabulary(shown, schema));
    EXPECT_EQ(session.state().programMode, Mode::TestYourself);
    for (int steps = 0; !session.state().testFinished && steps < 100; ++steps)
        session.stepExamination();
    EXPECT_TRUE(session.state().testFinished);
    QFile written(log.path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bsql::testing::fixtureLog(QStringLiteral("Lund_Eva")));
}

// A file written with a bare line feed inside an answer is read and marked as its writer meant
// it: the line break is a blank, and the log is the one the answer without it gives.
TEST_F(SessionTest, AnAnswerWithALineBreakIsMarkedAsMeant) {
    QFile fixture(bsql::testing::fixturePath(QStringLiteral("Lund_Eva.txt")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray bytes = fixture.readAll();
    const QByteArray right = "SELECT * FROM tblAnnualPay WHERE PersonId=3\r\n";
    ASSERT_EQ(bytes.count(right), 1);
    bytes.replace(right, "SELECT * FROM tblAnnualPay\nWHERE PersonId=3\r\n");
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Lund_Eva.txt"));
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes);
    copy.close();

    session.start(Mode::Test, QString());
    session.setTeacherLoggedIn(true);
    prompts = ScriptedPrompts({PromptAnswer::Yes});
    ASSERT_TRUE(session.examineAnswerFile(path));
    for (int steps = 0; !session.state().testFinished && steps < 100; ++steps)
        session.stepExamination();
    QFile written(log.path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bsql::testing::fixtureLog(QStringLiteral("Lund_Eva")));
}

}  // namespace
}  // namespace bsql
