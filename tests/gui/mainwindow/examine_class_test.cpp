#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <iostream>

#include "common/text_file.h"
#include "dialogs/login_dialog.h"
#include "made_answer_files.h"
#include "mainwindow/classview_loader.h"
#include "mainwindow/main_window.h"
#include "program_fixture.h"
#include "results/answer_log_window.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

using ui::settle;
using ui::visible;

// The module is found where the program looks for it: beside the program in a build, in
// ../lib/brenvals-sql when installed.
TEST(ClassViewLoader, LooksBesideTheProgramThenInItsLibraryFolder) {
    const QStringList paths = classViewModulePaths(QStringLiteral("/opt/x/bin"));
    ASSERT_GE(paths.size(), 2);
    EXPECT_EQ(paths.first(), QStringLiteral("/opt/x/bin/brenvals-class-view.so"));
    EXPECT_TRUE(paths.contains(QStringLiteral("/opt/x/lib/brenvals-sql/brenvals-class-view.so")));
    QString why;
    ClassView* view = loadClassView(&why);
    ASSERT_TRUE(view) << why.toStdString();
    EXPECT_EQ(loadClassView(&why), view) << "loaded once";
}

// A module that is missing, is no library, or lacks the entry point gives no class window and
// says why in QLibrary's words; nothing crashes.
TEST(ClassViewLoader, AModuleThatDoesNotLoadSaysWhy) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("brenvals-class-view.so"));
    const QString notALibrary = dir.filePath(QStringLiteral("not-a-library.so"));
    ASSERT_TRUE(textfile::writeWhole(notALibrary, QStringLiteral("not a library\n")));
    // A library of its own, without the entry point: the test support's Qt.
    const QString withoutEntry =
        QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Test.so.6");
    struct Case {
        const char* what;
        QStringList paths;
        const char* said;
    };
    const Case cases[] = {
        {"missing", {missing}, "brenvals-class-view.so"},
        {"no library", {notALibrary}, "not-a-library.so"},
        {"no entry point", {withoutEntry}, "brenvalsClassView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_EQ(loadClassViewFrom(c.paths, &why), nullptr);
        EXPECT_TRUE(why.contains(QLatin1String(c.said))) << why.toStdString();
    }
}

// A module that someone other than the administrator or the teacher may have written or planted
// (a build run in place in a folder others may write) is never loaded into the teacher's program:
// the file is not even opened as a library, and the teacher is told why.
TEST(ClassViewLoader, AModuleOthersMayHaveWrittenIsNotLoaded) {
    const QString module =
        QCoreApplication::applicationDirPath() + QStringLiteral("/brenvals-class-view.so");
    struct Case {
        const char* name;
        bool needsRoot;
        mode_t fileMode, folderMode;
        bool otherOwner;
    };
    const Case cases[] = {
        {"a module its group may change", false, 0775, 0755, false},
        {"a module anyone may change", false, 0757, 0755, false},
        {"beside the program in a folder anyone may change", false, 0755, 0777, false},
        {"a module of another user", true, 0755, 0755, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "skipped (needs root): " << c.name << "\n";
            continue;
        }
        QTemporaryDir folder;
        const QString planted = folder.filePath(QStringLiteral("brenvals-class-view.so"));
        ASSERT_TRUE(QFile::copy(module, planted));
        const QByteArray file = QFile::encodeName(planted);
        ASSERT_EQ(::chmod(file.constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), c.folderMode), 0);
        if (c.otherOwner) {
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_EQ(::chown(file.constData(), nobody ? nobody->pw_uid : 65534, gid_t(-1)), 0);
        }
        QString why;
        EXPECT_EQ(loadClassViewFrom({planted}, &why), nullptr);
        EXPECT_TRUE(why.contains(QStringLiteral("is not loaded"))) << why.toStdString();
        EXPECT_EQ(::dlopen(file.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr)
            << "the planted module is in the process";
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    }
}

class ExamineClassTest : public testing::ProgramFixture {
protected:
    ExamineClassTest() : ProgramFixture(515151) {}

    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(answers.isValid());
        program->settings.test.answersDirectory = answers.path();
        for (const auto& fixture : testing::answerFixtures())
            testing::copyAnswerFixture(fixture.name,
                                       QDir(answers.path()).filePath(fixture.name + ".txt"));
        ASSERT_TRUE(textfile::writeWhole(QDir(answers.path()).filePath("Damaged_File.txt"),
                                         QStringLiteral("not an answer file\r\n")));
        program->mainWindow()->startProgram(Mode::Test, {});
        main = program->mainWindow();
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) || w->objectName() == QLatin1String("classWindow"))
                w->close();
        settle();
        ProgramFixture::TearDown();
    }

    void logIn() {
        settle();
        auto* login = visible<LoginDialog>();
        ASSERT_TRUE(login);
        ui::userNameEdit(login)->setText(QStringLiteral("rek"));
        ui::passwordEdit(login)->setText(QStringLiteral("lintmoss"));
        ui::okButton(login)->click();
        settle();
    }

    QTemporaryDir answers;
    MainWindow* main = nullptr;
};

// The command stands after "Examine answers" in the Test menu; without a teacher it asks for
// the login first, and Cancel there opens nothing and logs nobody in.
TEST_F(ExamineClassTest, AsksForTheTeachersLoginFirst) {
    QAction* item = ui::examineClassAction(main);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("Examine &class..."));
    const QList<QAction*> siblings = ui::testMenu(main)->actions();
    EXPECT_EQ(siblings.indexOf(item), siblings.indexOf(ui::examineAnswersAction(main)) + 1);
    ASSERT_FALSE(program->session.state().teacherLoggedIn);
    item->trigger();
    settle();
    auto* login = visible<LoginDialog>();
    ASSERT_TRUE(login);
    ui::cancelButton(login)->click();
    settle();
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
    EXPECT_FALSE(visible<QFileDialog>());
    EXPECT_FALSE(visible<QWidget>(QStringLiteral("classWindow")));
}

// The whole way: login, the answers folder offered, the folder marked behind a progress dialog,
// the class window with a row per readable file, and Enter on a row shows that student's log
// in the answer log window.
TEST_F(ExamineClassTest, MarksTheFolderAndOpensAStudentsLog) {
    // The program's own connections, which the module's marking must leave as they are.
    const QStringList connections = QSqlDatabase::connectionNames();
    ASSERT_FALSE(connections.isEmpty());
    ui::examineClassAction(main)->trigger();
    logIn();
    EXPECT_TRUE(program->session.state().teacherLoggedIn);
    auto* folders = visible<QFileDialog>();
    ASSERT_TRUE(folders);
    EXPECT_EQ(QDir(folders->directory()).absolutePath(), QDir(answers.path()).absolutePath());
    // Accepted as it opens: the folder shown.
    static_cast<QDialog*>(folders)->accept();
    settle();
    QWidget* window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (window = visible<QWidget>(QStringLiteral("classWindow"))) != nullptr; },
        60000));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Class results"));
    auto* table = window->findChild<QTableView*>(QStringLiteral("classTable"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->model()->rowCount(), 4)
        << window->findChild<QLabel*>(QStringLiteral("classSummary"))->text().toStdString()
        << window->findChild<QTreeWidget*>(QStringLiteral("unreadableView"))
               ->topLevelItem(0)
               ->text(1)
               .toStdString();
    EXPECT_FALSE(visible<QProgressDialog>());
    for (const QString& name : connections)
        EXPECT_TRUE(QSqlDatabase::database(name, false).isOpen()) << name.toStdString();

    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 0));  // by name: Berg_Anna first
    QTest::keyClick(table, Qt::Key_Return);
    settle();
    AnswerLogWindow* log = main->loadedAnswerLogWindow();
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(log->windowTitle().contains(QStringLiteral("Berg_Anna")));
    auto* view = log->findChild<QPlainTextEdit*>(QStringLiteral("logView"));
    ASSERT_TRUE(view);
    const QString expected = textfile::decode(testing::fixtureLog(QStringLiteral("Berg_Anna")));
    // The sum line closes the log.
    const QString sum = expected.split(textfile::kCrLf, Qt::SkipEmptyParts).last();
    EXPECT_TRUE(view->toPlainText().contains(sum)) << sum.toStdString();

    // The teacher stays logged in while the class window is open (a student's log closed
    // included) and is logged out when it closes.
    log->close();
    settle();
    EXPECT_TRUE(program->session.state().teacherLoggedIn);
    window->close();
    settle();
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
}

// A folder without answer files is said so, and the teacher who logged in for the command is
// logged out again.
TEST_F(ExamineClassTest, AnEmptyFolderIsToldAndChangesNothing) {
    QTemporaryDir empty;
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    ui::examineClassAction(main)->trigger();
    logIn();
    auto* folders = visible<QFileDialog>();
    ASSERT_TRUE(folders);
    folders->setDirectory(empty.path());
    static_cast<QDialog*>(folders)->accept();
    settle();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("no answer files")));
    EXPECT_FALSE(visible<QWidget>(QStringLiteral("classWindow")));
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
}

}  // namespace
}  // namespace bsql
