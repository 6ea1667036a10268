#include "common/text_util.h"

#include <gtest/gtest.h>

#include <vector>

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

// Names from files are shown as text: no control character reaches a terminal, and no mark
// turns the text around; everything else stays as it is.
TEST(TextUtil, VisibleControlsShowsControlsAndDirectionMarks) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"Berg_Anna.txt", "Berg_Anna.txt"},
        {QString::fromUtf8("\xc3\x85str\xc3\xb6m.txt"),
         QString::fromUtf8("\xc3\x85str\xc3\xb6m.txt")},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\tb\r\n", "a\\x09b\\x0d\\x0a"},
        {QString::fromUtf16(u"x\u0085y\u007f"), "x\\x85y\\x7f"},
        {QString::fromUtf16(u"Ann\u202Egnp.exe"), "Ann\\u202Egnp.exe"},
        {QString::fromUtf16(u"\u2066a\u2069\u200F\u061C"), "\\u2066a\\u2069\\u200F\\u061C"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(text::visibleControls(text), shown);
}
