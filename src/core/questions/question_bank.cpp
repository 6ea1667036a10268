#include "questions/question_bank.h"

#include <utility>

#include "common/text_util.h"

namespace bsql {

QStringList recordFields(const QString& record) {
    return text::cut(record, QStringLiteral("::"));
}

void LoadQuestionBank(QuestionSet& set) {
    const auto& records = bankRecords();
    for (int i = 0; i < kBankRecordCount; ++i) set.QuestionBank[i] = records[i];
}

int SelectQuestions(QuestionSet& set, Mode ProgramMode, RandomSource& random) {
    random.reseed();
    int last = -1;
    for (int slot = 0; slot < kListSlots && !set.QuestionBank[slot].isEmpty(); ++slot) {
        set.SavedSQL[slot].clear();
        last = slot;
    }
    set.QuestionCount = 0;
    for (int g = 0; g <= last; g += kGroupSize) {
        if (ProgramMode == Mode::PractiseQuestions) {
            QString code = recordFields(set.QuestionBank[g]).value(0);
            // Plain substring search, as the codes are single digits; an empty code would be
            // found everywhere, so it is not taken.
            if (code.isEmpty() || !set.ChosenCategories.contains(code)) continue;
            for (int k = 0; k < kGroupSize && set.QuestionCount < kListSlots; ++k)
                set.QuestionOrder[set.QuestionCount++] = g + k;
        } else {
            if (set.QuestionCount < kListSlots)
                set.QuestionOrder[set.QuestionCount++] = g + random.below(kGroupSize);
        }
    }
    return set.QuestionCount - 1;
}

void QuestionsShuffle(QuestionSet& set, RandomSource& random) {
    random.reseed();
    for (int i = 0; i < 1000; ++i) {
        int a = random.below(set.QuestionCount);
        int b = random.below(set.QuestionCount);
        std::swap(set.QuestionOrder[a], set.QuestionOrder[b]);
    }
}

void QuestionsUnSort(QuestionSet& set) {
    for (int i = 0; i < set.QuestionCount; ++i) {
        int m = i;
        for (int j = i; j < set.QuestionCount; ++j)
            if (set.QuestionOrder[m] > set.QuestionOrder[j]) m = j;
        if (m != i) std::swap(set.QuestionOrder[i], set.QuestionOrder[m]);
    }
}

}  // namespace bsql
