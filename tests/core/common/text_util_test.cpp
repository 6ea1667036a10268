#include "common/text_util.h"

#include <gtest/gtest.h>

#include "questions/question_bank.h"

using namespace bsql;

// Cutting keeps every piece, empty ones included, and takes the separators from the left
// without overlapping, as the program's records expect.
TEST(TextUtil, CutKeepsEveryPiece) {
    struct Case {
        QString text, sep;
        QStringList pieces;
    };
    const std::vector<Case> cases = {
        {"", "::", {""}},
        {"a", "::", {"a"}},
        {"a::b", "::", {"a", "b"}},
        {"::a::", "::", {"", "a", ""}},
        {"a::::b", "::", {"a", "", "b"}},
        {"a:::b", "::", {"a", ":b"}},
        {"a:b:c", "::", {"a:b:c"}},
        {"::", "::", {"", ""}},
        {":", "::", {":"}},
        {"aab", "ab", {"a", ""}},
        {"abab", "ab", {"", "", ""}},
        {"a;b;;c", ";", {"a", "b", "", "c"}},
        {QStringLiteral(u"x\u00BDy\u00BD"), QStringLiteral(u"\u00BD"), {"x", "y", ""}},
        {"abc", "", {"abc"}},
        {"ab", "abc", {"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + " / " + c.sep).toStdString());
        EXPECT_EQ(text::cut(c.text, c.sep), c.pieces);
        if (!c.sep.isEmpty()) {
            EXPECT_EQ(text::cut(c.text, c.sep), c.text.split(c.sep, Qt::KeepEmptyParts));
        }
    }
    // Every record of the bank cuts as the library's own split would.
    for (const QString& record : bankRecords())
        EXPECT_EQ(text::cut(record, QStringLiteral("::")),
                  record.split(QStringLiteral("::"), Qt::KeepEmptyParts));
}
