#include "startup/categories.h"

namespace bsql {

QString categoryString(const std::array<bool, 7>& chosen) {
    QString result;
    QString separator;
    for (int code = 0; code < 7; ++code) {
        if (chosen[code]) result += separator + QString::number(code);
        // The separator is due from the second box on, whether the first was ticked or not.
        separator = QStringLiteral(";");
    }
    return result;
}

}  // namespace bsql
