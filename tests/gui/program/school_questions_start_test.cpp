/*
 * Tests the program's start-up step that reads the school's question file named in the
 * machine-wide settings. The fixture points system-scope settings at a temporary folder.
 * setMachine then writes the file key and the in-test count there, and questionsFile writes a
 * question file beside it. Each test calls takeSchoolQuestions and checks which prompts were shown
 * and what reached the session state. A missing or unsound file must give one exclamation box and
 * leave the session empty.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "common/settings_keys.h"
#include "common/text_file.h"
#include "program_fixture.h"
#include "questions/question_file.h"

namespace bsql::testing {
namespace {

const QString kLondon = QStringLiteral(
    "2::2::Fetch the tax of London!::SELECT::§tblTaxArea.Tax½::FROM::tblTaxArea::1a½tblTaxArea."
    "Name='London'::-");
const QString kHerm = QStringLiteral(
    "5::2::Register the tax area Herm with the tax 20!::INSERT::tblTaxArea::Name='Herm'½Tax=20::-"
    "::-::-");

// The program at start with the machine's settings in a folder of the test's (the folder
// $XDG_CONFIG_DIRS would name), written as an administrator writes them.
class SchoolQuestionsAtStart : public ProgramFixture {
protected:
    SchoolQuestionsAtStart() : ProgramFixture(7) {}

    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the machine's settings are trusted only when root owns them";
        ProgramFixture::SetUp();
        ASSERT_TRUE(config_.isValid());
        // Sends system-scope native settings to the temporary folder so that openSystemSettings
        // finds what setMachine writes; TearDown restores /etc/xdg for later tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, config_.path());
        // The organization's subfolder must exist before the settings file inside it can be
        // written.
        ASSERT_TRUE(QDir(config_.path()).mkpath(settings::kOrganizationName));
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, "/etc/xdg");
    }

    void setMachine(const QString& file, int inTest) {
        // Opens as INI the very file openSystemSettings names; clear() drops the keys of an
        // earlier loop case.
        QSettings machine(settings::openSystemSettings()->fileName(), QSettings::IniFormat);
        machine.clear();
        // A null path leaves the file key out entirely, while the in-test count is still written.
        if (!file.isNull()) machine.setValue(settings::kSchoolQuestionsFileKey, file);
        machine.setValue(settings::kSchoolQuestionsInTestKey, inTest);
        // Flushing before checking the status lets a failed write stop the test.
        machine.sync();
        ASSERT_EQ(machine.status(), QSettings::NoError);
    }
    QString questionsFile(const QString& text) {
        const QString path = files_.filePath("questions.txt");
        // EXPECT rather than ASSERT, since ASSERT cannot return from a function that yields a
        // value.
        EXPECT_TRUE(textfile::writeWhole(path, text.toUtf8()));
        return path;
    }

    QTemporaryDir config_;
    QTemporaryDir files_;
};

TEST_F(SchoolQuestionsAtStart, NoFileSetSaysNothing) {
    // Even with an in-test count of 2 in the settings, no file leaves the session's count at 0.
    setMachine({}, 2);
    program->takeSchoolQuestions();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(program->session.state().schoolQuestions.isEmpty());
    EXPECT_EQ(program->session.state().schoolQuestionsInTest, 0);
}

// The file the settings name cannot be used: said once, with the fault, and the program goes on
// with the bank alone.
TEST_F(SchoolQuestionsAtStart, AFileThatCannotBeUsedIsSaidOnce) {
    struct Case {
        const char* name;
        QString file;
        QString said;
    };
    const std::vector<Case> cases = {
        {"a missing file", files_.filePath("gone.txt"),
         "gone.txt could not be used (the file does "
         "not exist)"},
        {"an unsound file",
         questionsFile("# ours\n" + kLondon +
                       "\n\n0::0::T::SELECT::§CId::FROM::"
                       "tblCompany::-::-\n"),
         "questions.txt could not be used (line 4: the points must be a whole number from 1 to 9, "
         "not \"0\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the script for each case keeps shown to this case's boxes only.
        prompts = ScriptedPrompts({PromptAnswer::Ok});  // one box; a second would fail
        setMachine(c.file, 2);
        program->takeSchoolQuestions();
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_TRUE(prompts.shown[0].text.contains(c.said)) << prompts.shown[0].text.toStdString();
        EXPECT_TRUE(
            prompts.shown[0].text.endsWith("The program goes on with its own 56 questions."));
        EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Exclamation);
        EXPECT_TRUE(program->session.state().schoolQuestions.isEmpty());
        EXPECT_EQ(program->session.state().schoolQuestionsInTest, 0);
    }
}

TEST_F(SchoolQuestionsAtStart, ASoundFilesRecordsGoIntoTheSession) {
    setMachine(questionsFile("# ours\n" + questionFileText({kLondon, kHerm})), 1);
    program->takeSchoolQuestions();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(program->session.state().schoolQuestions, (QStringList{kLondon, kHerm}));
    EXPECT_EQ(program->session.state().schoolQuestionsInTest, 1);
}

}  // namespace
}  // namespace bsql::testing
