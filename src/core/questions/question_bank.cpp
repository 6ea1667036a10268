#include "questions/question_bank.h"

#include <QtGlobal>
#include <array>
#include <utility>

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

int selectQuestions(QuestionSet& set, Mode programMode, RandomSource& random) {
    random.reseed();
    int last = -1;
    for (int bankIndex = 0; bankIndex < kListSlots && !set.questionBank[bankIndex].isEmpty();
         ++bankIndex) {
        set.savedSql[bankIndex].clear();
        last = bankIndex;
    }
    set.questionCount = 0;
    for (int g = 0; g <= last; g += kGroupSize) {
        if (programMode == Mode::PractiseQuestions) {
            QString code = recordFields(set.questionBank[g]).value(0);
            // Plain substring search, as the codes are single digits; an empty code would be
            // found everywhere, so it is not taken.
            if (code.isEmpty() || !set.chosenCategories.contains(code)) continue;
            for (int k = 0; k < kGroupSize && set.questionCount < kListSlots; ++k)
                set.questionOrder[set.questionCount++] = g + k;
        } else {
            if (set.questionCount < kListSlots)
                set.questionOrder[set.questionCount++] = g + random.below(kGroupSize);
        }
    }
    return set.questionCount - 1;
}

void shuffleQuestions(QuestionSet& set, RandomSource& random) {
    random.reseed();
    for (int i = 0; i < 1000; ++i) {
        int a = random.below(set.questionCount);
        int b = random.below(set.questionCount);
        std::swap(set.questionOrder[a], set.questionOrder[b]);
    }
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
