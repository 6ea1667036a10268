#pragma once

#include <QString>

#include "common/names.h"

namespace bsql {

struct NormaliseResult {
    QString text;   // the tidied statement
    int caret = 0;  // 0-based caret position, nothing selected
    QString error;  // the text for the message box (empty when nothing was reported)
};

// Tidies a statement into canonical spacing and spelling. caret is the 0-based caret position
// before the run; spelling is the option "Do not accept spelling mistakes".
NormaliseResult NormaliseStatement(const QString& text, int caret, const NameList& DisplayNames,
                                   bool spelling);

}  // namespace bsql
