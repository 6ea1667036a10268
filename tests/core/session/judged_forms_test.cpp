// Statements as students type them, each taken the whole way Enter takes it (tidy, translation
// from the drawn names, the run on a working copy, the check), as the exercise window and the
// check command both do through the session.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "questions/model_answers.h"
#include "schema/vocabulary.h"
#include "scripted_random.h"
#include "session/exercise_session.h"
#include "session/wrong_answer_example.h"
#include "test_support.h"

namespace bsql {
namespace {

using namespace Qt::StringLiterals;

class JudgedFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedRandom random({0.5});  // tblFirm, tblPay, ...
        drawVocabulary(display, schema, random);
        DbError error;
        database = WorkingDatabase::openFile(bsql::testing::copyMaster(dir), &error);
        ASSERT_TRUE(database) << error.display().toStdString();
    }

    // pattern holds {n} for the name drawn for vocabulary slot n.
    EnterOutcome enter(int bankIndex, const QString& pattern, bool spelling = true) {
        const QString typed = renderAnswerTemplate(pattern, display);
        return checkStatement(typed, bankIndex, Mode::TestYourself, spelling, display, *database);
    }

    static std::string shown(const EnterOutcome& outcome) {
        return "  tidied   " + outcome.statement.toStdString() + "\n  executed " +
               outcome.executed.toStdString() + "\n  message  " + outcome.message.toStdString() +
               "\n  error    " +
               (outcome.error ? outcome.error->display().toStdString() : std::string("none"));
    }

    QTemporaryDir dir;
    NameList display, schema;
    std::unique_ptr<WorkingDatabase> database;
};

struct Form {
    int bankIndex;
    QString pattern;
};

// Right answers in the forms students write every day: pasted with tabs, keywords and
// aggregates in lower case, blanks around every comparison, ASC on each sort key, a column named
// with its table, NULL compared with "=", an INSERT that fills every column.
TEST_F(JudgedFormsTest, RightFormsAreJudgedRight) {
    const std::vector<Form> forms = {
        {0, u"SELECT\t*\tFROM\t{0}"_s},
        {4, u"select\t{2}\nfrom {0};"_s},
        {23, u"select * from {0} where {2} like 'A%'"_s},
        {25, u"SELECT * FROM {6} WHERE {9} Like '%art'"_s},
        {26, u"SELECT * FROM {3} WHERE {4} < 7000"_s},
        {27, u"SELECT * FROM {3} WHERE {3}.{4} >= 7000"_s},
        {18, u"SELECT * FROM {12} WHERE {15} = 32"_s},
        {28, u"select sum({4}) from {3}"_s},
        {29, u"SELECT Max ( {4} ) FROM {3}"_s},
        {30, u"SELECT min ({4}) AS Lowest FROM {3}"_s},
        {31, u"SELECT Avg({4}) FROM {3}"_s},
        {8, u"SELECT * FROM {0} ORDER BY {0}.{2}"_s},
        {8, u"SELECT * FROM {0} ORDER BY {2} asc"_s},
        {10, u"SELECT * FROM {6} ORDER BY {9} ASC, {8} ASC"_s},
        {11, u"SELECT * FROM {6} ORDER BY {6}.{8} ASC,{6}.{9}"_s},
        {12, u"SELECT * FROM {12} ORDER BY {15} ASC,{12}.{14} ASC"_s},
        {14, u"SELECT * FROM {0} ORDER BY {0}.{2} DESC"_s},
        {15, u"SELECT * FROM {3} ORDER BY {3}.{7} ASC,{5},{3}.{1} ASC"_s},
        {22, u"SELECT * FROM {6} WHERE {11}=null"_s},
        {22, u"SELECT * FROM {6} WHERE {11} = NULL"_s},
        {39, u"SELECT {8},{9} FROM {6} WHERE {11}=null AND {10} is null"_s},
        {38, u"SELECT {8},{9} FROM {6} WHERE {11} = Null OR {10}=NULL"_s},
        {44, u"insert into {0} values (null, 'SQL International')"_s},
        {45, u"INSERT INTO {6} VALUES (NULL,'Edmund','Burke',NULL,4,NULL)"_s},
        {46, u"INSERT INTO {12}\tVALUES (NULL, 'Jersey', 29)"_s},
        {47, u"insert into {12} ({14}, {15}) values ('Sark', 28)"_s},
        {52, u"update {0} set {2} = 'Farmer' where {2} = 'Prince'"_s},
        {54, u"UPDATE {12}\tSET {15} = 26\tWHERE {14} = 'Jersey'"_s},
        {49, u"delete from {3} where {5} = 2001"_s},
    };
    for (const Form& form : forms) {
        const EnterOutcome outcome = enter(form.bankIndex, form.pattern);
        SCOPED_TRACE("slot " + std::to_string(form.bankIndex) + ": " + form.pattern.toStdString() +
                     "\n" + shown(outcome));
        EXPECT_FALSE(outcome.rejected);
        EXPECT_TRUE(outcome.ran);
        EXPECT_EQ(outcome.verdict, Verdict::Correct);
        EXPECT_TRUE(outcome.message.isEmpty());
    }
}

// The model answer's template, cut and changed so that it no longer answers its question.
struct WrongForm {
    QString pattern;
    QString message;  // the message the form must get
    bool spelling = true;
};

QString before(const QString& text, const QString& what) {
    const qsizetype at = text.indexOf(what);
    return at < 0 ? text : text.left(at);
}

// The first column of the first table after FROM (the slot after a table's slot), named with
// its table: in a join a key column is in two tables.
QString firstColumn(const QString& pattern) {
    static const QRegularExpression kTable(uR"( FROM \{(\d+)\})"_s);
    const QRegularExpressionMatch match = kTable.match(pattern);
    if (!match.hasMatch()) return u"{0}.{1}"_s;
    const int table = match.captured(1).toInt();
    return u"{%1}.{%2}"_s.arg(table).arg(table + 1);
}

std::vector<WrongForm> wrongFormsOf(const QString& key) {
    const QString kind = before(key, u" "_s);
    std::vector<WrongForm> forms;
    // A statement the database refuses: its words are the reason.
    forms.push_back({u"SELECT * FROM {0} WHERE {1}="_s, QString(), false});
    if (kind == u"SELECT"_s) {
        forms.push_back({u"DELETE FROM {0} WHERE {1}=-1"_s, u"1. Wrong kind of SQL statement!"_s});
        const QString from = key.mid(key.indexOf(u" FROM "_s));
        forms.push_back({u"SELECT COUNT(DISTINCT "_s + firstColumn(key) + u")"_s + from,
                         u"2. Too many fields or wrong table!"_s});
        forms.push_back({u"SELECT count (*)"_s + from, u"2. Too many fields or wrong table!"_s});
    } else {
        forms.push_back({u"SELECT * FROM {0}"_s, u"1. Wrong kind of SQL statement!"_s});
    }
    if (key.contains(u" ORDER BY "_s)) {
        forms.push_back({before(key, u" ORDER BY "_s), u"8. The order is not correct!"_s});
        const QString reversed = key.endsWith(u" DESC"_s) ? key.chopped(5) : key + u" DESC"_s;
        forms.push_back({reversed, u"8. The order is not correct!"_s});
    }
    if (key.contains(u" WHERE "_s)) {
        forms.push_back({before(key, u" WHERE "_s), u"5.2 Conditions are expected!"_s});
    } else if (kind == u"SELECT"_s) {
        const QString head = before(key, u" ORDER BY "_s);
        forms.push_back(
            {head + u" WHERE 1=1"_s + key.mid(head.size()), u"5.1 No conditions are expected!"_s});
    }
    if (kind == u"INSERT"_s && key.contains(u',')) {
        // The last column and its value left out.
        static const QRegularExpression kLast(uR"(,([^,()]+)\) VALUES \((.*),([^,()]+)\)$)"_s);
        forms.push_back({QString(key).replace(kLast, u") VALUES (\\2)"_s),
                         u"4. The number of fields in the statement is not correct!"_s});
    }
    if (kind == u"UPDATE"_s) {
        static const QRegularExpression kValue(uR"(( SET \{\d+\}=)[^ ]+)"_s);
        forms.push_back({QString(key).replace(kValue, u"\\1NULL"_s),
                         u"5.1 At least one field is not correct!"_s});
    }
    return forms;
}

// Every question of the bank has wrong forms, and each of them is told why it is wrong.
TEST_F(JudgedFormsTest, EveryWrongFormOfEveryQuestionSaysWhy) {
    const auto& keys = modelAnswerTemplates();
    std::vector<Form> inserts = {
        {44, u"INSERT INTO {0} VALUES (NULL,'SQL Internationals')"_s},
        {45, u"INSERT INTO {6} VALUES (NULL,'Edmund','Burke',NULL,5,NULL)"_s},
        {46, u"INSERT INTO {12} VALUES (NULL,'Jersey',30)"_s},
        {47, u"insert into {12} values (null,'Sark',29)"_s},
    };
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        std::vector<WrongForm> forms = wrongFormsOf(keys[static_cast<std::size_t>(bankIndex)]);
        for (const Form& insert : inserts)
            if (insert.bankIndex == bankIndex)
                forms.push_back({insert.pattern, u"5.1 At least one field is wrong!"_s});
        ASSERT_GE(forms.size(), 3u) << "slot " << bankIndex;
        for (const WrongForm& form : forms) {
            const EnterOutcome outcome = enter(bankIndex, form.pattern, form.spelling);
            SCOPED_TRACE("slot " + std::to_string(bankIndex) + ": " + form.pattern.toStdString() +
                         "\n" + shown(outcome));
            EXPECT_NE(outcome.verdict, Verdict::Correct);
            EXPECT_FALSE(outcome.message.isEmpty());
            if (form.message.isEmpty()) {
                ASSERT_TRUE(outcome.error);
                EXPECT_EQ(outcome.message, outcome.error->display());
            } else {
                EXPECT_TRUE(outcome.ran)
                    << "only the checker's fault, nothing the database refused";
                EXPECT_EQ(outcome.message, form.message);
            }
        }
    }
}

// A call goes to the database as written, whatever its case and spacing, and a DISTINCT inside
// it stays inside it.
TEST_F(JudgedFormsTest, CallsReachTheDatabaseWhole) {
    const struct {
        int bankIndex;
        QString pattern;
        QString executedCall;  // in the schema's names
        bool spelling;
    } cases[] = {
        {4, u"SELECT COUNT(DISTINCT {2}) FROM {0}"_s, u"COUNT(DISTINCT Name) AS Field0"_s, true},
        {4, u"select count(distinct {2}) from {0}"_s, u"COUNT(DISTINCT Name) AS Field0"_s, true},
        {4, u"SELECT COUNT({2}) AS N FROM {0}"_s, u"COUNT(Name) AS N"_s, true},
        {0, u"SELECT Count ( * ) FROM {0}"_s, u"COUNT(*) AS Field0"_s, true},
        {31, u"SELECT round(avg({4}),2) FROM {3}"_s, u"round (AVG(Income),2) AS Field0"_s, false},
        {4, u"SELECT upper({2}),{1} FROM {0}"_s, u"upper (Name) AS Field0"_s, false},
        {4, u"SELECT {1},substr({2},1,3) FROM {0}"_s, u"substr (Name,1,3) AS Field1"_s, false},
    };
    for (const auto& c : cases) {
        const EnterOutcome outcome = enter(c.bankIndex, c.pattern, c.spelling);
        SCOPED_TRACE(c.pattern.toStdString() + "\n" + shown(outcome));
        EXPECT_TRUE(outcome.ran);
        EXPECT_FALSE(outcome.error);
        EXPECT_TRUE(outcome.executed.contains(c.executedCall));
        EXPECT_EQ(outcome.message, u"2. Too many fields or wrong table!"_s);
    }
}

// The second opinion and the example work on the forms the tidy now accepts.
TEST_F(JudgedFormsTest, SecondOpinionAndExampleOnTheMendedForms) {
    EnterOutcome outcome = enter(23, u"select {1},{2}\tfrom {0} where {2} like 'A%' and {1} > 0"_s);
    EXPECT_EQ(outcome.message, u"6. Not correct condition!"_s);
    EXPECT_EQ(outcome.sameRowsAsKey, std::optional<bool>(true));

    outcome = enter(18, u"select * from {12} where {15} < 30"_s);
    EXPECT_EQ(outcome.message, u"6. Not correct condition!"_s);
    EXPECT_EQ(outcome.sameRowsAsKey, std::optional<bool>(false));
    ASSERT_TRUE(outcome.exampleQuestion);
    QFile master(bsql::testing::masterPath());
    ASSERT_TRUE(master.open(QIODevice::ReadOnly));
    const ExampleSearch search =
        findWrongAnswerExample(master.readAll(), *outcome.exampleQuestion, ExampleLimits{});
    ASSERT_TRUE(search.example) << search.note.toStdString();
    EXPECT_GE(search.example->rowCount(), 1);
}

}  // namespace
}  // namespace bsql
