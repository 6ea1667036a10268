#include "marking/shared_work.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "made_answer_files.h"
#include "marking/class_report.h"
#include "marking/class_results.h"
#include "test_support.h"

namespace bsql::marking {
namespace {

// Names drawn from four table words, in the slots the vocabulary uses: "Firm" gives tblFirm,
// FirmId and FirmName, and so on.
std::array<QString, kVocabularySlots> drawn(const char* company, const char* salary,
                                            const char* person, const char* area) {
    const QString c = QString::fromLatin1(company), s = QString::fromLatin1(salary),
                  p = QString::fromLatin1(person), a = QString::fromLatin1(area);
    return {"tbl" + c, c + "Id", c + "Name",  "tbl" + s,   s + "Income",    s + "Year",
            "tbl" + p, p + "Id", p + "FName", p + "LName", p + "MarriedTo", p + "LastRaid",
            "tbl" + a, a + "Id", a + "Name",  a + "Tax"};
}

struct Answer {
    int bankIndex = 0;
    const char* statement = "";
    const char* executed = "";  // in the database's own names
    bool right = false;
};

StudentWork student(const char* name, std::array<QString, kVocabularySlots> names,
                    std::vector<Answer> answers) {
    StudentWork work;
    work.name = QString::fromLatin1(name);
    work.drawnNames = std::move(names);
    for (const Answer& answer : answers) {
        PositionMark mark;
        mark.bankIndex = answer.bankIndex;
        mark.statement = QString::fromLatin1(answer.statement);
        mark.answered = !mark.statement.isEmpty();
        mark.points = 2;
        mark.scored = answer.right ? 2 : 0;
        mark.ran = true;
        mark.executed = QString::fromLatin1(answer.executed);
        work.marks.push_back(mark);
    }
    return work;
}

// One expected pair: the two students by name, the score, the foreign names, the shared wrong
// answers and words its evidence must hold.
struct ExpectedPair {
    const char* first;
    const char* second;
    double score;
    QStringList foreignNames;
    int sharedWrong;
    const char* says;
};

struct SmallClass {
    const char* rule;
    std::vector<StudentWork> students;
    std::vector<ExpectedPair> pairs;  // all of them, the strongest first
};

const char* const kRightCompanies = "SELECT Name FROM tblCompany";

std::vector<SmallClass> smallClasses() {
    const auto firm = drawn("Firm", "Pay", "Staff", "City");
    const auto shop = drawn("Shop", "Wages", "Worker", "County");
    const auto office = drawn("Office", "Income", "Member", "Urban");
    const auto company = drawn("Company", "Salary", "Citizen", "Rural");
    return {
        {"a name only one classmate drew, that classmate's answer elsewhere",
         {student("Alva", firm, {{0, "SELECT ShopName FROM tblShop", kRightCompanies, false}}),
          student("Bea", shop, {{8, "SELECT WagesIncome FROM tblWages", "", true}}),
          student("Cleo", office, {{4, "SELECT OfficeName FROM tblOffice", "", true}})},
         {{"Alva",
           "Bea",
           2.0,
           {"ShopName", "tblShop"},
           0,
           "Alva's answer 1 uses ShopName and tblShop, drawn only by Bea"}}},
        {"a name only one classmate drew, in that classmate's own answer to the question",
         {student("Alva", firm, {{0, "SELECT ShopName FROM tblShop", kRightCompanies, false}}),
          student("Bea", shop,
                  {{8, "SELECT WagesIncome FROM tblWages", "", true},
                   {1, "SELECT ShopName FROM tblShop", kRightCompanies, true}}),
          student("Cleo", office, {{0, "SELECT OfficeName FROM tblOffice", "", true}})},
         {{"Alva",
           "Bea",
           4.0,
           {"ShopName", "tblShop"},
           0,
           "drawn only by Bea, which Bea's own answer 2 holds too"}}},
        {"the answer at the same position of the test counts as the owner's own answer",
         {student("Alva", firm, {{0, "SELECT ShopName FROM tblShop", kRightCompanies, false}}),
          student("Bea", shop, {{20, "SELECT ShopName, ShopId FROM tblShop", "", false}})},
         {{"Alva",
           "Bea",
           4.0,
           {"ShopName", "tblShop"},
           0,
           "drawn only by Bea, which Bea's own answer 1 holds too"}}},
        {"a set of names only one classmate drew all of goes to that classmate",
         {student("Alva", firm, {{0, "SELECT WorkerFName FROM tblShop", "", false}}),
          student("Bea", shop, {}), student("Cleo", drawn("Shop", "Income", "Member", "Urban"), {}),
          student("Dan", drawn("Office", "Income", "Worker", "Urban"), {})},
         {{"Alva",
           "Bea",
           2.0,
           {"WorkerFName", "tblShop"},
           0,
           "uses WorkerFName and tblShop, drawn only by Bea"}}},
        {"a name two drew goes to the one who explains the student's other answers too",
         {student("Alva", firm,
                  {{0, "SELECT * FROM tblShop", "", false},
                   {4, "SELECT WorkerFName FROM tblStaff", "", false}}),
          student("Bea", shop, {}),
          student("Cleo", drawn("Shop", "Income", "Member", "Urban"), {})},
         {{"Alva",
           "Bea",
           2.0,
           {"tblShop", "WorkerFName"},
           0,
           "Alva's answer 1 uses tblShop, drawn by Bea and 1 other"}}},
        {"a name many drew is weak, shared among them",
         {student("Alva", firm, {{0, "SELECT * FROM tblShop", "", false}}),
          student("Bea", shop, {}), student("Cleo", shop, {}), student("Dan", shop, {}),
          student("Eva", shop, {})},
         {{"Alva", "Bea", 0.25, {"tblShop"}, 0, "drawn by Bea and 3 others"},
          {"Alva", "Cleo", 0.25, {"tblShop"}, 0, "drawn by Cleo and 3 others"},
          {"Alva", "Dan", 0.25, {"tblShop"}, 0, "drawn by Dan and 3 others"},
          {"Alva", "Eva", 0.25, {"tblShop"}, 0, "drawn by Eva and 3 others"}}},
        {"a table's real name, typed from an error message, is weak",
         {student("Alva", firm, {{0, "SELECT * FROM tblCompany", "", false}}),
          student("Bea", company, {})},
         {{"Alva",
           "Bea",
           kRealNameWeight,
           {"tblCompany"},
           0,
           "tblCompany is also the database's own name"}}},
        {"names in capitals, in brackets and beside a table count; a quoted text does not",
         {student("Alva", firm,
                  {{0, "SELECT [SHOPNAME], tblShop.ShopId FROM tblShop WHERE FirmName='tblShop'",
                    "", false}}),
          student("Bea", shop, {})},
         {{"Alva", "Bea", 3.0, {"SHOPNAME", "tblShop", "ShopId"}, 0, "drawn only by Bea"}}},
        {"the same odd wrong answer, in different drawn names",
         {student("Alva", firm,
                  {{5, "SELECT FirmName FROM tblFirm WHERE FirmId > 3",
                    "SELECT Name FROM tblCompany WHERE CId > 3", false}}),
          student("Bea", shop,
                  {{5, "SELECT ShopName FROM tblShop WHERE ShopId > 3",
                    "SELECT Name  FROM tblCompany WHERE CId > 3", false}}),
          student("Cleo", office,
                  {{5, "SELECT OfficeName FROM tblOffice", "SELECT Name FROM tblCompany", false}})},
         {{"Alva", "Bea", 1.0, {}, 1, "1 wrong answer given by these two alone"}}},
        {"a wrong answer three gave is weaker, one many gave counts for nothing",
         {student("Alva", firm,
                  {{5, "x", "SELECT CId FROM tblCompany", false},
                   {9, "y", "SELECT PId FROM tblPerson", false}}),
          student("Bea", shop,
                  {{5, "x", "SELECT CId FROM tblCompany", false},
                   {9, "y", "SELECT PId FROM tblPerson", false}}),
          student("Cleo", office,
                  {{5, "x", "SELECT CId FROM tblCompany", false},
                   {9, "y", "SELECT PId FROM tblPerson", false}}),
          student("Dan", company, {{9, "y", "SELECT PId FROM tblPerson", false}}),
          student("Eva", company, {{9, "y", "SELECT PId FROM tblPerson", false}})},
         {{"Alva", "Bea", 0.5, {}, 1, "1 wrong answer given by these two and 1 other"},
          {"Alva", "Cleo", 0.5, {}, 1, "given by these two and 1 other"},
          {"Bea", "Cleo", 0.5, {}, 1, "given by these two and 1 other"}}},
        {"the same wrong answer to another question is no shared answer",
         {student("Alva", firm, {{5, "x", "SELECT CId FROM tblCompany", false}}),
          student("Bea", shop, {{6, "x", "SELECT CId FROM tblCompany", false}})},
         {}},
        {"right answers alike count for nothing",
         {student("Alva", firm, {{0, "SELECT FirmName FROM tblFirm", kRightCompanies, true}}),
          student("Bea", shop, {{0, "SELECT ShopName FROM tblShop", kRightCompanies, true}}),
          student("Cleo", office,
                  {{0, "SELECT OfficeName FROM tblOffice", kRightCompanies, true}})},
         {}},
        {"two students with the same draw and the same answers",
         {student("Alva", firm, {{0, "SELECT FirmName FROM tblFirm", kRightCompanies, true}}),
          student("Bea", firm, {{0, "SELECT FirmName FROM tblFirm", kRightCompanies, true}})},
         {}},
    };
}

TEST(SharedWork, EachRuleOnASmallClass) {
    for (const SmallClass& small : smallClasses()) {
        SCOPED_TRACE(small.rule);
        const std::vector<SharedPair> pairs = findSharedWork(small.students);
        ASSERT_EQ(pairs.size(), small.pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const SharedPair& pair = pairs[i];
            const ExpectedPair& expected = small.pairs[i];
            EXPECT_EQ(small.students[std::size_t(pair.first)].name,
                      QString::fromLatin1(expected.first));
            EXPECT_EQ(small.students[std::size_t(pair.second)].name,
                      QString::fromLatin1(expected.second));
            EXPECT_NEAR(pair.score, expected.score, 1e-9);
            EXPECT_EQ(pair.foreignNames(), expected.foreignNames);
            EXPECT_EQ(int(pair.sharedWrong.size()), expected.sharedWrong);
            const QString evidence = pair.evidence(small.students).join(QStringLiteral("; "));
            EXPECT_TRUE(evidence.contains(QString::fromLatin1(expected.says)))
                << evidence.toStdString();
        }
    }
}

// A pasted answer with a classmate's names is, compared as executed, the classmate's own
// wrong answer: the two count as a shared wrong answer as well as for the names.
TEST(SharedWork, APastedWrongAnswerReadsAsTheOwnersOnceNamesAreTheDatabases) {
    const auto firm = drawn("Firm", "Pay", "Staff", "City");
    const auto shop = drawn("Shop", "Wages", "Worker", "County");
    const std::vector<StudentWork> students = {
        student("Alva", firm,
                {{5, "SELECT ShopName FROM tblShop WHERE ShopId > 3",
                  "SELECT ShopName FROM tblShop WHERE ShopId > 3", false}}),
        student("Bea", shop,
                {{5, "SELECT ShopName FROM tblShop WHERE ShopId > 3",
                  "SELECT Name FROM tblCompany WHERE CId > 3", false}}),
    };
    const std::vector<SharedPair> pairs = findSharedWork(students);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].sharedWrong.size(), 1u);
    EXPECT_EQ(pairs[0].foreignNames(), QStringList({"ShopName", "tblShop", "ShopId"}));
    EXPECT_EQ(pairs[0].answers(students), std::vector<SharedPair::Answers>({{0, 0}}));
}

TEST(SharedWork, CsvHasOneRowPerPairStrongestFirstWithNamesAsText) {
    const auto firm = drawn("Firm", "Pay", "Staff", "City");
    auto rural = drawn("Rural district", "Pay", "Staff", "City");
    const std::vector<StudentWork> students = {
        student("=Alva", firm,
                {{0, "SELECT [Rural districtName] FROM tblFirm", "", false},
                 {4, "SELECT * FROM tblShop", "", false}}),
        student("Bea,\x1b[2J", rural, {}),
        student("Cleo", drawn("Shop", "Wages", "Worker", "County"), {}),
    };
    const std::vector<SharedPair> pairs = findSharedWork(students);
    const QStringList lines =
        QString::fromUtf8(sharedWorkCsv(students, pairs)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("first,second,score,foreignNames,sharedWrongAnswers,evidence"));
    EXPECT_EQ(lines[1], QStringLiteral("'=Alva,\"Bea,\\x1b[2J\",1.00,[Rural districtName],0,"
                                       "\"'=Alva's answer 1 uses [Rural districtName], drawn "
                                       "only by Bea,\\x1b[2J\""));
    EXPECT_EQ(lines[2], QStringLiteral("'=Alva,Cleo,1.00,tblShop,0,\"'=Alva's answer 2 uses "
                                       "tblShop, drawn only by Cleo\""));
    EXPECT_EQ(lines[3], QString());
}

// The report's section: every pair with its evidence, names from files escaped, the words
// those of looking, not of accusing.
TEST(SharedWork, TheReportListsThePairsEscaped) {
    ClassResults results;
    results.work = {
        student("<script>x</script>", drawn("Firm", "Pay", "Staff", "City"),
                {{0, "SELECT * FROM tblShop", "", false}}),
        student("Bea & Co", drawn("Shop", "Wages", "Worker", "County"), {}),
    };
    results.sharedWork = findSharedWork(results.work);
    const QString html = classReportHtml(results, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Answers that look shared</h2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<table id=\"shared-work\">")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<bdi>&lt;script&gt;x&lt;/script&gt;</bdi> and <bdi>Bea &amp; Co</bdi>")));
    EXPECT_TRUE(html.contains(QStringLiteral("uses tblShop, drawn only by Bea &amp; Co")));
    EXPECT_TRUE(html.contains(QStringLiteral("<code><bdi>tblShop</bdi></code>")));
    EXPECT_FALSE(html.contains(QStringLiteral("cheat"), Qt::CaseInsensitive));

    results.sharedWork.clear();
    EXPECT_TRUE(classReportHtml(results, QDateTime(QDate(2026, 12, 1), QTime(9, 0)))
                    .contains(QStringLiteral("<p>No answers look shared.</p>")));
}

// A file name in a pair is shown as the student table, the CSVs and the windows show it: a
// direction mark and control characters as text, never live, and no line broken by a newline.
TEST(SharedWork, TheReportShowsNamesInPairsAsEverySectionDoes) {
    ClassResults results;
    const QString turned = QString::fromUtf16(u"Ann\u202Egnp.exe");
    const QString controls = QStringLiteral("Bea\x01\nBerg");
    results.work = {
        student("", drawn("Firm", "Pay", "Staff", "City"),
                {{0, "SELECT * FROM tblShop", "", false}}),
        student("", drawn("Shop", "Wages", "Worker", "County"), {}),
    };
    results.work[0].name = turned;
    results.work[1].name = controls;
    results.sharedWork = findSharedWork(results.work);
    ASSERT_FALSE(results.sharedWork.empty());
    const QString html = classReportHtml(results, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    const qsizetype section = html.indexOf(QStringLiteral("<table id=\"shared-work\">"));
    ASSERT_GE(section, 0);
    const QString rows = html.mid(section);
    EXPECT_TRUE(rows.contains(
        QStringLiteral("<bdi>Ann\\u202Egnp.exe</bdi> and <bdi>Bea\\x01\\x0aBerg</bdi>")))
        << rows.toStdString();
    EXPECT_TRUE(
        rows.contains(QStringLiteral("Ann\\u202Egnp.exe&#39;s answer 1 uses tblShop, "
                                     "drawn only by Bea\\x01\\x0aBerg")))
        << rows.toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral("&#8238;")));
    EXPECT_FALSE(rows.contains(QStringLiteral("&#xFFFD;")));
    EXPECT_FALSE(rows.contains(QStringLiteral("Bea\nBerg")));
}

// Marked as grade marks them: the names drawn and the statements typed reach the evidence.
TEST(SharedWork, AClassMarkedFromItsFilesShowsAPastedAnswer) {
    using bsql::testing::makeAnswerFile;
    QTemporaryDir dir;
    const QString alva = dir.filePath("Alva.txt");
    const QString bea = dir.filePath("Bea.txt");
    const QString cleo = dir.filePath("Cleo.txt");
    const bsql::testing::MadeAnswerFile beaFile = makeAnswerFile(bea, 7, {});
    makeAnswerFile(cleo, 9, {});
    // Alva pastes a statement in Bea's names at her first position.
    std::uint64_t seed = 11;
    NameList alvaNames;
    for (; seed < 60; ++seed) {
        alvaNames = makeAnswerFile(alva, seed, {}).names;
        if (alvaNames[0] != beaFile.names[0]) break;
    }
    const QString pasted = QStringLiteral("SELECT * FROM ") + beaFile.names[0];
    makeAnswerFile(alva, seed, {}, {{0, pasted}});

    QString why;
    GradeJob job;
    job.master = readMasterImage(bsql::testing::masterPath(), &why).value_or(QByteArray());
    ASSERT_FALSE(job.master.isEmpty()) << why.toStdString();
    const ClassResults results = markClass(answerFilesIn(dir.path()), job);
    ASSERT_EQ(results.work.size(), 3u);
    for (int slot = 0; slot < kVocabularySlots; ++slot)
        EXPECT_EQ(results.work[0].drawnNames[std::size_t(slot)], alvaNames[std::size_t(slot)]);
    EXPECT_EQ(results.work[0].marks[0].statement, pasted);
    ASSERT_FALSE(results.sharedWork.empty());
    const SharedPair& top = results.sharedWork[0];
    EXPECT_EQ(results.students[std::size_t(top.first)].name, QStringLiteral("Alva"));
    EXPECT_EQ(results.students[std::size_t(top.second)].name, QStringLiteral("Bea"));
    EXPECT_TRUE(top.foreignNames().contains(beaFile.names[0]));
}

}  // namespace
}  // namespace bsql::marking
