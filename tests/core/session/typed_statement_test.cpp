/*
 * Checks two clean-ups of typed statement text: lineBreaksToBlanks turns line breaks into blanks,
 * and plainStatement replaces typographic characters with plain ones and reports the characters
 * outside Latin-1 that remain.
 */
#include "session/typed_statement.h"

#include <gtest/gtest.h>

namespace bsql {
namespace {

// A CR LF pair is one break and gives one blank, while LF CR counts as two breaks and gives two; a
// trailing break still leaves its blank, and tabs are untouched.
TEST(TypedStatement, LineBreaksBecomeOneBlankEach) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"SELECT *\r\nFROM t", "SELECT * FROM t"},
        {"SELECT *\nFROM t\n", "SELECT * FROM t "},
        {"SELECT *\rFROM t", "SELECT * FROM t"},
        {"a\r\n\r\nb", "a  b"},
        {"a\n\rb", "a  b"},
        {QStringLiteral("a\u2028b\u2029c"), "a b c"},
        {"no break\tat all", "no break\tat all"},
        {"", ""},
    };
    // The input is streamed into the failure message because the loop has no trace of its own to
    // tell the cases apart.
    for (const auto& c : cases)
        EXPECT_EQ(lineBreaksToBlanks(c.text), c.expected) << c.text.toStdString();
}

// A character with a plain form is replaced and not reported, so the closing quote of the fifth
// case becomes an apostrophe while only the two others are reported, the repeated one just once.
TEST(TypedStatement, TypographicCharactersBecomePlainAndTheRestIsNamed) {
    const struct {
        QString text;
        QString plain;
        QString outside;
    } cases[] = {
        {QStringLiteral("WHERE a = \u2018x\u2019 AND b = \u201Cy\u201D"),
         "WHERE a = 'x' AND b = \"y\"", ""},
        {QStringLiteral("a \u2013 b \u2014 c \u2212 1"), "a - b - c - 1", ""},
        {QStringLiteral("LIKE '\u2026'"), "LIKE '...'", ""},
        // Latin-1 stays as it is, non-breaking space included.
        {QStringLiteral("'\u00e9t\u00e9' \u00a0\u00ff"),
         QStringLiteral("'\u00e9t\u00e9' \u00a0\u00ff"), ""},
        // What has no plain form stays and is named once, in order, a character beyond the
        // first plane whole.
        {QStringLiteral("'\u20ac' '\u0416\u20ac' \u2019"),
         QStringLiteral("'\u20ac' '\u0416\u20ac' '"), QStringLiteral("\u20ac\u0416")},
        {QString::fromUtf8("'\xF0\x9F\x98\x80'"), QString::fromUtf8("'\xF0\x9F\x98\x80'"),
         QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The trace labels both expectations below with the input, so a failure points at its
        // case.
        SCOPED_TRACE(c.text.toStdString());
        const PlainStatement result = plainStatement(c.text);
        EXPECT_EQ(result.text, c.plain);
        EXPECT_EQ(result.outsideLatin1, c.outside);
    }
}

}  // namespace
}  // namespace bsql
