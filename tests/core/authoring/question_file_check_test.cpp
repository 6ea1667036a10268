/*
 * Tests the check of a teacher's question file against the master database. recordNameFaults
 * judges the names in one record and the fields its kind does not read. checkQuestionFile applies
 * that check to a parsed file and also reports records whose answer does not run.
 * schoolQuestionsFromSettings reads the file's path and the draw count from the machine-wide
 * settings. The settings tests share a fixture that points Qt's system scope at a temporary
 * folder, rewrites the settings file for each case and restores the path afterwards.
 */
#include "authoring/question_file_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "common/settings_keys.h"
#include "common/text_file.h"
#include "database/working_database.h"
#include "questions/question_bank.h"
#include "schema/vocabulary.h"
#include "test_support.h"

using namespace bsql;

namespace {

// Builds a nine-field SELECT record with category 2, 2 points and the text "A question", where "-"
// is how a record writes an empty field; select("§Name", "tblFirm") gives "2::2::A
// question::SELECT::§Name::FROM::tblFirm::-::-".
QString select(const QString& fields, const QString& tables, const QString& conditions = "-",
               const QString& order = "-") {
    return QStringLiteral("2::2::A question::SELECT::%1::FROM::%2::%3::%4")
        .arg(fields, tables, conditions, order);
}

// A failed open is reported as a test failure but still returns, with an empty array, so the
// caller goes on and fails on its own checks.
QByteArray masterImage() {
    QFile file(bsql::testing::masterPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

}  // namespace

// Each name a record uses must be one of the database's: a table, a column of one of the
// record's tables, a qualified column of the table it names. Quoted text is a value and a word
// before a bracket a function.
TEST(QuestionFileCheck, NamesThatAreNotTheDatabasesAreFaults) {
    struct Case {
        const char* name;
        QString record;
        QString fault;  // empty: sound
    };
    // Each expected fault is matched as a substring of the single fault reported, so a case names
    // only the part it is about.
    const std::vector<Case> cases = {
        {"a sound join",
         select("§tblCompany.Name½§tblSalary.Income", "tblCompany½tblSalary",
                "1a½tblCompany.CId=tblSalary.CId", "ORDER BY Name DESC"),
         {}},
        {"an unknown table", select("§Name", "tblFirm"), "no table \"tblFirm\" in the database"},
        {"an unknown column", select("§Nme½", "tblCompany"), "no column \"Nme\" in the database"},
        {"another table's column", select("§Income½", "tblCompany"),
         "no table of the question has a column \"Income\""},
        {"a qualified column of the wrong table", select("§tblCompany.Income½", "tblCompany"),
         "the table \"tblCompany\" has no column \"Income\""},
        {"a qualified column of a table not asked", select("§tblPerson.PId½", "tblCompany"),
         "the table \"tblPerson\" is not among the question's tables"},
        {"a value in quotes is no name",
         select("§CId½", "tblCompany", "1a½Name='Bogus Column' OR Name=\"x y\""),
         {}},
        {"a function and its column", select("§SUM(Income)½§COUNT(*)", "tblSalary"), {}},
        {"a function of an unknown column", select("§SUM(Incme)½", "tblSalary"),
         "no column \"Incme\""},
        {"names ignore case as SQL does", select("§tblsalary.income½", "TBLSALARY"), {}},
        {"a condition of an unknown column",
         select("§CId½", "tblCompany", "2b½Name LIKE 'A%'/tblCompany.Name LIKE 'A%'½Nmae='B'"),
         "no column \"Nmae\""},
        {"an order by an unknown column", select("§CId½", "tblCompany", "-", "ORDER BY Nme DESC"),
         "no column \"Nme\""},
        {"an order field that is no ORDER BY", select("§CId½", "tblCompany", "-", "SORT Name"),
         "ORDER BY"},
        {"a header counting other conditions", select("§CId½", "tblCompany", "2a½Name='x'"),
         "begin with 2a but 1 follow"},
        {"an unknown header", select("§CId½", "tblCompany", "5c½Name='x'"), "1a, 2a, 3a"},
        {"an insert", "5::2::New::INSERT::tblTaxArea::Name='Herm'½Tax=20::-::-::-", {}},
        {"an insert into an unknown column", "5::2::New::INSERT::tblTaxArea::Nam='Herm'::-::-::-",
         "no column \"Nam\""},
        {"an update", "6::2::Up::UPDATE::tblPerson::TId=7::-::1a½tblPerson.LName='Tudor'::-", {}},
        {"an update with a wrong condition",
         "6::2::Up::UPDATE::tblPerson::TId=7::-::1a½tblCompany.Name='Tudor'::-",
         "the table \"tblCompany\" is not among"},
        {"a delete", "5::2::Del::DELETE::§*½::FROM::tblSalary::1a½tblSalary.Year=2001::-", {}},
        // A field the kind does not read holds what the bank writes there, nothing else.
        {"text in the 7th field of an update",
         "6::2::Up::UPDATE::tblPerson::TId=7::ATTACH '/etc/passwd' AS p <script>::1a½tblPerson."
         "LName='Tudor'::-",
         "the 7th field is not read for UPDATE questions and must be \"-\", not \"ATTACH"},
        {"text in the 9th field of an update",
         "6::2::Up::UPDATE::tblPerson::TId=7::-::1a½tblPerson.LName='Tudor'::ORDER BY LName",
         "the 9th field is not read for UPDATE questions"},
        {"text in the 8th field of an insert",
         "5::2::New::INSERT::tblTaxArea::Name='Herm'½Tax=20::-::1a½Tax=20::-",
         "the 8th field is not read for INSERT questions"},
        {"text in the 6th field of a select",
         "0::1::Q::SELECT::§tblCompany.Name½::DROP TABLE tblCompany::tblCompany::-::-",
         "the 6th field is not read for SELECT questions and must be \"FROM\""},
        {"a select with - in its 6th field",
         "0::1::Q::SELECT::§tblCompany.Name½::-::tblCompany::-::-",
         {}},
    };
    // A case expects either no fault or exactly one; the ASSERT ends the case on any other count,
    // so faults[0] is never read from an empty list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList faults = recordNameFaults(c.record);
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join(" | ").toStdString();
        } else {
            ASSERT_EQ(faults.size(), 1) << faults.join(" | ").toStdString();
            EXPECT_TRUE(faults[0].contains(c.fault)) << faults[0].toStdString();
        }
    }
}

// The records the program ships get the same name check as a teacher's file, so the check cannot
// be stricter than the bank.
TEST(QuestionFileCheck, EveryRecordOfTheBankNamesOnlyTheDatabasesNames) {
    for (const QString& record : bankRecords())
        EXPECT_TRUE(recordNameFaults(record).isEmpty()) << record.toStdString();
}

// The tables and columns the check knows are the master's: each of its columns is accepted
// with its table, and a name it does not have is not.
TEST(QuestionFileCheck, KnowsTheMastersTablesAndColumns) {
    DbError error;
    auto database = WorkingDatabase::openImage(masterImage(), &error);
    ASSERT_TRUE(database) << error.display().toStdString();
    const auto& vocabulary = schemaVocabulary();
    // Each of these vocabulary slots is queried with SELECT * as a table, so the column names come
    // from the master itself rather than from a list kept in the test.
    for (const int slot : {0, 3, 6, 12}) {
        const QString table = vocabulary[std::size_t(slot)];
        auto query = database->query("SELECT * FROM " + table, &error);
        ASSERT_TRUE(query) << error.display().toStdString();
        const QSqlRecord columns = query->record();
        // Requiring more than one column stops an empty result from letting the inner loop pass
        // without checking anything.
        ASSERT_GT(columns.count(), 1);
        for (int i = 0; i < columns.count(); ++i) {
            const QString column = columns.fieldName(i);
            EXPECT_TRUE(recordNameFaults(select("§" + table + "." + column, table)).isEmpty())
                << table.toStdString() << "." << column.toStdString();
        }
        EXPECT_FALSE(recordNameFaults(select("§" + table + ".Colour", table)).isEmpty());
    }
}

TEST(QuestionFileCheck, FaultsOfTheFileComeInLineOrder) {
    const QString text = "# school\n" + select("§Nme½", "tblCompany") + "\n9::1::x\n\n" +
                         select("§CId½", "tblCompany") + "\n" + select("§Year½", "tblTaxArea") +
                         "\n";
    const auto faults = checkQuestionFile(parseQuestionFile(text), masterImage());
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].line, 2);
    EXPECT_EQ(faults[1].line, 3);
    EXPECT_EQ(faults[2].line, 6);
    EXPECT_EQ(faultText(faults[2]), "line 6: no table of the question has a column \"Year\"");
    EXPECT_EQ(faultText({0, "whole"}), "whole");
}

// A record whose names are sound still has to run its own answer on a copy of the master and
// accept it.
TEST(QuestionFileCheck, ARecordWhoseAnswerDoesNotRunIsAFaultOfItsLine) {
    const QString text =
        "# ours\n" + select("§CId½", "tblCompany") +
        "\n5::2::Company 1 again!::INSERT::tblCompany::CId=1½Name='Again'::-::-::-\n";
    const auto faults = checkQuestionFile(parseQuestionFile(text), masterImage());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, 3);
    EXPECT_TRUE(faults[0].reason.contains("does not run")) << faults[0].reason.toStdString();
}

TEST(QuestionFileCheck, ASoundFileOfSeveralKindsHasNoFaults) {
    // The file holds one record each of SELECT, INSERT, UPDATE and DELETE, joined by
    // questionFileText; each must pass the name check and run on the master.
    const QString text = questionFileText({
        select("§tblPerson.FName½§tblPerson.LName", "tblPerson", "1a½tblPerson.TId=4",
               "ORDER BY LName"),
        "5::2::Register the tax area Herm with the tax 20!::INSERT::tblTaxArea::Name='Herm'½"
        "Tax=20::-::-::-",
        "6::3::Jersey's tax rises to 31!::UPDATE::tblTaxArea::Tax=31::-::1a½tblTaxArea.Name="
        "'Jersey'::-",
        "5::1::Erase the salaries of 1999!::DELETE::§*::FROM::tblSalary::1a½tblSalary.Year=1999::-",
    });
    const QuestionFile file = parseQuestionFile(text);
    EXPECT_EQ(file.records.size(), 4);
    const auto faults = checkQuestionFile(file, masterImage());
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faultText(faults[0]).toStdString());
}

// The file and how many of its questions a test draws come from the machine's settings, as the
// teacher's login does; what cannot be used is said once, naming the first fault.
class SchoolQuestionsSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // A settings file written by a process that is not root would not be owned by root, so the
        // test is skipped rather than failed.
        if (::geteuid() != 0)
            GTEST_SKIP() << "the machine's settings are trusted only when root owns them";
        ASSERT_TRUE(config_.isValid());
        // System-scope settings are redirected to the temporary folder, and the organisation
        // folder is made there so the machine file can be written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, config_.path());
        ASSERT_TRUE(QDir(config_.path()).mkpath(settings::kOrganizationName));
    }
    void TearDown() override {
        // Setting the system scope back to /etc/xdg keeps later tests from reading this fixture's
        // folder.
        QFile::remove(machineFile());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, "/etc/xdg");
    }
    // The file name comes from the same opener the program uses, so the test writes the file that
    // schoolQuestionsFromSettings reads.
    QString machineFile() const { return settings::openSystemSettings()->fileName(); }
    // Rewrites the machine file from scratch. A null path leaves the file key out and an invalid
    // variant leaves the count out, which is how the tests mean "not set". Syncing and checking
    // the status put the file on disk before the code under test reads it.
    void setMachine(const QString& file, const QVariant& inTest = {}) {
        QSettings machine(machineFile(), QSettings::IniFormat);
        machine.clear();
        if (!file.isNull()) machine.setValue(settings::kSchoolQuestionsFileKey, file);
        if (inTest.isValid()) machine.setValue(settings::kSchoolQuestionsInTestKey, inTest);
        machine.sync();
        ASSERT_EQ(machine.status(), QSettings::NoError);
    }
    QString questionsFile(const QString& text) {
        const QString path = files_.filePath("school questions.txt");
        EXPECT_TRUE(textfile::writeWhole(path, text.toUtf8()));
        return path;
    }

    QTemporaryDir config_;
    QTemporaryDir files_;
};

TEST_F(SchoolQuestionsSettings, NoFileSetSaysNothing) {
    // With no file set, the result is empty and silent: no records, no problem shown and nothing
    // drawn.
    setMachine({});
    const SchoolQuestions school = schoolQuestionsFromSettings(masterImage());
    EXPECT_TRUE(school.records.isEmpty());
    EXPECT_TRUE(school.problem.isEmpty());
    EXPECT_EQ(school.inTest, 0);
}

// The teacher's window needs only the name: the file's path as set, whether or not it exists.
TEST_F(SchoolQuestionsSettings, ThePathIsTheSettingsAlone) {
    setMachine({});
    EXPECT_EQ(schoolQuestionsPath(), QString());
    // The path is returned as set, although no file exists there yet.
    const QString missing = files_.filePath("not yet.txt");
    setMachine(missing);
    EXPECT_EQ(schoolQuestionsPath(), missing);
}

TEST_F(SchoolQuestionsSettings, AFileThatCannotBeUsedIsSaidWithItsFirstFault) {
    struct Case {
        const char* name;
        QString path;
        QStringList said;
    };
    const QString unsound = questionsFile("# ours\n" + select("§CId½", "tblCompany") +
                                          "\n0::1::Text::SELECT::x::FROM::tblCompany::-\n" +
                                          select("§Nme", "tblCompany") + "\n");
    const std::vector<Case> cases = {
        {"a missing file", files_.filePath("gone.txt"), {"gone.txt", "the file does not exist"}},
        {"a folder", files_.path(), {"it is a folder, not a file"}},
        {"an unsound file",
         unsound,
         {"school questions.txt", "(line 3: a record has 9 fields", "this one has 8)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets a count of 3, to show that a file that cannot be used draws nothing even
        // when a count is given.
        setMachine(c.path, 3);
        const SchoolQuestions school = schoolQuestionsFromSettings(masterImage());
        EXPECT_TRUE(school.records.isEmpty());
        EXPECT_EQ(school.inTest, 0);
        EXPECT_EQ(school.path, c.path);
        // The problem names the file and says why it cannot be used, then ends by saying that the
        // built-in questions are used instead.
        EXPECT_TRUE(school.problem.startsWith("The school's questions in "))
            << school.problem.toStdString();
        EXPECT_TRUE(school.problem.endsWith("The program goes on with its own 56 questions."));
        for (const QString& part : c.said)
            EXPECT_TRUE(school.problem.contains(part)) << school.problem.toStdString();
    }
}

TEST_F(SchoolQuestionsSettings, ASoundFileGivesItsRecordsAndHowManyATestDraws) {
    const QStringList records = {select("§CId½", "tblCompany"), select("§Tax½", "tblTaxArea"),
                                 select("§Year½", "tblSalary")};
    const QString path = questionsFile("# ours\n" + questionFileText(records));
    struct Case {
        QVariant inTest;
        int drawn;
    };
    // Held to 0..10 and to the number of questions the file holds.
    for (const Case& c : std::vector<Case>{{{}, 0}, {2, 2}, {3, 3}, {12, 3}, {-1, 0}, {"x", 0}}) {
        // A count of 12 is first held to 10 and then to the file's three questions, giving 3; -1
        // and the non-number "x" both give 0.
        SCOPED_TRACE(c.inTest.toString().toStdString());
        setMachine(path, c.inTest);
        const SchoolQuestions school = schoolQuestionsFromSettings(masterImage());
        EXPECT_EQ(school.problem, QString());
        // The records come back as written and in order, with the comment line left out.
        EXPECT_EQ(school.records, records);
        EXPECT_EQ(school.inTest, c.drawn);
    }
}

TEST_F(SchoolQuestionsSettings, AMachineFileOthersMayChangeIsPassedOver) {
    const QString path = questionsFile(questionFileText({select("§CId½", "tblCompany")}));
    setMachine(path, 1);
    // Write permission for others makes the machine file ignored. No records are taken, and,
    // unlike with a broken question file, no problem is shown.
    ASSERT_TRUE(QFile::setPermissions(machineFile(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ReadOther | QFile::WriteOther));
    const SchoolQuestions school = schoolQuestionsFromSettings(masterImage());
    EXPECT_TRUE(school.records.isEmpty());
    EXPECT_TRUE(school.problem.isEmpty());
}
