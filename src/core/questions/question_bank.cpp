#include "questions/question_bank.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <numeric>
#include <utility>
#include <vector>

#include "common/text_util.h"

namespace bsql {

QStringList recordFields(const QString& record) {
    // Each answer marked asks for the fields of its question's record several times (the
    // question box, the checker's fields, the log entry, the points), and a class asks for the
    // same few records thousands of times. The records are shared copies of the bank's, so a
    // hit usually compares one pointer.
    struct CutRecord {
        QString record;
        QStringList fields;
    };
    thread_local std::array<CutRecord, 64> cache;
    CutRecord& entry = cache[(quintptr(record.constData()) / alignof(char16_t)) % cache.size()];
    if (entry.fields.isEmpty() || entry.record != record)
        entry = {record, text::cut(record, QStringLiteral("::"))};
    return entry.fields;
}

std::optional<int> bankIndexAt(const QuestionSet& set, int position) {
    if (position < 0 || position >= kListSlots) return std::nullopt;
    const int bankIndex = set.questionOrder[position];
    if (bankIndex < 0 || bankIndex >= kListSlots) return std::nullopt;
    return bankIndex;
}

int questionPoints(const QString& pointsField) {
    bool ok = false;
    const int points = pointsField.trimmed().toInt(&ok);
    return ok ? points : 0;
}

void loadQuestionBank(QuestionSet& set) {
    const auto& records = bankRecords();
    for (int i = 0; i < kBankRecordCount; ++i) set.questionBank[i] = records[i];
}

void loadSchoolQuestions(QuestionSet& set, const QStringList& records) {
    for (int slot = kFirstSchoolSlot; slot < kListSlots; ++slot) {
        const qsizetype i = slot - kFirstSchoolSlot;
        set.questionBank[slot] = i < records.size() ? records[i] : QString();
    }
}

namespace {

void append(QuestionSet& set, int bankIndex) {
    if (set.questionCount < kListSlots) set.questionOrder[set.questionCount++] = bankIndex;
}

// Moves count of the values, drawn at random without repeats, to the front in the order drawn
// (a partial Fisher-Yates shuffle: one draw per value moved).
void drawToFront(std::vector<int>& values, int count, RandomSource& random) {
    const int size = static_cast<int>(values.size());
    for (int i = 0; i < count && i < size; ++i) {
        const int j = i + random.below(size - i);
        std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
    }
}

// Appends count of the school's slots (there are available of them), drawn at random.
void appendDrawnSchoolSlots(QuestionSet& set, int available, int count, RandomSource& random) {
    std::vector<int> pool(static_cast<std::size_t>(available));
    std::iota(pool.begin(), pool.end(), kFirstSchoolSlot);
    count = std::clamp(count, 0, available);
    drawToFront(pool, count, random);
    for (int i = 0; i < count; ++i) append(set, pool[static_cast<std::size_t>(i)]);
}

}  // namespace

int selectQuestions(QuestionSet& set, Mode programMode, RandomSource& random, int schoolInTest) {
    random.reseed();
    int last = -1;
    for (int bankIndex = 0; bankIndex < kListSlots && !set.questionBank[bankIndex].isEmpty();
         ++bankIndex) {
        set.savedSql[bankIndex].clear();
        last = bankIndex;
    }
    const int lastOfBank = std::min(last, kBankRecordCount - 1);
    const int schoolCount = std::max(0, last - kFirstSchoolSlot + 1);
    const QString& chosen = set.chosenCategories;
    // Plain substring search, as the codes are single digits; an empty code would be found
    // everywhere, so it is not taken.
    const auto categoryChosen = [&chosen](const QString& record) {
        const QString code = recordFields(record).value(0);
        return !code.isEmpty() && chosen.contains(code);
    };
    set.questionCount = 0;
    for (int g = 0; g <= lastOfBank; g += kGroupSize) {
        if (programMode == Mode::PractiseQuestions) {
            if (!categoryChosen(set.questionBank[g])) continue;
            for (int k = 0; k < kGroupSize; ++k) append(set, g + k);
        } else {
            append(set, g + random.below(kGroupSize));
        }
    }
    switch (programMode) {
        case Mode::PractiseQuestions: {
            const bool allOfSchool = chosen.contains(kSchoolQuestionsMarker);
            for (int slot = kFirstSchoolSlot; slot < kFirstSchoolSlot + schoolCount; ++slot)
                if (allOfSchool || categoryChosen(set.questionBank[slot])) append(set, slot);
            break;
        }
        case Mode::TestYourself:
            appendDrawnSchoolSlots(set, schoolCount, schoolCount, random);
            break;
        case Mode::Test:
            appendDrawnSchoolSlots(set, schoolCount, schoolInTest, random);
            break;
        case Mode::OwnStatements:
            break;
    }
    return set.questionCount - 1;
}

namespace {

// 1000 random swaps over positions 0..count-1.
void swapAround(QuestionSet& set, int count, RandomSource& random) {
    for (int i = 0; i < 1000; ++i) {
        int a = random.below(count);
        int b = random.below(count);
        std::swap(set.questionOrder[a], set.questionOrder[b]);
    }
}

}  // namespace

void shuffleQuestions(QuestionSet& set, RandomSource& random) {
    random.reseed();
    swapAround(set, set.questionCount, random);
}

void shuffleKeepingSchoolLast(QuestionSet& set, RandomSource& random) {
    random.reseed();
    const auto begin = set.questionOrder.begin();
    const auto end = begin + std::clamp(set.questionCount, 0, kListSlots);
    const auto school =
        std::stable_partition(begin, end, [](int bankIndex) { return !isSchoolSlot(bankIndex); });
    const int bankCount = static_cast<int>(school - begin);
    swapAround(set, bankCount, random);
    std::vector<int> tail(school, end);
    drawToFront(tail, static_cast<int>(tail.size()), random);
    std::copy(tail.begin(), tail.end(), school);
}

void unsortQuestions(QuestionSet& set) {
    for (int i = 0; i < set.questionCount; ++i) {
        int m = i;
        for (int j = i; j < set.questionCount; ++j)
            if (set.questionOrder[m] > set.questionOrder[j]) m = j;
        if (m != i) std::swap(set.questionOrder[i], set.questionOrder[m]);
    }
}

}  // namespace bsql
