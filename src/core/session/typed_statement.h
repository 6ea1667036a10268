#pragma once

#include <QString>

#include "brenvals_core_export.h"

// What the statement box may hold. Every answer is logged as one line of single-byte text, so a
// statement must fit on one line and in Latin-1; the box applies these rules as text is typed or
// pasted, and Enter applies them again before anything is logged.
namespace bsql {

// Each line break (CR LF, CR, LF, the Unicode line and paragraph separators) becomes one blank.
BRENVALS_CORE_EXPORT QString lineBreaksToBlanks(const QString& text);

struct BRENVALS_CORE_EXPORT PlainStatement {
    QString text;           // typographic quotes, dashes and the like in their plain forms
    QString outsideLatin1;  // the characters still outside Latin-1, each once, in text order
};

// Replaces the characters that word processors and web pages put in place of the plain ones
// (‘ ’ “ ” – — … and the like) and says which characters are still outside Latin-1 and so
// cannot be saved as they are.
BRENVALS_CORE_EXPORT PlainStatement plainStatement(const QString& text);

}  // namespace bsql
