#pragma once

#include <QString>
#include <array>

namespace bsql {

// The program's release and title, shown in the version label, the About box and message boxes.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 14;
inline const QString kApplicationTitle = QStringLiteral("Brenvals SQL");

QString versionText();  // "1.1.14"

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
