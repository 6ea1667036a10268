#pragma once

#include <QString>
#include <array>

#include "brenvals_core_export.h"

namespace bsql {

// The category string of the practice mode: the codes 0..6 of the ticked boxes in ascending
// order, each preceded by ";" unless it is code 0. A string without code 0 therefore begins
// with ";" (";6" for the update questions alone). The line "The school's questions" adds ";"
// and the marker kSchoolQuestionsMarker at the end (";2;S", or ";S" for them alone).
BRENVALS_CORE_EXPORT QString categoryString(const std::array<bool, 7>& chosen,
                                            bool schoolQuestions = false);

}  // namespace bsql
