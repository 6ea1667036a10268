#pragma once

// Answer files made by hand for the tests of the answer log, the examination and the marking.
#include <QString>
#include <QStringList>

#include "answerlog/answer_log.h"
#include "questions/question_bank.h"

namespace bsql::testing {

// The first variant of each group, in bank order: model answers then run in an order in which
// each of them succeeds.
inline QuestionSet firstVariants() {
    QuestionSet set;
    loadQuestionBank(set);
    set.questionCount = answerlog::kTestQuestions;
    for (int p = 0; p < answerlog::kTestQuestions; ++p) set.questionOrder[p] = p * kGroupSize;
    return set;
}

inline QString codeFor(const QuestionSet& set, int month = 3, int day = 5) {
    return answerlog::encodeTestCode({61, 72, 117}, set.questionOrder.data(), set.questionCount,
                                     month, day);
}

inline QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The lines of a valid file: names, code, and the given blocks.
inline QStringList fileLines(const QStringList& blocks) {
    QStringList lines;
    for (int i = 0; i < kVocabularySlots; ++i) lines << QStringLiteral("name%1").arg(i);
    lines << codeFor(firstVariants());
    return lines + blocks;
}

}  // namespace bsql::testing
