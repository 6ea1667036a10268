#include <gtest/gtest.h>

#include "database/dialect.h"

using namespace bsql;

// VACUUM INTO is refused however it is spelt; the words in quotes, brackets and comments, or
// inside longer words, are no such statement.
TEST(DialectForms, OnlyVacuumIntoIsRefused) {
    struct Case {
        QString statement;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"VACUUM INTO 'copy.db'", true},
        {"vacuum into 'copy.db'", true},
        {"VaCuUm main\nINTO 'copy.db'", true},
        {"  vacuum/**/into'x'", true},
        {"VACUUM", false},
        {"VACUUM main", false},
        {"SELECT * FROM tblCompany", false},
        {"INSERT INTO tblCompany (Name) VALUES ('vacuum')", false},
        {"SELECT [vacuum into] FROM t", false},
        {"SELECT 1 -- vacuum into", false},
        {"SELECT vacuums FROM t INTO", false},
        {"VACUU INTO 'x'", false},
        {QStringLiteral(u"V\u00C1CUUM INTO 'x'"), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        EXPECT_EQ(isRefusedStatement(c.statement), c.refused);
    }
}

// The DELETE forms are found in any letter case and with any blanks before them; a statement that
// only holds the word elsewhere is left as it is.
TEST(DialectForms, DeleteFormsInAnyLetterCase) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"DeLeTe * FrOm t", "DeLeTe FrOm t"},
        {"  delete *  from t", "  delete from t"},
        {"\tDELETE tblCompany.* FROM tblCompany", "\tDELETE FROM tblCompany"},
        {"SELECT x FROM deleted", "SELECT x FROM deleted"},
        {"UPDATE t SET note='delete * from t'", "UPDATE t SET note='delete * from t'"},
        {QStringLiteral(u"D\u00C9LETE * FROM t"), QStringLiteral(u"D\u00C9LETE * FROM t")},
        {"SELECT * FROM t", "SELECT * FROM t"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(toEngineDialect(in), out) << in.toStdString();
}
