#pragma once

#include <QString>

#include "brenvals_core_export.h"
#include "common/name_lists.h"

namespace bsql {

struct BRENVALS_CORE_EXPORT NormaliseResult {
    QString text;    // the tidied statement
    int caret = 0;   // 0-based caret position
    int anchor = 0;  // the other end of the selection; equal to caret when nothing is selected
    QString error;   // the text for the message box (empty when nothing was reported)
};

// Tidies a statement into canonical spacing and spelling. caret is the 0-based caret position
// before the run; spelling is the option "Do not accept spelling mistakes". The caret comes back
// after the same typed character it stood after (or, when the tidy removed that character, after
// the nearest one before it that stayed), so typing goes on where it was.
BRENVALS_CORE_EXPORT NormaliseResult normaliseStatement(const QString& text, int caret,
                                                        const NameList& displayNames,
                                                        bool spelling);
// The same with a selection from anchor to caret; both ends are carried over alike.
BRENVALS_CORE_EXPORT NormaliseResult normaliseStatement(const QString& text, int caret, int anchor,
                                                        const NameList& displayNames,
                                                        bool spelling);

}  // namespace bsql
