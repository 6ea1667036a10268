/*
 * Checks the model-answer templates against the bank and a copy of the master database. Each
 * answer is rendered with the schema vocabulary as its names and run in the order
 * modelAnswerRunOrder gives. It must start with the statement kind its bank record asks for and
 * must find or change rows. The other tests keep template placeholders inside the vocabulary slots
 * and show how drawn names are filled in, bracketed when they hold a blank, with slots outside the
 * bank rendering as an empty string.
 */
#include "questions/model_answers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <vector>

#include "database/working_database.h"
#include "questions/question_bank.h"
#include "schema/vocabulary.h"
#include "test_support.h"

namespace bsql {
namespace {

// Copies the vocabulary into the NameList by position, so slot n holds vocabulary entry n: the
// names the templates were written against.
NameList schemaNameList() {
    NameList names;
    const auto& vocabulary = schemaVocabulary();
    std::copy(vocabulary.begin(), vocabulary.end(), names.begin());
    return names;
}

TEST(ModelAnswersTest, EveryAnswerFindsItsRowsInTheMaster) {
    // Deleting exactly what the bank inserted shows that the master holds no such rows itself.
    const std::map<int, int> exactlyAffected = {{48, 1}, {50, 1}, {51, 2}};

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DbError error;
    // The statements below run on the copy that copyMaster makes from dir, and QTemporaryDir
    // removes the directory when dir goes out of scope.
    auto db = WorkingDatabase::openFile(testing::copyMaster(dir), &error);
    ASSERT_TRUE(db) << error.display().toStdString();

    const NameList names = schemaNameList();
    // The statements share one database, so each one sees what those before it inserted, changed
    // or deleted; hence the fixed run order rather than bank order.
    for (int bankIndex : modelAnswerRunOrder()) {
        const QString statement = renderModelAnswer(bankIndex, names);
        SCOPED_TRACE("slot " + std::to_string(bankIndex) + ": " + statement.toStdString());
        // Field 3 of a bank record is the statement kind, such as SELECT, INSERT or UPDATE, and
        // the rendered answer must begin with it.
        const QString kind =
            recordFields(bankRecords()[static_cast<std::size_t>(bankIndex)]).value(3);
        ASSERT_TRUE(statement.startsWith(kind)) << "the key asks for " << kind.toStdString();

        error = {};
        if (kind == u"SELECT") {
            std::optional<QSqlQuery> q = db->query(statement, &error);
            ASSERT_TRUE(q) << error.display().toStdString();
            int rows = 0;
            while (q->next()) ++rows;
            EXPECT_GT(rows, 0) << "no rows";
            continue;
        }
        // Starts at -1 so that an execute which never reports a count fails every check below.
        int affected = -1;
        ASSERT_TRUE(db->execute(statement, &error, &affected)) << error.display().toStdString();
        // An INSERT must add exactly one row, the slots in exactlyAffected must change exactly
        // their count, and any other statement only has to change some row.
        if (kind == u"INSERT")
            EXPECT_EQ(affected, 1);
        else if (auto it = exactlyAffected.find(bankIndex); it != exactlyAffected.end())
            EXPECT_EQ(affected, it->second);
        else
            EXPECT_GT(affected, 0) << "no rows changed";
    }
}

TEST(ModelAnswersTest, TemplatesUseOnlyVocabularySlots) {
    // The capture takes everything between braces, so a non-numeric placeholder such as {x} fails
    // toInt below instead of being skipped.
    static const QRegularExpression placeholder(QStringLiteral("\\{([^}]*)\\}"));
    const NameList names = schemaNameList();
    for (int bankIndex = 0; bankIndex < kBankRecordCount; ++bankIndex) {
        const QString& pattern = modelAnswerTemplates()[static_cast<std::size_t>(bankIndex)];
        SCOPED_TRACE("slot " + std::to_string(bankIndex) + ": " + pattern.toStdString());
        for (const QRegularExpressionMatch& m : placeholder.globalMatch(pattern)) {
            bool ok = false;
            const int n = m.captured(1).toInt(&ok);
            // A placeholder must index a NameList, so it must be a number from 0 to
            // kVocabularySlots - 1.
            EXPECT_TRUE(ok && n >= 0 && n < kVocabularySlots) << m.captured(0).toStdString();
        }
        const QString rendered = renderModelAnswer(bankIndex, names);
        // A brace left after rendering means a placeholder went unsubstituted.
        EXPECT_FALSE(rendered.contains(u'{') || rendered.contains(u'}')) << rendered.toStdString();
    }
}

TEST(ModelAnswersTest, DrawnNamesAreFilledInAndBracketedWhenTheyHoldABlank) {
    NameList names = schemaNameList();
    // Two of these four names hold a blank; slot 28 shows that tblPay stays bare while "Annual
    // income" gets brackets.
    names[3] = QStringLiteral("tblPay");
    names[4] = QStringLiteral("Annual income");
    names[12] = QStringLiteral("tblTax district");
    names[14] = QStringLiteral("Tax districtName");

    struct Case {
        int bankIndex;
        QString expected;
    };
    // The indices -1 and kBankRecordCount lie just outside the bank and must render as an empty
    // QString.
    const std::vector<Case> cases = {
        {28, QStringLiteral("SELECT SUM([Annual income]) FROM tblPay")},
        {46, QStringLiteral("INSERT INTO [tblTax district] ([Tax districtName],Tax) VALUES "
                            "('Jersey',29)")},
        {-1, QString()},
        {kBankRecordCount, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.bankIndex));
        EXPECT_EQ(renderModelAnswer(c.bankIndex, names), c.expected);
    }
}

}  // namespace
}  // namespace bsql
