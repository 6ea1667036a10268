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

// A window shows a name with its marks visible and, when it could turn the text beside it
// around (a mark, a letter written right to left), between an isolate and its end; a name
// written left to right is left as it is.
TEST(TextUtil, IsolatedNameShowsMarksAndIsolatesWhatTurns) {
    const QString isolate = QString::fromUtf16(u"\u2068"), end = QString::fromUtf16(u"\u2069");
    const std::vector<std::pair<QString, QString>> cases = {
        {"Berg_Anna", "Berg_Anna"},
        {QString::fromUtf8("\xc3\x85str\xc3\xb6m"), QString::fromUtf8("\xc3\x85str\xc3\xb6m")},
        {"\x1b[2J", "\\x1b[2J"},
        {QString::fromUtf16(u"Ann\u202Egnp.exe"), isolate + "Ann\\u202Egnp.exe" + end},
        {QString::fromUtf16(u"a\u200Eb"), isolate + "a\\u200Eb" + end},
        {QString::fromUtf16(u"\u2067x\u2069"), isolate + "\\u2067x\\u2069" + end},
        {QString::fromUtf16(u"\u05D3\u05E0\u05D4_1"),
         isolate + QString::fromUtf16(u"\u05D3\u05E0\u05D4_1") + end},
        {QString::fromUtf16(u"\u0633\u0627\u0631\u0627"),
         isolate + QString::fromUtf16(u"\u0633\u0627\u0631\u0627") + end},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(text::isolatedName(name), shown);
}

// What a word processor writes for quotes, dashes and the like, in the forms a Latin-1 file
// holds; Latin-1's own characters and every other one are left as they are.
TEST(TextUtil, PlainTypographyMapsWhatAWordProcessorWrites) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QString::fromUtf16(u"it\u2019s \u2018a\u2019"), "it's 'a'"},
        {QString::fromUtf16(u"\u201cLondon\u201d \u201eBerlin\u201f"), "\"London\" \"Berlin\""},
        {QString::fromUtf16(u"1990\u20132000 \u2014 \u2212"
                            "5"),
         "1990-2000 - -5"},
        {QString::fromUtf16(u"and so on\u2026"), "and so on..."},
        {QString::fromUtf16(u"a\u202fb\u2009c\u200bd"), "a b cd"},
        {QString::fromUtf16(u"\ufb01rm"), "firm"},
        {QString::fromUtf16(u"caf\u00e9\u00a0\u00ab\u00ad\u00bb"),
         QString::fromUtf16(u"caf\u00e9\u00a0\u00ab\u00ad\u00bb")},
        {QString::fromUtf16(u"\u7a0e"), QString::fromUtf16(u"\u7a0e")},
    };
    for (const auto& [typed, plain] : cases) EXPECT_EQ(text::plainTypography(typed), plain);
    EXPECT_EQ(text::firstBeyondLatin1(QString::fromUtf16(u"caf\u00e9 \u2019")), 6);
    EXPECT_EQ(text::firstBeyondLatin1(QString::fromUtf16(u"caf\u00e9")), 0);
}
