#include "questionfile/school_questions_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "authoring/question_record.h"
#include "common/text_file.h"
#include "dialogs/login_dialog.h"
#include "mainwindow/main_window.h"
#include "marking/answer_file_grader.h"
#include "program_fixture.h"
#include "questions/question_bank.h"
#include "questions/question_file.h"
#include "test_support.h"
#include "window_parts.h"

namespace bsql {
namespace {

using testing::ScriptedPrompts;

using ui::settle;
using ui::visible;

// The file's text as saving writes it (UTF-8); empty when it cannot be read.
QString fileText(const QString& path) {
    return QString::fromUtf8(textfile::readUpTo(path, 1 << 20, nullptr).value_or(QByteArray()));
}

const QByteArray& master() {
    static const QByteArray kMaster = [] {
        QString why;
        const auto image = marking::readMasterImage(testing::masterPath(), &why);
        EXPECT_TRUE(image) << why.toStdString();
        return image.value_or(QByteArray());
    }();
    return kMaster;
}

const QString kCompanyNames = QStringLiteral("Fetch the names of all companies!");
const QString kCompanyNamesKey = QStringLiteral("SELECT Name FROM tblCompany;");
// The record the core makes of the question (category 0, 1 point), which the window shows.
const QString kCompanyNamesRecord =
    makeQuestionRecord(0, 1, kCompanyNames, kCompanyNamesKey, master()).record;

class SchoolQuestionsWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (window) {
            // Nothing is asked as the test's window goes.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            delete window;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w)) w->close();
        settle();
    }

    SchoolQuestionsWindow* open(const QString& settingPath) {
        window = new SchoolQuestionsWindow({prompts, master(), settingPath});
        window->show();
        settle();
        return window;
    }

    template <class T>
    T* part(const char* name) {
        return ui::part<T>(window, QLatin1String(name));
    }
    QTreeWidget* list() { return part<QTreeWidget>("questionList"); }
    QPlainTextEdit* recordView() { return part<QPlainTextEdit>("recordView"); }
    QLabel* recordStatus() { return part<QLabel>("recordStatus"); }
    QPushButton* button(const char* name) { return part<QPushButton>(name); }

    // Fills the editor and waits for the check after the typing pause.
    void fill(const QString& text, int category, int points, const QString& key) {
        part<QLineEdit>("questionTextEdit")->setText(text);
        part<QComboBox>("categoryBox")->setCurrentIndex(category);
        part<QSpinBox>("pointsBox")->setValue(points);
        part<QPlainTextEdit>("answerStatementEdit")->setPlainText(key);
        waitForCheck();
    }
    void waitForCheck() {
        auto* timer = part<QTimer>("checkTimer");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->isActive(); }, 5000));
    }
    void select(int row) {
        list()->setCurrentItem(list()->topLevelItem(row));
        waitForCheck();
    }
    // The record the core makes of a question, as the window must show it.
    static QString recordOf(const QString& text, int category, int points, const QString& key) {
        const RecordFromKey made = makeQuestionRecord(category, points, text, key, master());
        EXPECT_FALSE(made.record.isEmpty()) << made.refusal.toStdString();
        return made.record;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    SchoolQuestionsWindow* window = nullptr;
};

// The statement typed key by key is checked once the typing pauses: the record shows, and Add
// may put it in the list. A window without a file named starts empty.
TEST_F(SchoolQuestionsWindowTest, TypingAKeyShowsItsRecord) {
    open({});
    EXPECT_TRUE(window->path().isEmpty());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(button("addButton")->isEnabled());
    EXPECT_FALSE(button("changeButton")->isEnabled());
    EXPECT_FALSE(button("removeButton")->isEnabled());
    EXPECT_FALSE(part<QListWidget>("faultList")->isVisible());

    QTest::keyClicks(part<QLineEdit>("questionTextEdit"), kCompanyNames);
    QTest::keyClicks(part<QPlainTextEdit>("answerStatementEdit"), kCompanyNamesKey);
    // Nothing counts as made while the teacher is typing.
    EXPECT_FALSE(button("addButton")->isEnabled());
    EXPECT_TRUE(recordView()->toPlainText().isEmpty());
    waitForCheck();
    const QStringList fields = recordFields(recordView()->toPlainText());
    ASSERT_EQ(fields.size(), 9) << recordStatus()->text().toStdString();
    EXPECT_EQ(fields.mid(0, 4), (QStringList{QStringLiteral("0"), QStringLiteral("1"),
                                             kCompanyNames, QStringLiteral("SELECT")}));
    EXPECT_TRUE(fields[4].contains(QStringLiteral("§tblCompany.Name")));
    EXPECT_EQ(fields.mid(5), (QStringList{QStringLiteral("FROM"), QStringLiteral("tblCompany"),
                                          QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_EQ(recordView()->toPlainText(), kCompanyNamesRecord);
    EXPECT_TRUE(button("addButton")->isEnabled());
    EXPECT_TRUE(prompts.shown.empty());
}

// A key no record can hold, or one that does not run, says why in the window; nothing can be
// added or changed with it.
TEST_F(SchoolQuestionsWindowTest, ARefusedKeyShowsWhyAndCannotBeAdded) {
    open({});
    struct Case {
        const char* what;
        const char* key;
    };
    const Case cases[] = {
        {"grouped", "SELECT Name, COUNT(CId) FROM tblCompany GROUP BY Name;"},
        {"a column that is not there", "SELECT Nome FROM tblCompany;"},
        {"mixed AND and OR",
         "SELECT Name FROM tblTaxArea WHERE Tax > 20 AND Name = 'London' OR TId = 1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = QString::fromLatin1(c.key);
        const RecordFromKey made = makeQuestionRecord(2, 2, kCompanyNames, key, master());
        ASSERT_TRUE(made.record.isEmpty());
        ASSERT_FALSE(made.refusal.isEmpty());
        fill(kCompanyNames, 2, 2, key);
        EXPECT_TRUE(recordStatus()->text().contains(made.refusal))
            << recordStatus()->text().toStdString();
        EXPECT_TRUE(recordView()->toPlainText().isEmpty());
        EXPECT_FALSE(button("addButton")->isEnabled());
    }
}

// Add, Change and Remove work on the list, and Save writes it to the file the machine's settings
// name, one record a line in slot order; the teacher is told the program uses it from its next
// start.
TEST_F(SchoolQuestionsWindowTest, AddChangeRemoveAndSaveGiveTheFile) {
    const QString path = dir.filePath(QStringLiteral("questions.txt"));
    open(path);
    EXPECT_EQ(window->path(), path);

    const QString annaText = QStringLiteral("Fetch the last names of persons called Anna!");
    const QString annaKey = QStringLiteral("SELECT LName FROM tblPerson WHERE FName = 'Anna';");
    fill(kCompanyNames, 0, 1, kCompanyNamesKey);
    ASSERT_TRUE(button("addButton")->isEnabled()) << recordStatus()->text().toStdString();
    button("addButton")->click();
    fill(annaText, 2, 2, annaKey);
    ASSERT_TRUE(button("addButton")->isEnabled()) << recordStatus()->text().toStdString();
    button("addButton")->click();
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(list()->topLevelItem(0)->text(0), QStringLiteral("56"));
    EXPECT_EQ(list()->topLevelItem(1)->text(0), QStringLiteral("57"));
    EXPECT_EQ(list()->topLevelItem(1)->text(3), annaText);
    EXPECT_TRUE(window->modified());

    // The first, chosen: its fields in the editor, its statement written in the database's
    // own names; the same record again cannot be added twice nor "changed" into itself.
    select(0);
    EXPECT_EQ(part<QLineEdit>("questionTextEdit")->text(), kCompanyNames);
    EXPECT_EQ(recordView()->toPlainText(), kCompanyNamesRecord);
    EXPECT_FALSE(button("addButton")->isEnabled());
    EXPECT_FALSE(button("changeButton")->isEnabled());
    EXPECT_TRUE(button("removeButton")->isEnabled());
    part<QSpinBox>("pointsBox")->setValue(3);
    waitForCheck();
    EXPECT_TRUE(button("changeButton")->isEnabled());
    button("changeButton")->click();
    EXPECT_EQ(list()->topLevelItem(0)->text(2), QStringLiteral("3"));

    select(1);
    button("removeButton")->click();
    ASSERT_EQ(list()->topLevelItemCount(), 1);

    EXPECT_FALSE(QFileInfo::exists(path));
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    button("saveButton")->click();
    settle();
    EXPECT_EQ(
        fileText(path),
        QString(kCompanyNamesRecord).replace(QStringLiteral("0::1::"), QStringLiteral("0::3::")) +
            QLatin1Char('\n'));
    EXPECT_FALSE(window->modified());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("from its next start")))
        << prompts.shown[0].text.toStdString();

    // Saved: the window closes without asking.
    window->close();
    settle();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(prompts.shown.size(), 1u);
}

// A file the teacher may not write is not written: the teacher is told why and offered another
// file, which is then written.
TEST_F(SchoolQuestionsWindowTest, AFileThatCannotBeWrittenOffersAnother) {
    // Its folder is a file: no one, not even the administrator, can write there.
    const QString notAFolder = dir.filePath(QStringLiteral("not-a-folder"));
    ASSERT_TRUE(textfile::writeWhole(notAFolder, QStringLiteral("x\n")));
    const QString path = notAFolder + QStringLiteral("/questions.txt");
    open(path);
    fill(kCompanyNames, 0, 1, kCompanyNamesKey);
    button("addButton")->click();

    prompts = ScriptedPrompts({PromptAnswer::Yes, PromptAnswer::Ok});
    button("saveButton")->click();
    settle();
    ASSERT_GE(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("cannot be saved")))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);
    auto* files = visible<QFileDialog>(QStringLiteral("questionFileDialog"));
    ASSERT_TRUE(files);
    EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    // Typed into the dialog's name box, as the teacher would.
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(elsewhere);
    static_cast<QDialog*>(files)->accept();
    settle();
    EXPECT_EQ(window->path(), elsewhere);
    EXPECT_EQ(fileText(elsewhere), questionFileText({kCompanyNamesRecord}));
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_TRUE(prompts.shown[1].text.contains(QStringLiteral("schoolQuestionsFile")))
        << prompts.shown[1].text.toStdString();
    // The command that names it there, ready to type.
    EXPECT_TRUE(prompts.shown[1].text.contains(
        QStringLiteral("sudo brenvals-sql-cli school-questions ") + elsewhere))
        << prompts.shown[1].text.toStdString();
}

// A question whose category does not hold its kind of statement is said, beside the category
// while it is typed and in the list for one read from the file; it can still be added.
TEST_F(SchoolQuestionsWindowTest, ACategoryThatDoesNotFitTheStatementIsSaid) {
    const QString insert =
        QStringLiteral("INSERT INTO tblTaxArea (Name, Tax) VALUES ('Herm', 20);");
    const QString update = QStringLiteral("UPDATE tblTaxArea SET Tax = 21 WHERE Name = 'London';");
    struct Case {
        const char* name;
        int category;
        QString key;
        QStringList said;  // empty: nothing is said
    };
    const std::vector<Case> cases = {
        {"an INSERT under 7. UPDATE",
         6,
         insert,
         {"The statement is an INSERT, which the category \"7. UPDATE\" does not hold",
          "choose \"6. INSERT / DELETE\""}},
        {"an INSERT under 6. INSERT / DELETE", 5, insert, {}},
        {"an UPDATE under 1. SELECT",
         0,
         update,
         {"an UPDATE, which the category \"1. SELECT\"", "choose \"7. UPDATE\""}},
        {"a SELECT under 6. INSERT / DELETE",
         5,
         kCompanyNamesKey,
         {"a SELECT", "choose one of \"1. SELECT\" to \"5. JOINS\""}},
        {"a SELECT under 5. JOINS", 4, kCompanyNamesKey, {}},
    };
    const QString path = dir.filePath(QStringLiteral("questions.txt"));
    open(path);
    QStringList records;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(QStringLiteral("Question %1").arg(records.size()), c.category, 1, c.key);
        auto* warning = part<QLabel>("categoryWarning");
        EXPECT_EQ(warning->isVisible(), !c.said.isEmpty()) << warning->text().toStdString();
        for (const QString& text : c.said)
            EXPECT_TRUE(warning->text().contains(text)) << text.toStdString() << "\n"
                                                        << warning->text().toStdString();
        EXPECT_EQ(part<QComboBox>("categoryBox")->accessibleDescription(),
                  c.said.isEmpty() ? QString() : warning->text().mid(2));
        ASSERT_TRUE(button("addButton")->isEnabled()) << recordStatus()->text().toStdString();
        button("addButton")->click();
        records << window->records().constLast();
    }
    // Read from a file, the list marks the ones that do not fit, with the reason.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    delete window;
    window = nullptr;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(questionFileText(records, {}).toUtf8());
    }
    open(path);
    ASSERT_EQ(list()->topLevelItemCount(), int(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QTreeWidgetItem* item = list()->topLevelItem(int(i));
        EXPECT_EQ(item->text(1).startsWith(QStringLiteral("\u26A0 ")), !cases[i].said.isEmpty())
            << item->text(1).toStdString();
        EXPECT_EQ(item->toolTip(1), SchoolQuestionsWindow::categoryMisfit(records[int(i)]));
        EXPECT_EQ(item->toolTip(1).isEmpty(), cases[i].said.isEmpty());
    }
}

// Every part shows whole at the text's size (100 %, and 150 % as the ctest entry
// gui_school_questions_large_font runs it): the longest category in its box, the list's headings,
// and the questions' texts in view beside them.
TEST_F(SchoolQuestionsWindowTest, ThePartsShowWholeAtTheTextsSize) {
    const QString path = dir.filePath(QStringLiteral("questions.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(questionFileText({kCompanyNamesRecord}, {}).toUtf8());
    }
    open(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto* box = part<QComboBox>("categoryBox");
    box->setCurrentIndex(5);
    ASSERT_EQ(box->currentText(), QStringLiteral("6. INSERT / DELETE"));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    // The style draws the text a little inside the field: a character's room is left for it.
    const int slack = box->fontMetrics().averageCharWidth();
    for (int i = 0; i < box->count(); ++i)
        EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->itemText(i)) + slack)
            << box->itemText(i).toStdString();

    QTreeWidget* questions = list();
    QHeaderView* header = questions->header();
    const int visible = questions->viewport()->width();
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), visible);
    }
    // The question's text starts in view, with room for a good part of it.
    const int question = header->sectionViewportPosition(3);
    EXPECT_GE(visible - question, 30 * questions->fontMetrics().averageCharWidth());
    EXPECT_EQ(questions->horizontalScrollBar()->value(), 0);
}

// The faults of the file as loaded are listed with their lines; its sound records are in the
// list, and saving, which would leave the faulty lines out, asks first.
TEST_F(SchoolQuestionsWindowTest, AFilesFaultsAreListedWithTheirLines) {
    const QString path = dir.filePath(QStringLiteral("questions.txt"));
    const QString text = QStringLiteral("# The school's questions\n") + kCompanyNamesRecord +
                         QStringLiteral("\n\n0::1::Too few fields\n") +
                         QString(kCompanyNamesRecord).replace(0, 1, QStringLiteral("9")) +
                         QLatin1Char('\n');
    ASSERT_TRUE(textfile::writeWhole(path, text.toUtf8()));
    open(path);
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_EQ(list()->topLevelItem(0)->text(3), kCompanyNames);
    auto* faults = part<QListWidget>("faultList");
    EXPECT_TRUE(faults->isVisible());
    QStringList shown;
    for (int i = 0; i < faults->count(); ++i) shown << faults->item(i)->text();
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Line 4: "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Line 5: "))) << shown[1].toStdString();

    prompts = ScriptedPrompts({PromptAnswer::No});
    button("saveButton")->click();
    settle();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown[0].text.contains(QStringLiteral("Lines 4, 5")))
        << prompts.shown[0].text.toStdString();
    EXPECT_EQ(fileText(path), text);
}

// Saving the file again keeps its comment lines, ahead of the questions.
TEST_F(SchoolQuestionsWindowTest, SavingKeepsTheFilesCommentLines) {
    const QString path = dir.filePath(QStringLiteral("questions.txt"));
    const QString text = QStringLiteral("# Class 2b, spring\n") + kCompanyNamesRecord +
                         QStringLiteral("\n# the next one is new\n");
    ASSERT_TRUE(textfile::writeWhole(path, text.toUtf8()));
    open(path);
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    select(0);
    part<QSpinBox>("pointsBox")->setValue(3);
    waitForCheck();
    button("changeButton")->click();
    prompts = ScriptedPrompts({PromptAnswer::Ok});
    button("saveButton")->click();
    settle();
    EXPECT_EQ(fileText(path), QStringLiteral("# Class 2b, spring\n# the next one is new\n") +
                                  QString(kCompanyNamesRecord)
                                      .replace(QStringLiteral("0::1::"), QStringLiteral("0::3::")) +
                                  QLatin1Char('\n'));
}

// Unsaved work is not lost to Esc unasked: No keeps the window, Yes closes it.
TEST_F(SchoolQuestionsWindowTest, EscAsksBeforeLosingUnsavedChanges) {
    open(dir.filePath(QStringLiteral("questions.txt")));
    bool closed = false;
    QObject::connect(window, &SchoolQuestionsWindow::closed, [&] { closed = true; });
    fill(kCompanyNames, 0, 1, kCompanyNamesKey);
    button("addButton")->click();

    prompts = ScriptedPrompts({PromptAnswer::No, PromptAnswer::Yes});
    QTest::keyClick(list(), Qt::Key_Escape);
    settle();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].defaultAnswer, PromptAnswer::No);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(closed);
    QTest::keyClick(list(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(prompts.shown.size(), 2u);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(QFileInfo::exists(window->path()));
}

class SchoolQuestionsCommandTest : public testing::ProgramFixture {
protected:
    SchoolQuestionsCommandTest() : ProgramFixture(424242) {}

    void SetUp() override {
        ProgramFixture::SetUp();
        program->mainWindow()->startProgram(Mode::Test, {});
        main = program->mainWindow();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w)) w->close();
        if (auto* window = visible<SchoolQuestionsWindow>()) window->close();
        settle();
        ProgramFixture::TearDown();
    }

    MainWindow* main = nullptr;
};

// The command stands after "Examine class..." in the Test menu. It asks for the teacher's login
// first, opens the window, and the teacher is logged out as the window closes.
TEST_F(SchoolQuestionsCommandTest, LogsInOpensTheWindowAndLogsOutAsItCloses) {
    auto* item = main->findChild<QAction*>(QStringLiteral("schoolQuestionsAction"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("School &questions..."));
    const QList<QAction*> siblings = ui::testMenu(main)->actions();
    EXPECT_EQ(siblings.indexOf(item), siblings.indexOf(ui::examineClassAction(main)) + 1);

    item->trigger();
    settle();
    auto* login = visible<LoginDialog>();
    ASSERT_TRUE(login);
    ui::cancelButton(login)->click();
    settle();
    EXPECT_FALSE(visible<SchoolQuestionsWindow>());

    item->trigger();
    settle();
    login = visible<LoginDialog>();
    ASSERT_TRUE(login);
    ui::userNameEdit(login)->setText(QStringLiteral("rek"));
    ui::passwordEdit(login)->setText(QStringLiteral("lintmoss"));
    ui::okButton(login)->click();
    settle();
    auto* window = visible<SchoolQuestionsWindow>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("School questions"));
    EXPECT_TRUE(program->session.state().teacherLoggedIn);
    window->close();
    settle();
    EXPECT_FALSE(visible<SchoolQuestionsWindow>());
    EXPECT_FALSE(program->session.state().teacherLoggedIn);
}

}  // namespace
}  // namespace bsql
