#pragma once

#include <QString>
#include <QStringList>

#include "brenvals_core_export.h"

// Text operations in the program's own terms: positions count from 1, cutting keeps every piece
// (empty ones too), a replacement is one left-to-right pass that never rescans what it inserted,
// and every comparison is case-sensitive. None of them can read outside the text.
namespace bsql::text {

// Cuts text at every occurrence of sep, keeping empty pieces.
BRENVALS_CORE_EXPORT QStringList cut(const QString& text, const QString& sep);

// Replaces every occurrence of find in one left-to-right pass.
BRENVALS_CORE_EXPORT QString replaced(QString text, const QString& find, const QString& with);

// 1-based position of the first occurrence of what, or 0.
BRENVALS_CORE_EXPORT int positionOf(const QString& text, const QString& what, int fromPosition = 1);

// The text from 1-based position on; empty past the end. Positions below 1 count as 1.
BRENVALS_CORE_EXPORT QString fromPosition(const QString& text, int position);

// At most length characters from 1-based position. A negative length is the caller's fault and
// must be checked before; here it gives the empty text.
BRENVALS_CORE_EXPORT QString substringAt(const QString& text, int position, int length);

// The text before the first occurrence of sep (all of it when sep does not occur).
BRENVALS_CORE_EXPORT QString beforeFirst(const QString& text, const QString& sep);

// The first word: the text before the first blank.
inline QString firstWord(const QString& text) {
    return beforeFirst(text, QStringLiteral(" "));
}

// Text from a file or a name, made safe to show as plain text (a terminal, a CSV field): each
// control character (an escape sequence's ESC among them) as \xHH, and each mark that turns the
// direction of the text around (U+202E would show "Ann\u202Egnp.exe" as "Annexe.png") as \uHHHH.
BRENVALS_CORE_EXPORT QString visibleControls(const QString& text);

// A name as a window shows it: visibleControls, and when it holds a direction mark or a letter
// written right to left, isolated (U+2068 ... U+2069), so that it cannot turn the text beside it
// around. A name written left to right without marks is shown as it is.
BRENVALS_CORE_EXPORT QString isolatedName(const QString& name);

// Text from a word processor in the plain forms an answer file (Latin-1) can hold: curly quotes
// as ' and ", dashes and the minus sign as -, the ellipsis as ..., the spaces of typesetting as a
// blank, ligatures as their letters. Every other character is left as it is.
BRENVALS_CORE_EXPORT QString plainTypography(const QString& text);

// The first character of text that a Latin-1 file cannot hold (position from 1), or 0.
BRENVALS_CORE_EXPORT int firstBeyondLatin1(const QString& text);

// Removes leading and trailing blanks (only the blank character, not tabs or line breaks).
BRENVALS_CORE_EXPORT QString trimBlanks(const QString& text);

}  // namespace bsql::text
