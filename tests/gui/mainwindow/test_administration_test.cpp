#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "answerlog/answer_log.h"
#include "common/text_file.h"
#include "database/working_database.h"
#include "dialogs/login_dialog.h"
#include "dialogs/save_answers_dialog.h"
#include "exercise/exercise_window.h"
#include "hostile_files.h"
#include "made_answer_files.h"
#include "mainwindow/main_window.h"
#include "marking/grading.h"
#include "program/desktop_program.h"
#include "program_fixture.h"
#include "questions/model_answers.h"
#include "results/answer_log_window.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

using ui::settle;
using ui::visible;

class TestAdministrationTest : public testing::ProgramFixture {
protected:
    TestAdministrationTest() : ProgramFixture(424242) {}

    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(answers.isValid());
        program->settings.test.answersDirectory = answers.path();
        program->session.setToday([] { return QDate(2026, 3, 5); });
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w)) w->close();
        settle();
        ProgramFixture::TearDown();
    }

    void startTest() {
        program->mainWindow()->startProgram(Mode::Test, {});
        exercise = program->mainWindow()->exerciseWindow();
        main = program->mainWindow();
    }

    void enter(const QString& statement) {
        ui::statementEdit(exercise)->setPlainText(statement);
        ui::statementEdit(exercise)->moveCursor(QTextCursor::End);
        QTest::keyClick(ui::statementEdit(exercise), Qt::Key_Return);
    }

    QStringList logLines() {
        return textfile::readLines(program->answerLog.path()).value_or(QStringList());
    }

    QByteArray logBytes() {
        QFile file(program->answerLog.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Logs in through the dialog that the command opened.
    void logIn(const QString& user = QStringLiteral("rek"),
               const QString& password = QStringLiteral("lintmoss")) {
        settle();
        auto* login = visible<LoginDialog>();
        ASSERT_TRUE(login);
        ui::userNameEdit(login)->setText(user);
        ui::passwordEdit(login)->setText(password);
        ui::okButton(login)->click();
        settle();
    }

    // The model answer of every question of the set, written with the set's names.
    void answerEveryQuestionWithItsModelAnswer() {
        QuestionSet& set = program->session.stateForTests().questions;
        for (int p = 0; p < set.questionCount; ++p) {
            const int bankIndex = set.questionOrder[p];
            set.savedSql[bankIndex] =
                renderModelAnswer(bankIndex, program->session.state().displayNames);
        }
    }

    // Saves the set's answers through "End test" under the given names.
    void saveThroughEndTest(const QString& first, const QString& last) {
        ui::endTestAction(main)->trigger();
        settle();
        auto* save = visible<SaveAnswersDialog>();
        ASSERT_TRUE(save);
        ui::firstNameEdit(save)->setText(first);
        ui::lastNameEdit(save)->setText(last);
        ui::okButton(save)->click();
        settle();
    }

    // Examines file (or, when empty, closes the file dialog without a choice) and waits for
    // the replay to end.
    void examine(const QString& file) {
        ui::replayTimer(exercise)->setInterval(1);
        ui::examineAnswersAction(main)->trigger();
        settle();
        if (visible<LoginDialog>()) logIn();
        auto* files = visible<QFileDialog>();
        ASSERT_TRUE(files);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Open file"));
        EXPECT_EQ(QDir(files->directory()).absolutePath(), QDir(answers.path()).absolutePath());
        if (file.isEmpty()) {
            files->reject();
        } else {
            // As a person would: the file's name typed into the dialog's name field.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            name->setText(QFileInfo(file).fileName());
            static_cast<QDialog*>(files)->accept();
        }
        settle();
        if (ui::replayTimer(exercise)->isActive()) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !ui::replayTimer(exercise)->isActive(); }, 30000));
        }
    }

    QTemporaryDir answers;
    ExerciseWindow* exercise = nullptr;
    MainWindow* main = nullptr;
};

TEST_F(TestAdministrationTest, ATestLogsNamesCodeAndEveryAnswer) {
    startTest();
    ASSERT_EQ(program->session.state().questions.questionCount, 14);
    // Before the first answer: the 16 names and the code, nothing else.
    QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 17);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(lines[i], program->session.state().displayNames[i]);
    EXPECT_EQ(lines[16], program->session.state().testCode);
    EXPECT_EQ(lines[16].size(), 19);

    prompts = ScriptedPrompts({PromptAnswer::Ok});
    for (int p = 0; p < 14; ++p) {
        EXPECT_EQ(ui::part<QLabel>(exercise, QStringLiteral("positionLabel"))->text(),
                  QStringLiteral("Question %1 of 14, %2 answered").arg(p + 1).arg(p - (p > 4)));
        enter(p == 4 ? QString() : QStringLiteral("SELECT %1 FROM x").arg(p));
    }
    // Past the last question, once: how to hand in.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(QStringLiteral("That was the last question")));
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("\"End test\" in the Test menu")));
    EXPECT_EQ(ui::part<QLabel>(exercise, QStringLiteral("positionLabel"))->text(),
              QStringLiteral("Question 1 of 14, 13 answered"));
    lines = logLines();
    ASSERT_EQ(lines.size(), 16 + 1 + 28);
    EXPECT_TRUE(lines[17].startsWith(QStringLiteral("1. ")));
    EXPECT_EQ(lines[18], QStringLiteral("SELECT 0 FROM x"));
    EXPECT_TRUE(lines[25].startsWith(QStringLiteral("5. ")));
    EXPECT_EQ(lines[26], QString()) << "an empty answer leaves an empty line";
    EXPECT_TRUE(lines[43].startsWith(QStringLiteral("14. ")));
    EXPECT_TRUE(logBytes().endsWith("SELECT 13 FROM x\r\n"));

    // The code gives back the shuffled order and the day of the test.
    const auto code = answerlog::decodeTestCode(program->session.state().testCode, nullptr);
    ASSERT_TRUE(code);
    for (int p = 0; p < 14; ++p)
        EXPECT_EQ(code->order[p], program->session.state().questions.questionOrder[p]);
    EXPECT_EQ(code->month, 3);
    EXPECT_EQ(code->day, 5);
}

// The file is named by the student's names; the student is told where it went. A file of the
// same names is replaced only when the student says so (a classmate of the same name, or a
// second hand-in), and No leaves the dialog open for other names.
TEST_F(TestAdministrationTest, EndTestSavesUnderTheStudentsNamesAndAsksBeforeReplacing) {
    startTest();
    enter(QStringLiteral("SELECT 1 FROM x"));
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    saveThroughEndTest(QStringLiteral("Anna Maria"), QStringLiteral("van Berg"));
    const QString saved = QDir(answers.path()).filePath(QStringLiteral("vanBerg_AnnaMaria.txt"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              textfile::encode(answerlog::answerFileText(program->session.state().displayNames,
                                                         program->session.state().testCode,
                                                         program->session.state().questions)));
    file.close();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QDir::toNativeSeparators(saved)));
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("Your test is handed in.")));
    EXPECT_FALSE(visible<SaveAnswersDialog>());

    // No: nothing is written, and the dialog waits for other names.
    enter(QStringLiteral("SELECT 2 FROM x"));
    prompts = ScriptedPrompts({PromptAnswer::No});
    saveThroughEndTest(QStringLiteral("Anna Maria"), QStringLiteral("van Berg"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompts.shown[0].defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(prompts.shown[0].text.contains(QDir::toNativeSeparators(saved)));
    auto* save = visible<SaveAnswersDialog>();
    ASSERT_TRUE(save) << "the dialog stays open";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("SELECT 2 FROM x"));
    file.close();
    save->close();
    settle();

    // Yes: the new answers replace the old.
    prompts = ScriptedPrompts({PromptAnswer::Yes, PromptAnswer::Ok});
    saveThroughEndTest(QStringLiteral("Anna Maria"), QStringLiteral("van Berg"));
    EXPECT_EQ(prompts.shown.size(), 2u);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("SELECT 2 FROM x")) << "the second save replaced it";
    EXPECT_EQ(QDir(answers.path()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(visible<SaveAnswersDialog>());
}

TEST_F(TestAdministrationTest, SaveDialogKeepsItsTextWhenSomethingIsMissingOrWrong) {
    startTest();
    struct Case {
        const char* first;
        const char* last;
        const char* message;  // the start of the box's text
    };
    const std::vector<Case> cases = {
        {"Anna", "", "You forgot something"},
        {"", "Berg", "You forgot something"},
        {"Anna", "../../outside", "A name may not contain"},
        {"Anna", "c:Berg", "A name may not contain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        prompts = ScriptedPrompts({PromptAnswer::Ok});
        ui::endTestAction(main)->trigger();
        settle();
        auto* save = visible<SaveAnswersDialog>();
        ASSERT_TRUE(save);
        ui::firstNameEdit(save)->setText(QString::fromUtf8(c.first));
        ui::lastNameEdit(save)->setText(QString::fromUtf8(c.last));
        ui::okButton(save)->click();
        settle();
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_TRUE(prompts.shown[0].text.startsWith(QString::fromUtf8(c.message)))
            << prompts.shown[0].text.toStdString();
        EXPECT_EQ(visible<SaveAnswersDialog>(), save) << "the dialog stays open";
        EXPECT_EQ(ui::lastNameEdit(save)->text(), QString::fromUtf8(c.last));
        save->close();
        settle();
    }
    EXPECT_TRUE(QDir(answers.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(
        QFile::exists(QDir(answers.path()).filePath(QStringLiteral("../outside_Anna.txt"))));
}

TEST_F(TestAdministrationTest, ASaveThatFailsSaysSoAndClosesTheDialog) {
    startTest();
    program->settings.test.answersDirectory = answers.filePath(QStringLiteral("no such disk"));
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    saveThroughEndTest(QStringLiteral("Anna"), QStringLiteral("Berg"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("Something is wrong! Do you\r\nhave a proper disk?"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);
    EXPECT_FALSE(visible<SaveAnswersDialog>());
}

TEST_F(TestAdministrationTest, LoginAcceptsTheUserNameInAnyCaseOnly) {
    startTest();
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    ui::resumeTestAction(main)->trigger();  // no resume.txt: once logged in, that is reported
    settle();
    auto* login = visible<LoginDialog>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(ui::passwordEdit(login)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ui::passwordEdit(login)->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                          nullptr, ui::passwordEdit(login)),
              int('*'));

    ui::userNameEdit(login)->setText(QStringLiteral("rek"));
    ui::passwordEdit(login)->setText(QStringLiteral("LINTMOSS"));
    // Esc presses OK, not Cancel.
    QTest::keyClick(login, Qt::Key_Escape);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Invalid Password, try again!"));
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Login"));
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    EXPECT_EQ(ui::passwordEdit(login)->selectedText(), QStringLiteral("LINTMOSS"))
        << "the whole password is selected, so typing replaces it";

    prompts = ScriptedPrompts({PromptAnswer::Ok});
    ui::userNameEdit(login)->setText(QStringLiteral("REK"));
    ui::passwordEdit(login)->setText(QStringLiteral("lintmoss"));
    // Logged in, the command reads resume.txt (a teacher who is not logged in never gets that
    // far); with nothing resumed the command is over and the teacher is logged out again.
    QTest::keyClick(ui::passwordEdit(login), Qt::Key_Return);
    settle();
    EXPECT_FALSE(visible<LoginDialog>());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("resume.txt")));
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
}

TEST_F(TestAdministrationTest, CancelLeavesTheTeacherLoggedOutAndDoesNothingMore) {
    startTest();
    program->session.setTeacherLoggedIn(true);
    ui::logOutAction(main)->trigger();
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    EXPECT_EQ(program->session.state().programMode, Mode::Test);

    prompts = ScriptedPrompts();
    ui::examineAnswersAction(main)->trigger();
    settle();
    auto* login = visible<LoginDialog>();
    ASSERT_TRUE(login);
    ui::cancelButton(login)->click();
    settle();
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    EXPECT_FALSE(visible<QFileDialog>());
    EXPECT_EQ(program->session.state().programMode, Mode::Test);
}

// The desktop examination and grade run the same code: the fixture with every kind of answer,
// a rejected statement with "[ " and " ]" among them (logged as the run closes them up), gives
// its log byte for byte through the windows.
TEST_F(TestAdministrationTest, ExaminationOfAFixtureGivesItsLog) {
    startTest();
    const QString saved = QDir(answers.path()).filePath(QStringLiteral("Ek_Sara.txt"));
    bsql::testing::copyAnswerFixture(QStringLiteral("Ek_Sara"), saved);
    std::deque<PromptAnswer> script(40, PromptAnswer::Ok);
    script.push_front(PromptAnswer::Yes);  // the date of the test is the one wanted
    prompts = ScriptedPrompts(script);
    examine(saved);
    EXPECT_TRUE(program->session.state().testFinished);
    EXPECT_EQ(logBytes(), bsql::testing::fixtureLog(QStringLiteral("Ek_Sara")));
    EXPECT_TRUE(logBytes().contains("SELEKT [WorkerLastName] FROM tblWorker\r\n"));
}

TEST_F(TestAdministrationTest, ExaminationMarksTheSavedFileAsTheGradingEngineDoes) {
    startTest();
    answerEveryQuestionWithItsModelAnswer();
    // Two wrong answers: a statement the database rejects and one the normaliser rejects.
    QuestionSet& set = program->session.stateForTests().questions;
    set.savedSql[set.questionOrder[1]] = QStringLiteral("SELECT nothing FROM nowhere");
    set.savedSql[set.questionOrder[6]] = QStringLiteral("SELEKT gibberish");
    // The note of the hand-in and the date of the test confirmed; the replay answers the boxes
    // of its executed statements itself.
    std::deque<PromptAnswer> script(40, PromptAnswer::Ok);
    script[1] = PromptAnswer::Yes;
    prompts = ScriptedPrompts(script);
    saveThroughEndTest(QStringLiteral("Anna"), QStringLiteral("Berg"));
    const QString saved = QDir(answers.path()).filePath(QStringLiteral("Berg_Anna.txt"));
    ASSERT_TRUE(QFile::exists(saved));

    // The set is then changed, as if another student had sat down.
    for (QString& statement : set.savedSql) statement.clear();
    examine(saved);

    ASSERT_FALSE(prompts.shown.empty());
    bool dateShown = false;
    for (const PromptRequest& box : prompts.shown)
        dateShown |= box.title == QStringLiteral("Date of the test") &&
                     box.text.contains(QStringLiteral("5 March ( 5/ 3)"));
    EXPECT_TRUE(dateShown);
    EXPECT_TRUE(program->session.state().testFinished);
    EXPECT_EQ(program->session.state().programMode, Mode::TestYourself);

    // The same file marked by the engine of the command line, on a fresh copy of the master.
    const auto file = answerlog::readAnswerFile(saved, {}, nullptr);
    ASSERT_TRUE(file);
    QTemporaryDir scratch;
    DbError error;
    auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(scratch), &error);
    ASSERT_TRUE(database);
    const marking::Grade grade = marking::gradeAnswerFile(*file, *database);
    EXPECT_EQ(logBytes(), textfile::encode(grade.log));
    EXPECT_EQ(program->session.state().pointsScored, grade.scored);
    EXPECT_EQ(program->session.state().pointsPossible, 29);
    EXPECT_LT(grade.scored, 29);
    EXPECT_EQ(QString::fromLatin1(logBytes()).count(QStringLiteral("- - - - > ")), 2);

    auto* results = visible<AnswerLogWindow>();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->windowTitle(), QStringLiteral("Results"));
    EXPECT_TRUE(ui::logView(results)->toPlainText().contains(
        QStringLiteral("SUM: %1 of 29").arg(grade.scored)));
    // It opens at the sum, and the code line reads as characters that print.
    EXPECT_TRUE(ui::logView(results)->textCursor().atEnd());
    const QString codeLine = ui::logView(results)->toPlainText().split(QLatin1Char('\n')).at(16);
    for (QChar c : codeLine) EXPECT_TRUE(c.isPrint()) << int(c.unicode());
    EXPECT_TRUE(codeLine.contains(QStringLiteral("(test code; the test was written on")));

    // Closing the log ends the teacher's command: the teacher is logged out. A second
    // examination of the same file, after a new login, marks it the same way.
    const QByteArray first = logBytes();
    QTest::keyClick(results, Qt::Key_Escape);
    EXPECT_FALSE(results->isVisible()) << "Esc closes the log";
    settle();
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    std::deque<PromptAnswer> again(40, PromptAnswer::Ok);
    again[0] = PromptAnswer::Yes;
    prompts = ScriptedPrompts(again);
    examine(saved);
    EXPECT_TRUE(program->session.state().testFinished);
    EXPECT_EQ(logBytes(), first);
}

TEST_F(TestAdministrationTest, ClosingTheFileDialogReplaysTheSetsOwnStatements) {
    startTest();
    answerEveryQuestionWithItsModelAnswer();
    prompts = ScriptedPrompts(std::deque<PromptAnswer>(40, PromptAnswer::Ok));
    examine(QString());
    EXPECT_TRUE(program->session.state().testFinished);
    EXPECT_EQ(program->session.state().pointsScored, 29);
    EXPECT_TRUE(logLines().last() == QStringLiteral("SUM: 29 of 29"));
}

TEST_F(TestAdministrationTest, ABadFileIsReportedAndTheSetStaysAsItWas) {
    startTest();
    answerEveryQuestionWithItsModelAnswer();
    const SessionState before = program->session.state();
    const QString bad = QDir(answers.path()).filePath(QStringLiteral("short.txt"));
    ASSERT_TRUE(textfile::writeWhole(bad, QStringLiteral("only\r\nthree\r\nlines\r\n")));
    const QByteArray logBefore = logBytes();
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    examine(bad);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("short.txt")));
    EXPECT_FALSE(ui::replayTimer(exercise)->isActive());
    EXPECT_EQ(program->session.state().displayNames, before.displayNames);
    EXPECT_EQ(program->session.state().questions.savedSql, before.questions.savedSql);
    EXPECT_EQ(program->session.state().questions.questionOrder, before.questions.questionOrder);
    EXPECT_EQ(program->session.state().testCode, before.testCode);
    EXPECT_EQ(logBytes(), logBefore);
}

// "Examine answers" marks only the test a file's code names: a code no test has and questions
// other than the code names are reported and nothing is marked; a date no year has is said when
// the date is shown, and the file is marked.
TEST_F(TestAdministrationTest, OnlyTheTestTheCodeNamesIsExamined) {
    struct Case {
        QString file;
        QString says;  // a part of the first box
        bool marked;
    };
    const std::vector<Case> cases = {
        {bsql::testing::writeSlotZeroEverywhereFile(
             QDir(answers.path()).filePath(QStringLiteral("Zero_Zed.txt"))),
         QStringLiteral("The test code names bank slot 0 twice"), false},
        {bsql::testing::writeOtherQuestionsFile(
             QDir(answers.path()).filePath(QStringLiteral("Other_Olle.txt"))),
         QStringLiteral("is not marked: the questions in this file are not the questions its "
                        "code names."),
         false},
        {bsql::testing::writeFirstVariantsFile(
             QDir(answers.path()).filePath(QStringLiteral("Feb_Thirtyone.txt")), 2, 31),
         QStringLiteral("31 February ( 31/ 2). No year has this day"), true},
    };
    startTest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        std::deque<PromptAnswer> script(40, PromptAnswer::Ok);
        script.push_front(PromptAnswer::Yes);  // the date, when it is asked
        prompts = ScriptedPrompts(script);
        examine(c.file);
        ASSERT_FALSE(prompts.shown.empty());
        EXPECT_TRUE(prompts.shown[0].text.contains(c.says)) << prompts.shown[0].text.toStdString();
        EXPECT_EQ(program->session.state().testFinished, c.marked);
        if (c.marked) {
            EXPECT_EQ(logLines().last(), QStringLiteral("SUM: 29 of 29"));
        } else {
            EXPECT_EQ(prompts.shown.size(), 1u);
            EXPECT_FALSE(ui::replayTimer(exercise)->isActive());
        }
    }
}

TEST_F(TestAdministrationTest, ResumeTestRestoresTheStatementsOfResumeTxt) {
    startTest();
    answerEveryQuestionWithItsModelAnswer();
    const QString text = answerlog::answerFileText(program->session.state().displayNames,
                                                   program->session.state().testCode,
                                                   program->session.state().questions) +
                         QStringLiteral("3. again\r\nSELECT 3\r\n");
    ASSERT_TRUE(
        textfile::writeWhole(QDir(dir.path()).filePath(QStringLiteral("resume.txt")), text));
    const QuestionSet expected = program->session.state().questions;
    for (QString& statement : program->session.stateForTests().questions.savedSql)
        statement.clear();
    program->session.setTeacherLoggedIn(true);
    prompts = ScriptedPrompts({PromptAnswer::Yes});
    ui::resumeTestAction(main)->trigger();
    settle();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("5 March ( 5/ 3)")));
    EXPECT_FALSE(program->session.state().teacherLoggedIn) << "Resume Test logs the teacher out";
    const QuestionSet& set = program->session.state().questions;
    EXPECT_EQ(set.savedSql[set.questionOrder[2]], QStringLiteral("SELECT 3"));
    EXPECT_EQ(set.savedSql[set.questionOrder[5]], expected.savedSql[expected.questionOrder[5]]);
    // The log is rewritten from the restored answers, and the question on screen shows its own.
    EXPECT_EQ(logLines().size(), 16 + 1 + 28);
    EXPECT_EQ(ui::statementEdit(exercise)->toPlainText(),
              set.savedSql[set.questionOrder[program->session.state().questionPosition]]);
}

// "Examine answers" in the middle of a test says so before it writes its log: kept, the test's
// log lies beside answers.txt byte for byte, and once the teacher closes the examination's log
// the teacher is logged out and the student's test is back where it was, answers and all.
TEST_F(TestAdministrationTest, AnExaminationDuringATestKeepsItAndGivesItBack) {
    startTest();
    enter(QStringLiteral("SELECT 1 FROM x"));
    enter(QStringLiteral("SELECT 2 FROM x"));
    const QByteArray before = logBytes();
    const QString code = program->session.state().testCode;
    const QString saved = QDir(answers.path()).filePath(QStringLiteral("Ek_Sara.txt"));
    bsql::testing::copyAnswerFixture(QStringLiteral("Ek_Sara"), saved);
    std::deque<PromptAnswer> script(40, PromptAnswer::Ok);
    script[0] = PromptAnswer::Yes;  // the date of the test
    script[1] = PromptAnswer::Yes;  // keep the running test aside
    prompts = ScriptedPrompts(script);
    examine(saved);

    ASSERT_GE(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].title, QStringLiteral("Examine answers"));
    EXPECT_EQ(prompts.shown[1].buttons, PromptButtons::YesNo);
    EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("not handed in: 2 of 14")))
        << prompts.shown[1].text.toStdString();
    const QStringList kept =
        QDir(dir.path()).entryList({QStringLiteral("answers-*.txt")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile keptFile(QDir(dir.path()).filePath(kept[0]));
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), before);
    EXPECT_EQ(logBytes(), bsql::testing::fixtureLog(QStringLiteral("Ek_Sara")));
    EXPECT_TRUE(program->session.state().teacherLoggedIn);

    auto* results = visible<AnswerLogWindow>();
    ASSERT_TRUE(results);
    ui::part<QPushButton>(results, QStringLiteral("closeButton"))->click();
    settle();
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    EXPECT_EQ(program->session.state().programMode, Mode::Test);
    EXPECT_EQ(program->session.state().testCode, code);
    EXPECT_EQ(logBytes(), before);
    EXPECT_EQ(ui::part<QLabel>(exercise, QStringLiteral("positionLabel"))->text(),
              QStringLiteral("Question 3 of 14, 2 answered"));
    enter(QStringLiteral("SELECT 3 FROM x"));
    EXPECT_TRUE(logBytes().startsWith(before));
    EXPECT_TRUE(logBytes().endsWith("SELECT 3 FROM x\r\n"));
    // Another teacher's command asks for the login again.
    ui::examineAnswersAction(main)->trigger();
    settle();
    EXPECT_TRUE(visible<LoginDialog>());
}

// "Log out" while the replay runs ends the examination there: the replay stops, and the
// student's test comes back with nothing of the examined file fed into it.
TEST_F(TestAdministrationTest, LoggingOutDuringTheReplayStopsItAndGivesTheTestBack) {
    startTest();
    enter(QStringLiteral("SELECT 1 FROM x"));
    const QByteArray before = logBytes();
    const QString saved = QDir(answers.path()).filePath(QStringLiteral("Ek_Sara.txt"));
    bsql::testing::copyAnswerFixture(QStringLiteral("Ek_Sara"), saved);
    std::deque<PromptAnswer> script(40, PromptAnswer::Ok);
    script[0] = PromptAnswer::Yes;
    script[1] = PromptAnswer::Yes;
    prompts = ScriptedPrompts(script);
    // At its own pace, a step each 250 ms, so the replay is still at its start below.
    ui::examineAnswersAction(main)->trigger();
    logIn();
    auto* files = visible<QFileDialog>();
    ASSERT_TRUE(files);
    files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
        ->setText(QStringLiteral("Ek_Sara.txt"));
    static_cast<QDialog*>(files)->accept();
    settle();
    ASSERT_TRUE(ui::replayTimer(exercise)->isActive());
    ASSERT_FALSE(program->session.state().testFinished);
    ui::logOutAction(main)->trigger();
    settle();
    QTest::qWait(600);
    settle();
    EXPECT_FALSE(ui::replayTimer(exercise)->isActive());
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    EXPECT_EQ(program->session.state().programMode, Mode::Test);
    EXPECT_EQ(logBytes(), before);
    EXPECT_EQ(ui::part<QLabel>(exercise, QStringLiteral("positionLabel"))->text(),
              QStringLiteral("Question 2 of 14, 1 answered"));
}

// Stopping at that question changes nothing: no log written or kept, the test goes on, and the
// teacher who logged in for the command is logged out.
TEST_F(TestAdministrationTest, StoppingBeforeAnExaminationChangesNothing) {
    startTest();
    enter(QStringLiteral("SELECT 1 FROM x"));
    const QByteArray before = logBytes();
    const QString saved = QDir(answers.path()).filePath(QStringLiteral("Ek_Sara.txt"));
    bsql::testing::copyAnswerFixture(QStringLiteral("Ek_Sara"), saved);
    prompts = ScriptedPrompts({PromptAnswer::Yes, PromptAnswer::No});
    examine(saved);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_FALSE(ui::replayTimer(exercise)->isActive());
    EXPECT_EQ(logBytes(), before);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("answers-*.txt")}).isEmpty());
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    EXPECT_EQ(program->session.state().programMode, Mode::Test);
    enter(QStringLiteral("SELECT 2 FROM x"));
    EXPECT_TRUE(logBytes().endsWith("SELECT 2 FROM x\r\n"));
}

// A "Resume Test" that resumes nothing (the date not confirmed) ends the teacher's command all
// the same.
TEST_F(TestAdministrationTest, AResumeThatResumesNothingLogsTheTeacherOut) {
    startTest();
    const QString text = answerlog::answerFileText(program->session.state().displayNames,
                                                   program->session.state().testCode,
                                                   program->session.state().questions);
    ASSERT_TRUE(
        textfile::writeWhole(QDir(dir.path()).filePath(QStringLiteral("resume.txt")), text));
    ui::resumeTestAction(main)->trigger();
    prompts = ScriptedPrompts({PromptAnswer::No});
    logIn();
    settle();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
}

// "Examine answers" on a file that cannot be used changes nothing: the teacher who logged in for
// it is logged out, the program is back in the test, and Enter logs answers as before.
TEST_F(TestAdministrationTest, AFailedExaminationLeavesEverythingAsItWas) {
    startTest();
    enter(QStringLiteral("SELECT 1 FROM x"));
    const QByteArray before = logBytes();
    const int position = program->session.state().questionPosition;
    const QString damaged = QDir(answers.path()).filePath(QStringLiteral("Damaged_File.txt"));
    ASSERT_TRUE(textfile::writeWhole(damaged, QStringLiteral("not an answer file\r\n")));
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    examine(damaged);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(QStringLiteral("The answer file")));
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    EXPECT_EQ(program->session.state().programMode, Mode::Test);
    EXPECT_EQ(program->session.state().questionPosition, position);
    EXPECT_FALSE(ui::replayTimer(exercise)->isActive());
    EXPECT_EQ(logBytes(), before);

    // The next Enter is a test answer again, not an examination entry.
    enter(QStringLiteral("SELECT 2 FROM x"));
    EXPECT_TRUE(logBytes().endsWith("SELECT 2 FROM x\r\n"));
    EXPECT_FALSE(logBytes().contains("- - - - > "));
}

// A program that ended without a hand-in (a crash, the power) keeps every answer: the next test
// start offers to continue it, and continuing puts the answers back in their questions.
TEST_F(TestAdministrationTest, AfterACrashTheTestContinuesWithItsAnswers) {
    startTest();
    enter(QStringLiteral("SELECT 1 FROM x"));
    enter(QStringLiteral("SELECT 2 FROM x"));
    const QString code = program->session.state().testCode;
    const QuestionSet before = program->session.state().questions;
    const QByteArray log = logBytes();

    // The program goes without a word, and starts again on the same folder.
    program.reset();
    settle();
    program = std::make_unique<DesktopProgram>(programFiles(dir.path()), prompts, random, settings);
    program->settings.test.answersDirectory = answers.path();
    prompts = ScriptedPrompts({PromptAnswer::Yes});
    startTest();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(program->session.state().testCode, code);
    const QuestionSet& after = program->session.state().questions;
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(after.savedSql[after.questionOrder[p]], before.savedSql[before.questionOrder[p]]);
    EXPECT_TRUE(logBytes().startsWith(log)) << "nothing typed before the crash is gone";
    EXPECT_EQ(ui::part<QLabel>(exercise, QStringLiteral("positionLabel"))->text(),
              QStringLiteral("Question 3 of 14, 2 answered"));

    // Going back shows an answer given before the crash in its box.
    ui::questionScrollBar(exercise)->setValue(0);
    EXPECT_EQ(ui::statementEdit(exercise)->toPlainText(), QStringLiteral("SELECT 1 FROM x"));
}

// A pasted statement on several lines becomes one line in the box, is logged and saved so, and
// the saved file is read back and marked as one answer.
TEST_F(TestAdministrationTest, APastedLineBreakIsTypedSavedReadBackAndMarked) {
    startTest();
    QPlainTextEdit* edit = ui::statementEdit(exercise);
    edit->clear();
    edit->insertPlainText(QStringLiteral("SELECT 1\r\nFROM x\nWHERE 1=1"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT 1 FROM x WHERE 1=1"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(logBytes().endsWith("SELECT 1 FROM x WHERE 1=1\r\n"));

    prompts = ScriptedPrompts({PromptAnswer::Ok});
    saveThroughEndTest(QStringLiteral("Anna"), QStringLiteral("Berg"));
    const QString saved = QDir(answers.path()).filePath(QStringLiteral("Berg_Anna.txt"));
    const auto file = answerlog::readAnswerFile(saved, {}, nullptr);
    ASSERT_TRUE(file);
    ASSERT_FALSE(file->blocks.empty());
    EXPECT_EQ(file->blocks.front().second, QStringLiteral("SELECT 1 FROM x WHERE 1=1"));
    QTemporaryDir scratch;
    DbError error;
    auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(scratch), &error);
    ASSERT_TRUE(database);
    const marking::Grade grade = marking::gradeAnswerFile(*file, *database);
    EXPECT_TRUE(grade.log.contains(QStringLiteral("SELECT 1 FROM x WHERE 1=1")));
}

// A typographic quote from a web page becomes the plain one as it is pasted; a character the
// log cannot hold is named before Enter, and Enter does not log it.
TEST_F(TestAdministrationTest, CharactersOutsideTheLogsAlphabetAreSaidBeforeEnter) {
    startTest();
    QPlainTextEdit* edit = ui::statementEdit(exercise);
    edit->clear();
    edit->insertPlainText(QStringLiteral("SELECT \u2018caf\u00e9\u2019 FROM x"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("SELECT 'caf\u00e9' FROM x"));
    EXPECT_TRUE(ui::messageView(exercise)->toPlainText().isEmpty()) << "e-acute is fine";

    const QByteArray before = logBytes();
    edit->insertPlainText(QStringLiteral(" \u20ac"));
    EXPECT_TRUE(ui::messageView(exercise)->toPlainText().contains(QStringLiteral("\u20ac")));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(logBytes(), before) << "nothing is logged that differs from the screen";
    EXPECT_EQ(program->session.state().questionPosition, 0) << "the student stays";
    EXPECT_TRUE(ui::messageView(exercise)->toPlainText().contains(QStringLiteral("\u20ac")));
}

TEST(AnswerLogWindowTest, SaysSoWhenThereIsNoLog) {
    QTemporaryDir dir;
    AnswerLogWindow window;
    window.load(dir.filePath(QStringLiteral("answers.txt")));
    EXPECT_TRUE(
        ui::logView(&window)->toPlainText().startsWith(QStringLiteral("There is no answer log")));
    window.show();
    window.resize(600, 400);
    // The log fills the window above its Close button.
    QPushButton* close = ui::part<QPushButton>(&window, QStringLiteral("closeButton"));
    ASSERT_TRUE(close);
    EXPECT_GT(ui::logView(&window)->height(), 300);
    EXPECT_LT(ui::logView(&window)->geometry().bottom(), close->geometry().top());
    close->click();
    EXPECT_FALSE(window.isVisible());
}

// A log that is no file is not shown, and said why, at once: the window neither waits on a
// named pipe nor reads a device or a huge file through.
TEST(AnswerLogWindowTest, ALogThatIsNoFileIsNotShown) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("answers.txt"));
    AnswerLogWindow window;
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, path));
        {
            const bsql::testing::PipeWatch watch(dir.path());
            window.load(path);
        }
        const QString shown = ui::logView(&window)->toPlainText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("There is no answer log")))
            << shown.left(200).toStdString();
        const QString says = c.kind == Hostile::Huge         ? QStringLiteral("larger than 1 MB")
                             : c.kind == Hostile::Folder     ? QStringLiteral("a folder")
                             : c.kind == Hostile::LinkToZero ? QStringLiteral("a device")
                                                             : QStringLiteral("a named pipe");
        EXPECT_TRUE(shown.contains(says)) << shown.left(200).toStdString();
    }
}

}  // namespace
}  // namespace bsql
