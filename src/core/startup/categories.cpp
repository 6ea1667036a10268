#include "startup/categories.h"

#include "questions/question_bank.h"

namespace bsql {

QString categoryString(const std::array<bool, 7>& chosen, bool schoolQuestions) {
    QString result;
    QString separator;
    for (int code = 0; code < 7; ++code) {
        if (chosen[code]) result += separator + QString::number(code);
        // The separator is due from the second box on, whether the first was ticked or not.
        separator = QStringLiteral(";");
    }
    if (schoolQuestions) result += separator + QChar(kSchoolQuestionsMarker);
    return result;
}

}  // namespace bsql
