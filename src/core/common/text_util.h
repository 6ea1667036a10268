#pragma once

#include <QString>
#include <QStringList>

// Text operations in the program's own terms: positions count from 1, cutting keeps every piece
// (empty ones too), a replacement is one left-to-right pass that never rescans what it inserted,
// and every comparison is case-sensitive. None of them can read outside the text.
namespace bsql::text {

// Cuts text at every occurrence of sep, keeping empty pieces.
QStringList cut(const QString& text, const QString& sep);

// Replaces every occurrence of find in one left-to-right pass.
QString replaced(QString text, const QString& find, const QString& with);

// 1-based position of the first occurrence of what, or 0.
int positionOf(const QString& text, const QString& what, int fromPosition = 1);

// The text from 1-based position on; empty past the end. Positions below 1 count as 1.
QString fromPosition(const QString& text, int position);

// At most length characters from 1-based position. A negative length is the caller's fault and
// must be checked before; here it gives the empty text.
QString substringAt(const QString& text, int position, int length);

// The text before the first occurrence of sep (all of it when sep does not occur).
QString beforeFirst(const QString& text, const QString& sep);

// The first word: the text before the first blank.
inline QString firstWord(const QString& text) {
    return beforeFirst(text, QStringLiteral(" "));
}

// Removes leading and trailing blanks (only the blank character, not tabs or line breaks).
QString trimBlanks(const QString& text);

}  // namespace bsql::text
