#pragma once

#include <QString>
#include <array>

#include "brenvals_version.h"

namespace bsql {

// The program's title, shown in the About box and message boxes.
inline const QString kApplicationTitle = QStringLiteral("Brenvals SQL");

// Lists of 101 slots (0..100), the fixed bound of the program's shared arrays.
inline constexpr int kListSlots = 101;
using NameList = std::array<QString, kListSlots>;

// Slots of the name lists: 0..15 the vocabulary, 16..82 the SQL words, 83 a blank, 84.. views.
inline constexpr int kVocabularySlots = 16;
inline constexpr int kFirstKeywordSlot = 16;
inline constexpr int kBlankSlot = 83;
inline constexpr int kFirstViewSlot = 84;

// The question record has at most 16 fields.
inline constexpr int kQuestionFieldCount = 16;
using QuestionFieldList = std::array<QString, kQuestionFieldCount>;

}  // namespace bsql
