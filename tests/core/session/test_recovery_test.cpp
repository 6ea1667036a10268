// Starting a test over an answer log that is already there: a crashed test is continued or kept,
// two copies of the program never share a test, and handing in is what marks a test as done.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <optional>

#include "answerlog/answer_log.h"
#include "common/text_file.h"
#include "made_answer_files.h"
#include "marking/answer_file_grader.h"
#include "questions/question_file.h"
#include "session/exercise_session.h"
#include "test_support.h"

namespace bsql {
namespace {

using bsql::testing::ScriptedPrompts;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One start of the program in the folder: its own log writer (and so its own lock), prompts
// and draws. A run that goes out of scope is a program that has ended.
struct ProgramRun {
    ProgramRun(const QString& folder, std::deque<PromptAnswer> answers, quint64 seed = 3)
        : log(QDir(folder).filePath(QStringLiteral("answers.txt"))),
          prompts(std::move(answers)),
          random(seed) {
        session.setToday([] { return QDate(2026, 12, 13); });
    }
    EnterOutcome enter(const QString& text) {
        return session.enter(text, int(text.size()), int(text.size()));
    }
    int slotAt(int position) const { return session.state().questions.questionOrder[position]; }
    const QString& saved(int position) const {
        return session.state().questions.savedSql[slotAt(position)];
    }

    AnswerLogFile log;
    ScriptedPrompts prompts;
    SeededRandom random;
    ExerciseSession session{random, log, prompts};
};

// A saved test marked as grade marks it, with the school's questions.
std::optional<marking::Grade> gradeWith(const QString& saved, const QStringList& school) {
    QString why;
    const auto master = marking::readMasterImage(bsql::testing::masterPath(), &why);
    auto grader = master ? marking::AnswerFileGrader::create(*master, 0, &why, school) : nullptr;
    auto grade = grader ? grader->gradeFile(saved, &why) : std::nullopt;
    if (!grade) ADD_FAILURE() << why.toStdString();
    return grade;
}

// "Examine answers" of a saved test in a program of its own that holds the school's questions,
// stepped to its end; the state it ends in, or none when the examination did not start.
std::optional<SessionState> examineAsTeacher(const QString& saved, const QStringList& school) {
    QTemporaryDir teacherFolder;
    DbError dbError;
    auto database = WorkingDatabase::openFile(bsql::testing::copyMaster(teacherFolder), &dbError);
    if (!database) {
        ADD_FAILURE() << dbError.display().toStdString();
        return std::nullopt;
    }
    DatabaseRunner runner(*database);
    ProgramRun teacher(teacherFolder.path(), {PromptAnswer::Yes});
    teacher.session.setRunner(&runner);
    teacher.session.stateForTests().schoolQuestions = school;
    if (!teacher.session.start(Mode::Test, QString()).started) {
        ADD_FAILURE() << "the teacher's program did not start";
        return std::nullopt;
    }
    teacher.session.setTeacherLoggedIn(true);
    if (!teacher.session.examineAnswerFile(saved)) {
        ADD_FAILURE() << "the examination of " << saved.toStdString() << " did not start";
        return std::nullopt;
    }
    for (int step = 0; step < kListSlots && !teacher.session.state().testFinished; ++step)
        teacher.session.stepExamination();
    return teacher.session.state();
}

class TestRecovery : public ::testing::Test {
protected:
    QString logPath() const { return dir.filePath(QStringLiteral("answers.txt")); }
    // The files beside the log that keep old answers.
    QStringList keptFiles() const {
        return QDir(dir.path())
            .entryList({QStringLiteral("answers-*.txt")}, QDir::Files, QDir::Name);
    }
    // A test that ends without being handed in, with answers at the first three positions
    // (the second answered twice) and the log it leaves.
    QByteArray crashedTest(quint64 seed = 3) {
        ProgramRun run(dir.path(), {}, seed);
        const StartOutcome started = run.session.start(Mode::Test, QString());
        EXPECT_TRUE(started.started);
        captions = started.captions;
        run.enter(QStringLiteral("SELECT 1"));
        run.enter(QStringLiteral("SELECT 2"));
        run.session.moveToQuestion(1);
        run.enter(QStringLiteral("SELECT 'caf\u00e9'"));
        run.enter(QStringLiteral("SELECT 3"));
        names = run.session.state().displayNames;
        code = run.session.state().testCode;
        order = run.session.state().questions.questionOrder;
        return bytesOf(logPath());
    }

    QTemporaryDir tmp;
    QDir dir{tmp.path()};
    NameList names;
    std::vector<DiagramCaption> captions;
    QString code;
    std::array<int, kListSlots> order{};
};

// Continuing brings back the names, the code and every answer in its question, and the log goes
// on from where it stopped: nothing in it is rewritten.
TEST_F(TestRecovery, ACrashedTestIsContinuedWithItsNamesCodeAndAnswers) {
    const QByteArray before = crashedTest();
    ProgramRun run(dir.path(), {PromptAnswer::Yes}, 99);
    const StartOutcome started = run.session.start(Mode::Test, QString());
    ASSERT_EQ(run.prompts.shown.size(), 1u);
    const PromptRequest& asked = run.prompts.shown[0];
    EXPECT_EQ(asked.buttons, PromptButtons::YesNo);
    EXPECT_EQ(asked.defaultAnswer, PromptAnswer::Yes);
    EXPECT_TRUE(asked.text.contains(QStringLiteral("not handed in"))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("3 of 14 questions answered, on 13 December")))
        << asked.text.toStdString();

    EXPECT_TRUE(started.started);
    EXPECT_TRUE(started.continued);
    EXPECT_TRUE(started.keptAs.isEmpty());
    EXPECT_EQ(started.captions, captions);
    const SessionState& state = run.session.state();
    EXPECT_EQ(state.programMode, Mode::Test);
    EXPECT_EQ(state.testCode, code);
    for (int i = 0; i < kVocabularySlots; ++i) EXPECT_EQ(state.displayNames[i], names[i]) << i;
    for (int p = 0; p < answerlog::kTestQuestions; ++p)
        EXPECT_EQ(state.questions.questionOrder[p], order[p]) << p;
    EXPECT_EQ(run.saved(0), QStringLiteral("SELECT 1"));
    EXPECT_EQ(run.saved(1), QStringLiteral("SELECT 'caf\u00e9'"));
    EXPECT_EQ(run.saved(2), QStringLiteral("SELECT 3"));
    EXPECT_EQ(run.session.answeredCount(), 3);
    // On at the question after the last answer given.
    EXPECT_EQ(state.questionPosition, 3);
    EXPECT_EQ(bytesOf(logPath()), before);
    EXPECT_TRUE(keptFiles().isEmpty());

    run.enter(QStringLiteral("SELECT 4"));
    EXPECT_TRUE(bytesOf(logPath()).startsWith(before));
    const auto file = answerlog::readAnswerFile(logPath(), {}, nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->blocks.back(), std::make_pair(4, QStringLiteral("SELECT 4")));
}

// A new test keeps the old log, byte for byte, under a name that says when it was written;
// a second kept log of the same minute gets a name of its own.
TEST_F(TestRecovery, ANewTestKeepsTheOldLogBesideIt) {
    std::vector<QByteArray> logs;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        logs.push_back(crashedTest(3 + round));
        const QDateTime written = QFileInfo(logPath()).lastModified();
        ProgramRun run(dir.path(), {PromptAnswer::No}, 50 + round);
        const StartOutcome started = run.session.start(Mode::Test, QString());
        EXPECT_TRUE(started.started);
        EXPECT_FALSE(started.continued);
        EXPECT_EQ(run.prompts.shown.size(), 1u);
        const QString expected =
            QStringLiteral("answers-") + written.toString(QStringLiteral("yyyy-MM-dd-HHmm")) +
            (round == 0 ? QString() : QStringLiteral("-2")) + QStringLiteral(".txt");
        EXPECT_EQ(QFileInfo(started.keptAs).fileName(), expected);
        EXPECT_EQ(bytesOf(started.keptAs), logs.back());
        // The new test's log: its names and code, nothing else.
        const auto lines = answerlog::readLogLines(logPath(), nullptr);
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->size(), 17);
        EXPECT_EQ(lines->at(16), run.session.state().testCode);
        EXPECT_EQ(run.session.answeredCount(), 0);
    }
    EXPECT_EQ(keptFiles().size(), 2);
}

// What the log holds decides whether the student is asked, and whether anything is kept.
TEST_F(TestRecovery, WhatTheOldLogHoldsDecidesTheQuestion) {
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> leave;
        bool asked;
        bool kept;
    };
    const auto handedIn = [](const QString& folder) {
        ProgramRun run(folder, {PromptAnswer::Ok});
        run.session.start(Mode::Test, QString());
        run.enter(QStringLiteral("SELECT 1"));
        QString why;
        EXPECT_EQ(run.session.handIn(QDir(folder).filePath(QStringLiteral("Lund_Eva.txt")), &why),
                  HandIn::Saved)
            << why.toStdString();
    };
    const std::vector<Case> cases = {
        {"no log", [](const QString&) {}, false, false},
        {"an empty log",
         [](const QString& folder) {
             textfile::writeWhole(QDir(folder).filePath(QStringLiteral("answers.txt")),
                                  QByteArray());
         },
         false, false},
        {"a test with nothing answered",
         [](const QString& folder) { ProgramRun(folder, {}).session.start(Mode::Test, QString()); },
         false, false},
        {"a handed-in test", handedIn, false, true},
        {"a test answered again after it was handed in",
         [&handedIn](const QString& folder) {
             handedIn(folder);
             // The next start reads the log; this one adds to it as the test went on.
             textfile::append(QDir(folder).filePath(QStringLiteral("answers.txt")),
                              QStringLiteral("2. question\r\nSELECT 2\r\n"));
         },
         true, true},
        {"an examination's log",
         [](const QString& folder) {
             QFile::copy(bsql::testing::fixturePath(QStringLiteral("Lund_Eva.log")),
                         QDir(folder).filePath(QStringLiteral("answers.txt")));
         },
         false, false},
        {"answers that are no test",
         [](const QString& folder) {
             textfile::writeWhole(QDir(folder).filePath(QStringLiteral("answers.txt")),
                                  QStringLiteral("SELECT 1\r\n"));
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        c.leave(folder.path());
        const QByteArray before = bytesOf(QDir(folder.path()).filePath("answers.txt"));
        // Asked: No, a new test. Not a test: told where the answers went.
        ProgramRun run(folder.path(), {c.asked ? PromptAnswer::No : PromptAnswer::Ok}, 77);
        const StartOutcome started = run.session.start(Mode::Test, QString());
        EXPECT_TRUE(started.started);
        const bool askedYesNo =
            !run.prompts.shown.empty() && run.prompts.shown[0].buttons == PromptButtons::YesNo;
        EXPECT_EQ(askedYesNo, c.asked);
        EXPECT_EQ(!started.keptAs.isEmpty(), c.kept);
        if (c.kept) {
            EXPECT_EQ(bytesOf(started.keptAs), before);
        }
        EXPECT_EQ(run.session.state().testCode.size(), answerlog::kTestCodeLength);
    }
}

// A hand-in note is only a fingerprint of the log, which anyone can write: a log whose note was
// forged is kept beside the new one all the same, byte for byte.
TEST_F(TestRecovery, AForgedHandInNoteKeepsTheLogAllTheSame) {
    const QByteArray before = crashedTest();
    AnswerLogFile log(logPath());
    ASSERT_TRUE(textfile::writeWhole(
        log.handedInPath(),
        QString::fromLatin1(QCryptographicHash::hash(before, QCryptographicHash::Sha256).toHex())));
    ASSERT_TRUE(log.handedIn());
    ProgramRun run(dir.path(), {});
    const StartOutcome started = run.session.start(Mode::Test, QString());
    EXPECT_TRUE(started.started);
    EXPECT_FALSE(started.continued);
    ASSERT_FALSE(started.keptAs.isEmpty());
    EXPECT_EQ(bytesOf(started.keptAs), before);
    EXPECT_EQ(keptFiles().size(), 1);
}

// Something in the place of the test's lock that no copy of the program makes (a folder, a
// link, a pipe) holds no test: it is moved aside, the student is told where, and the test
// starts. Left in place it would keep every test out.
TEST_F(TestRecovery, ALockThatIsNoFileIsMovedAsideAndSaidSo) {
    struct Case {
        const char* name;
        std::function<bool(const QString& lock)> plant;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const QString& lock) { return QDir().mkdir(lock); }},
        {"a link to a folder",
         [](const QString& lock) { return QFile::link(QDir::tempPath(), lock); }},
        {"a link leading nowhere",
         [](const QString& lock) { return QFile::link(lock + QStringLiteral("-gone"), lock); }},
        {"a link to a file",
         [](const QString& lock) {
             return textfile::writeWhole(lock + QStringLiteral("-target"),
                                         QStringLiteral("not a lock\n")) &&
                    QFile::link(lock + QStringLiteral("-target"), lock);
         }},
        {"a pipe",
         [](const QString& lock) {
             return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString lock = QDir(folder.path()).filePath(QStringLiteral("answers.txt.lock"));
        ASSERT_TRUE(c.plant(lock));
        ProgramRun run(folder.path(), {PromptAnswer::Ok});
        const StartOutcome started = run.session.start(Mode::Test, QString());
        EXPECT_TRUE(started.started);
        ASSERT_EQ(run.prompts.shown.size(), 1u);
        const QString& told = run.prompts.shown[0].text;
        EXPECT_TRUE(
            told.contains(QStringLiteral("moved aside to ") + lock + QStringLiteral(".stale")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("()")));
        // What was there is kept, as it was; the lock is now this program's own.
        const QFileInfo aside(lock + QStringLiteral(".stale"));
        EXPECT_TRUE(aside.isSymLink() || aside.exists());
        EXPECT_FALSE(QFileInfo(lock).isSymLink());
        EXPECT_TRUE(QFileInfo(lock).isFile());
        EXPECT_EQ(run.session.state().programMode, Mode::Test);
    }
}

// A lock file that does not say which program holds it is never shown as "()".
TEST_F(TestRecovery, ALockThatSaysNoHolderIsNotShownAsEmptyBrackets) {
    ASSERT_TRUE(textfile::writeWhole(dir.filePath(QStringLiteral("answers.txt.lock")),
                                     QStringLiteral("garbage")));
    ProgramRun run(dir.path(), {PromptAnswer::Ok});
    const StartOutcome started = run.session.start(Mode::Test, QString());
    EXPECT_FALSE(started.started);
    ASSERT_EQ(run.prompts.shown.size(), 1u);
    const QString& told = run.prompts.shown[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("another copy"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("()"))) << told.toStdString();
    EXPECT_TRUE(told.contains(run.log.lockPath())) << told.toStdString();
}

// A teacher's command that would write a new log over a test that was not handed in says so
// first. Keeping it: the test's log is kept beside, byte for byte, and once the teacher is done
// with the examination the test comes back where the student was, in its own log. Stopping:
// nothing changes.
TEST_F(TestRecovery, AnExaminationKeepsTheRunningTestAndGivesItBackAfterwards) {
    // Another student's saved test, to be examined.
    QTemporaryDir other;
    const QString saved = QDir(other.path()).filePath(QStringLiteral("Lund_Eva.txt"));
    {
        ProgramRun student(other.path(), {}, 41);
        student.session.start(Mode::Test, QString());
        student.enter(QStringLiteral("SELECT 9"));
        ASSERT_TRUE(textfile::writeWhole(saved, student.session.answerFileText()));
    }
    for (const PromptAnswer choice : {PromptAnswer::No, PromptAnswer::Yes}) {
        SCOPED_TRACE(choice == PromptAnswer::Yes ? "kept" : "stopped");
        QTemporaryDir folder;
        const QString log = QDir(folder.path()).filePath(QStringLiteral("answers.txt"));
        ProgramRun run(folder.path(), {});
        ASSERT_TRUE(run.session.start(Mode::Test, QString()).started);
        run.enter(QStringLiteral("SELECT 1"));
        run.enter(QStringLiteral("SELECT 2"));
        const QByteArray before = bytesOf(log);
        const QString testCode = run.session.state().testCode;

        run.session.setTeacherLoggedIn(true);
        run.prompts = ScriptedPrompts({PromptAnswer::Yes, choice});
        const auto examined = run.session.examineAnswerFile(saved);
        ASSERT_EQ(run.prompts.shown.size(), 2u);
        const PromptRequest& asked = run.prompts.shown[1];
        EXPECT_EQ(asked.buttons, PromptButtons::YesNo);
        EXPECT_EQ(asked.title, QStringLiteral("Examine answers"));
        EXPECT_TRUE(asked.text.contains(QStringLiteral("not handed in: 2 of 14 questions")))
            << asked.text.toStdString();
        const QStringList kept =
            QDir(folder.path()).entryList({QStringLiteral("answers-*.txt")}, QDir::Files);
        if (choice == PromptAnswer::No) {
            EXPECT_FALSE(examined);
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(bytesOf(log), before);
            EXPECT_EQ(run.session.state().testCode, testCode);
            EXPECT_EQ(run.session.state().programMode, Mode::Test);
            continue;
        }
        ASSERT_TRUE(examined);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(bytesOf(QDir(folder.path()).filePath(kept[0])), before);
        EXPECT_FALSE(bytesOf(log).startsWith(before)) << "the examination's log is written";

        // The teacher is done: logged out, and the student's own test is back.
        const std::optional<StartOutcome> back = run.session.leaveExamination();
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->started);
        EXPECT_TRUE(back->continued);
        EXPECT_FALSE(run.session.state().teacherLoggedIn);
        EXPECT_EQ(run.session.state().programMode, Mode::Test);
        EXPECT_EQ(run.session.state().testCode, testCode);
        EXPECT_EQ(run.saved(0), QStringLiteral("SELECT 1"));
        EXPECT_EQ(run.saved(1), QStringLiteral("SELECT 2"));
        EXPECT_EQ(run.session.state().questionPosition, 2);
        EXPECT_EQ(bytesOf(log), before);
        run.enter(QStringLiteral("SELECT 3"));
        EXPECT_TRUE(bytesOf(log).startsWith(before));
        EXPECT_TRUE(bytesOf(log).endsWith("SELECT 3\r\n"));
        // Once back, logging out again changes nothing more.
        EXPECT_FALSE(run.session.leaveExamination());
    }
}

// "Resume Test" keeps the test it replaces in the same way; the resumed test is the one the
// student goes on with.
TEST_F(TestRecovery, ResumingKeepsTheTestItReplaces) {
    const QByteArray before = crashedTest();
    QTemporaryDir other;
    const QString resume = QDir(other.path()).filePath(QStringLiteral("resume.txt"));
    {
        ProgramRun student(other.path(), {}, 41);
        student.session.start(Mode::Test, QString());
        student.enter(QStringLiteral("SELECT 9"));
        ASSERT_TRUE(textfile::writeWhole(resume, student.session.answerFileText()));
    }
    ProgramRun run(dir.path(), {PromptAnswer::Yes});
    ASSERT_TRUE(run.session.start(Mode::Test, QString()).continued);
    run.session.setTeacherLoggedIn(true);
    run.prompts = ScriptedPrompts({PromptAnswer::Yes, PromptAnswer::Yes});
    ASSERT_TRUE(run.session.resumeTest(resume));
    ASSERT_EQ(run.prompts.shown.size(), 2u);
    EXPECT_EQ(run.prompts.shown[1].title, QStringLiteral("Resume Test"));
    ASSERT_EQ(keptFiles().size(), 1);
    EXPECT_EQ(bytesOf(dir.filePath(keptFiles()[0])), before);
    EXPECT_EQ(run.saved(0), QStringLiteral("SELECT 9"));
    EXPECT_FALSE(run.session.state().teacherLoggedIn);
    EXPECT_FALSE(run.session.leaveExamination()) << "a resumed test is no examination";
}

// Over a log that holds nothing to keep (a test with nothing answered) the examination asks
// nothing, and once it is done a new test starts rather than the examined one going on.
TEST_F(TestRecovery, AfterAnExaminationWithNoTestKeptANewTestStarts) {
    QTemporaryDir other;
    const QString saved = QDir(other.path()).filePath(QStringLiteral("Lund_Eva.txt"));
    ProgramRun student(other.path(), {}, 41);
    student.session.start(Mode::Test, QString());
    student.enter(QStringLiteral("SELECT 9"));
    ASSERT_TRUE(textfile::writeWhole(saved, student.session.answerFileText()));

    ProgramRun run(dir.path(), {});
    ASSERT_TRUE(run.session.start(Mode::Test, QString()).started);
    run.session.setTeacherLoggedIn(true);
    run.prompts = ScriptedPrompts({PromptAnswer::Yes});
    ASSERT_TRUE(run.session.examineAnswerFile(saved));
    EXPECT_EQ(run.prompts.shown.size(), 1u);
    EXPECT_TRUE(keptFiles().isEmpty());
    const std::optional<StartOutcome> back = run.session.leaveExamination();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->started);
    EXPECT_FALSE(back->continued);
    EXPECT_EQ(run.session.state().programMode, Mode::Test);
    EXPECT_NE(run.session.state().testCode, student.session.state().testCode);
    EXPECT_EQ(run.session.answeredCount(), 0);
    const auto lines = answerlog::readLogLines(logPath(), nullptr);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 17);
}

// A test that draws two of the school's three questions counts them in "Question n of N" and in
// its code, is continued after a crash with all of them, is handed in, and its file is marked
// with the school's questions to their points, by "Examine answers" as by the grader; with
// another school's questions it is not marked, and says why.
TEST_F(TestRecovery, ATestWithTheSchoolsQuestionsIsContinuedHandedInAndMarked) {
    using namespace bsql::testing;
    const QStringList school = schoolRecords();
    const int positions = answerlog::kTestQuestions + 2;
    {
        ProgramRun run(dir.path(), {});
        run.session.stateForTests().schoolQuestions = school;
        run.session.stateForTests().schoolQuestionsInTest = 2;
        ASSERT_TRUE(run.session.start(Mode::Test, QString()).started);
        EXPECT_EQ(run.session.state().testCode.size(), answerlog::kTestCodeLength + 2);
        EXPECT_EQ(run.session.questionCounterText(), QStringLiteral("Question 1 of 16"));
        // Every question but the last answered right; then the program ends.
        for (int p = 0; p < positions - 1; ++p) {
            ASSERT_EQ(run.session.state().questionPosition, p);
            run.enter(modelAnswerOf(run.slotAt(p), run.session.state().displayNames));
        }
        EXPECT_EQ(run.session.questionCounterText(), QStringLiteral("Question 16 of 16"));
    }
    ProgramRun run(dir.path(), {PromptAnswer::Yes}, 99);
    run.session.stateForTests().schoolQuestions = school;
    run.session.stateForTests().schoolQuestionsInTest = 2;
    ASSERT_TRUE(run.session.start(Mode::Test, QString()).continued);
    ASSERT_EQ(run.prompts.shown.size(), 1u);
    EXPECT_TRUE(run.prompts.shown[0].text.contains(QStringLiteral("15 of 16 questions answered")))
        << run.prompts.shown[0].text.toStdString();
    EXPECT_EQ(run.session.state().questions.questionCount, positions);
    // Two different school questions among the 16, each with the answer given to it.
    std::vector<int> asked;
    for (int p = 0; p < positions; ++p)
        if (isSchoolSlot(run.slotAt(p))) asked.push_back(p);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(run.slotAt(asked[0]), run.slotAt(asked[1]));
    EXPECT_EQ(run.saved(asked[0]),
              asked[0] == positions - 1
                  ? QString()
                  : modelAnswerOf(run.slotAt(asked[0]), run.session.state().displayNames));
    EXPECT_EQ(run.session.questionCounterText(), QStringLiteral("Question 16 of 16"));
    const EnterOutcome last =
        run.enter(modelAnswerOf(run.slotAt(positions - 1), run.session.state().displayNames));
    EXPECT_TRUE(last.lastQuestionPassed);
    EXPECT_EQ(run.session.answeredCount(), positions);

    QTemporaryDir handedIn;
    const QString saved = QDir(handedIn.path()).filePath(QStringLiteral("Berg_Anna.txt"));
    run.prompts = ScriptedPrompts({PromptAnswer::Ok});
    QString why;
    ASSERT_EQ(run.session.handIn(saved, &why), HandIn::Saved) << why.toStdString();

    // What the whole test is worth, the school's questions included.
    int possible = 0;
    for (int p = 0; p < positions; ++p)
        possible += questionPoints(
            recordFields(run.session.state().questions.questionBank[run.slotAt(p)]).value(1));
    EXPECT_GT(possible, 29);
    const std::optional<marking::Grade> grade = gradeWith(saved, school);
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->positions.size(), std::size_t(positions));
    EXPECT_EQ(grade->scored, possible);
    EXPECT_EQ(grade->possible, possible);
    for (const int p : asked) {
        const int slot = run.slotAt(p);
        EXPECT_EQ(grade->positions[std::size_t(p)].question,
                  schoolQuestions()[std::size_t(slot - kFirstSchoolSlot)].text);
        EXPECT_EQ(grade->positions[std::size_t(p)].scored,
                  questionPoints(recordFields(school[slot - kFirstSchoolSlot]).value(1)));
    }

    // "Examine answers" in the program marks it the same, with the session's school questions.
    const std::optional<SessionState> examined = examineAsTeacher(saved, school);
    ASSERT_TRUE(examined);
    EXPECT_EQ(examined->questions.questionCount, positions);
    EXPECT_EQ(examined->questions.questionBank[58], school[2]);
    EXPECT_TRUE(examined->testFinished);
    EXPECT_EQ(examined->pointsScored, possible);
    EXPECT_EQ(examined->pointsPossible, possible);

    // With another school's questions the file is not marked, and the teacher is told why.
    QTemporaryDir otherFolder;
    ProgramRun other(otherFolder.path(), {PromptAnswer::Ok});
    other.session.stateForTests().schoolQuestions = otherSchoolRecords();
    ASSERT_TRUE(other.session.start(Mode::Test, QString()).started);
    other.session.setTeacherLoggedIn(true);
    EXPECT_FALSE(other.session.examineAnswerFile(saved));
    ASSERT_EQ(other.prompts.shown.size(), 1u);
    EXPECT_TRUE(other.prompts.shown[0].text.contains(QStringLiteral("is not marked")))
        << other.prompts.shown[0].text.toStdString();
    const auto master = marking::readMasterImage(masterPath(), &why);
    ASSERT_TRUE(master) << why.toStdString();
    auto otherGrader = marking::AnswerFileGrader::create(*master, 0, &why, otherSchoolRecords());
    ASSERT_TRUE(otherGrader) << why.toStdString();
    EXPECT_FALSE(otherGrader->gradeFile(saved, &why));
    EXPECT_EQ(why, answerlog::kQuestionsNotTheCodes);
}

// A school's questions written in a word processor (curly quotes, dashes): the question file is
// read as the program reads it, each text in its plain form, so a test that draws them is
// written, handed in and marked by the grader (as grade marks, with the same file) and by
// "Examine answers", and its file holds the questions as they were shown.
TEST_F(TestRecovery, ATestWithAWordProcessorsQuestionsIsWrittenHandedInAndMarked) {
    using namespace bsql::testing;
    const std::vector<SchoolQuestion> typed = {
        {1, QString::fromUtf16(
                u"The school\u2019s \u201cfirst\u201d question \u2013 all of it\u2026")},
        {17, QString::fromUtf16(u"London\u2019s rows \u2014 every one")},
        {33, QString::fromUtf16(u"\u2018Both\u2019 tables joined")},
    };
    QStringList lines;
    for (const SchoolQuestion& question : typed) lines << schoolRecord(question);
    const QString questionFile = dir.filePath(QStringLiteral("questions.txt"));
    ASSERT_TRUE(textfile::writeWhole(questionFile, (lines.join(u'\n') + u'\n').toUtf8()));
    QString why;
    const auto file = readQuestionFile(questionFile, &why);
    ASSERT_TRUE(file) << why.toStdString();
    ASSERT_TRUE(file->faults.empty()) << file->faults.front().reason.toStdString();
    const QStringList school = file->records;
    EXPECT_EQ(recordFields(school[0]).value(2),
              QStringLiteral("The school's \"first\" question - all of it..."));

    const int positions = answerlog::kTestQuestions + 3;
    QTemporaryDir handedIn;
    const QString saved = QDir(handedIn.path()).filePath(QStringLiteral("Berg_Anna.txt"));
    {
        ProgramRun run(dir.path(), {PromptAnswer::Ok});
        run.session.stateForTests().schoolQuestions = school;
        run.session.stateForTests().schoolQuestionsInTest = 3;
        ASSERT_TRUE(run.session.start(Mode::Test, QString()).started);
        // Each school question as the run draws it: the render's own answer, from its bank twin.
        for (int p = 0; p < positions; ++p) {
            const int slot = run.slotAt(p);
            const int like =
                isSchoolSlot(slot) ? typed[std::size_t(slot - kFirstSchoolSlot)].like : slot;
            run.enter(renderModelAnswer(like, run.session.state().displayNames));
        }
        ASSERT_EQ(run.session.handIn(saved, &why), HandIn::Saved) << why.toStdString();
    }
    const QByteArray bytes = bytesOf(saved);
    EXPECT_TRUE(bytes.contains("The school's \"first\" question - all of it..."));
    EXPECT_FALSE(bytes.contains("school?s"));

    const std::optional<marking::Grade> grade = gradeWith(saved, school);
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->positions.size(), std::size_t(positions));
    EXPECT_EQ(grade->scored, grade->possible);

    const std::optional<SessionState> examined = examineAsTeacher(saved, school);
    ASSERT_TRUE(examined);
    EXPECT_TRUE(examined->testFinished);
    EXPECT_EQ(examined->pointsScored, grade->scored);
    EXPECT_EQ(examined->pointsPossible, grade->possible);
}

// When the old log cannot be kept, no new test replaces it.
TEST_F(TestRecovery, AnOldLogThatCannotBeKeptIsNotReplaced) {
    const QByteArray before = crashedTest();
    // A folder in the way of every name the kept log could get, so the move fails.
    const QDateTime written = QFileInfo(logPath()).lastModified();
    for (int attempt = 1; attempt <= 100; ++attempt)
        ASSERT_TRUE(dir.mkdir(AnswerLogFile::keptName(logPath(), written, attempt)));
    ProgramRun run(dir.path(), {PromptAnswer::No, PromptAnswer::Ok});
    const StartOutcome started = run.session.start(Mode::Test, QString());
    EXPECT_FALSE(started.started);
    ASSERT_EQ(run.prompts.shown.size(), 2u);
    EXPECT_TRUE(run.prompts.shown[1].text.contains(QStringLiteral("could not be kept")))
        << run.prompts.shown[1].text.toStdString();
    EXPECT_EQ(bytesOf(logPath()), before);
    EXPECT_FALSE(QFileInfo::exists(run.log.lockPath())) << "no test runs, so nothing is held";
}

// Handing in asks before it replaces a file that is there (No by default), and says where the
// answers went.
TEST_F(TestRecovery, HandingInAsksBeforeReplacingAndSaysWhere) {
    const QString saved = dir.filePath(QStringLiteral("Lund_Eva.txt"));
    ASSERT_TRUE(textfile::writeWhole(saved, QStringLiteral("a classmate's answers\r\n")));
    ProgramRun run(dir.path(), {});
    run.session.start(Mode::Test, QString());
    run.enter(QStringLiteral("SELECT 1"));

    run.prompts = ScriptedPrompts({PromptAnswer::No});
    QString why;
    EXPECT_EQ(run.session.handIn(saved, &why), HandIn::NotReplaced);
    ASSERT_EQ(run.prompts.shown.size(), 1u);
    EXPECT_EQ(run.prompts.shown[0].defaultAnswer, PromptAnswer::No);
    EXPECT_EQ(bytesOf(saved), QByteArray("a classmate's answers\r\n"));
    EXPECT_FALSE(run.log.handedIn());

    run.prompts = ScriptedPrompts({PromptAnswer::Yes, PromptAnswer::Ok});
    EXPECT_EQ(run.session.handIn(saved, &why), HandIn::Saved);
    EXPECT_EQ(textfile::decode(bytesOf(saved)), run.session.answerFileText());
    ASSERT_EQ(run.prompts.shown.size(), 2u);
    EXPECT_TRUE(run.prompts.shown[1].text.contains(QDir::toNativeSeparators(saved)))
        << run.prompts.shown[1].text.toStdString();
    EXPECT_TRUE(run.log.handedIn());

    run.prompts = ScriptedPrompts();
    const QString missing = dir.filePath(QStringLiteral("no such folder/Lund_Eva.txt"));
    EXPECT_EQ(run.session.handIn(missing, &why), HandIn::Failed);
    EXPECT_FALSE(why.isEmpty());
}

// A second copy of the program, started while a test runs, is told so and starts nothing; once
// the first has crashed, its test can be continued. The first copy is a child process that
// holds a test until it is killed.
TEST_F(TestRecovery, ChildHoldsATest) {
    const QString folder = qEnvironmentVariable("BRENVALS_HOLD_TEST_IN");
    if (folder.isEmpty()) GTEST_SKIP() << "runs as the child of TwoCopiesNeverShareATest";
    UnattendedPrompts prompts;
    SeededRandom random(8);
    AnswerLogFile log(QDir(folder).filePath(QStringLiteral("answers.txt")));
    ExerciseSession session(random, log, prompts);
    ASSERT_TRUE(session.start(Mode::Test, QString()).started);
    const QString answer = QStringLiteral("SELECT 1");
    session.enter(answer, int(answer.size()), int(answer.size()));
    std::cout << "holding" << std::endl;
    for (;;) pause();
}

TEST_F(TestRecovery, TwoCopiesNeverShareATest) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRENVALS_HOLD_TEST_IN"), dir.path());
    child.setProcessEnvironment(environment);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                {QStringLiteral("--gtest_filter=TestRecovery.ChildHoldsATest")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    while (!said.contains("holding") && child.waitForReadyRead(20000)) said += child.readAll();
    ASSERT_TRUE(said.contains("holding")) << said.toStdString();
    const QByteArray held = bytesOf(logPath());

    {
        ProgramRun second(dir.path(), {PromptAnswer::Ok});
        const StartOutcome started = second.session.start(Mode::Test, QString());
        EXPECT_FALSE(started.started);
        ASSERT_EQ(second.prompts.shown.size(), 1u);
        EXPECT_TRUE(second.prompts.shown[0].text.contains(QStringLiteral("another copy")))
            << second.prompts.shown[0].text.toStdString();
        EXPECT_EQ(second.session.state().programMode, Mode::OwnStatements);
        EXPECT_EQ(bytesOf(logPath()), held);
        // The other modes need no log of their own.
        EXPECT_TRUE(second.session.start(Mode::TestYourself, QString()).started);
    }

    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    ProgramRun after(dir.path(), {PromptAnswer::Yes});
    const StartOutcome started = after.session.start(Mode::Test, QString());
    EXPECT_TRUE(started.started);
    EXPECT_TRUE(started.continued);
    EXPECT_EQ(after.saved(0), QStringLiteral("SELECT 1"));
    EXPECT_EQ(bytesOf(logPath()), held);
}

// Within one program the test's hold ends when another mode starts.
TEST_F(TestRecovery, TheHoldEndsWithTheTest) {
    ProgramRun first(dir.path(), {});
    ASSERT_TRUE(first.session.start(Mode::Test, QString()).started);
    EXPECT_TRUE(QFileInfo::exists(first.log.lockPath()));
    first.session.start(Mode::OwnStatements, QString());
    EXPECT_FALSE(QFileInfo::exists(first.log.lockPath()));
    ProgramRun second(dir.path(), {});
    EXPECT_TRUE(second.session.start(Mode::Test, QString()).started);
}

}  // namespace
}  // namespace bsql
