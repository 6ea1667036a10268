#pragma once

#include <QString>
#include <array>
#include <optional>

#include "brenvals_core_export.h"
#include "common/modes.h"
#include "common/name_lists.h"
#include "common/random.h"

namespace bsql {

inline constexpr int kBankRecordCount = 56;
inline constexpr int kGroupSize = 4;

// A school's own questions take the slots after the bank's, in the order of the school's file.
inline constexpr int kFirstSchoolSlot = kBankRecordCount;
inline constexpr int kMaxSchoolQuestions = kListSlots - kBankRecordCount;
inline constexpr bool isSchoolSlot(int bankIndex) {
    return bankIndex >= kFirstSchoolSlot && bankIndex < kListSlots;
}

// In chosenCategories: all of the school's questions, whatever their category.
inline constexpr char16_t kSchoolQuestionsMarker = u'S';

// The fixed records of the bank, slot 0 to 55.
BRENVALS_CORE_EXPORT const std::array<QString, kBankRecordCount>& bankRecords();

// The question set of a run: the bank, the chosen order and the statements left per bank index.
struct BRENVALS_CORE_EXPORT QuestionSet {
    std::array<QString, kListSlots> questionBank;  // slots 56..100 stay empty
    std::array<int, kListSlots> questionOrder{};   // position -> bank index
    int questionCount = 0;
    // Mode 1 only: the chosen category codes, e.g. "0;3;4" or ";2;5", and the marker
    // kSchoolQuestionsMarker ("S") for "The school's questions", e.g. ";2;S" or ";S".
    QString chosenCategories;
    std::array<QString, kListSlots> savedSql;  // indexed by bank index
};

// Fields of a record cut at "::" (all of them, even beyond 16).
BRENVALS_CORE_EXPORT QStringList recordFields(const QString& record);

// The bank question asked at a position of the set: none when the position or the index it holds
// is outside the lists.
BRENVALS_CORE_EXPORT std::optional<int> bankIndexAt(const QuestionSet& set, int position);

// The points a question is worth during an examination: field 1 of its record.
BRENVALS_CORE_EXPORT int questionPoints(const QString& pointsField);

// Stores the 56 records in slots 0..55; touches nothing else.
BRENVALS_CORE_EXPORT void loadQuestionBank(QuestionSet& set);

// Stores a school's records in slots 56 onwards (no more than fit) and empties the slots after
// them; records is what a sound question file holds.
BRENVALS_CORE_EXPORT void loadSchoolQuestions(QuestionSet& set, const QStringList& records);

// Builds questionOrder and questionCount for the mode and clears the saved statements. The
// bank's slots are groups of four; the school's questions (slots 56 up to the first empty one)
// stand alone. Mode 1 takes all four variants of each chosen category in bank order, then the
// school's questions of the chosen categories in slot order (all of them when the marker is
// chosen). Mode 2 takes one random variant per group, then all the school's questions in a
// random order. Mode 3 takes one random variant per group, then schoolInTest of the school's
// questions drawn at random (no more than there are). The draws for the groups come first, so a
// set without school questions is drawn as it always was. Returns the new maximum of the
// question scroll bar, questionCount - 1.
BRENVALS_CORE_EXPORT int selectQuestions(QuestionSet& set, Mode programMode, RandomSource& random,
                                         int schoolInTest = 0);

// 1000 random swaps over positions 0..questionCount-1. The test code that a test writes after
// the shuffle is the caller's business (see the program state's shuffle).
BRENVALS_CORE_EXPORT void shuffleQuestions(QuestionSet& set, RandomSource& random);

// Testing oneself asks the school's questions after the bank's: the bank's questions get the
// same 1000 swaps among themselves (the same draws as shuffleQuestions for a set without school
// questions), then the school's a random order of their own after them.
BRENVALS_CORE_EXPORT void shuffleKeepingSchoolLast(QuestionSet& set, RandomSource& random);

// Selection sort back into ascending bank order.
BRENVALS_CORE_EXPORT void unsortQuestions(QuestionSet& set);

}  // namespace bsql
