#pragma once

// A school's own questions for the tests of tests that ask them: each is a bank record under
// another text, so the bank's model answer of that record answers it right.
#include <QString>
#include <QStringList>
#include <vector>

#include "questions/model_answers.h"
#include "questions/question_bank.h"

namespace bsql::testing {

struct SchoolQuestion {
    int like = 0;  // the bank slot whose fields (and model answer) it has
    QString text;
};

inline QString schoolRecord(const SchoolQuestion& question) {
    QStringList fields = recordFields(bankRecords()[std::size_t(question.like)]);
    fields[2] = question.text;
    return fields.join(QStringLiteral("::"));
}

// Three questions of a school: slots 56, 57 and 58 once loaded.
inline const std::vector<SchoolQuestion>& schoolQuestions() {
    static const std::vector<SchoolQuestion> questions = {
        {1, QStringLiteral("Our school asks: everything the register holds on the second table.")},
        {17, QStringLiteral("Our school asks: the rows of London.")},
        {33, QStringLiteral("Our school asks: the two tables joined.")},
    };
    return questions;
}

// The records of the first count of them.
inline QStringList schoolRecords(int count = 3) {
    QStringList records;
    for (int i = 0; i < count && i < int(schoolQuestions().size()); ++i)
        records << schoolRecord(schoolQuestions()[std::size_t(i)]);
    return records;
}

// The same number of records with texts of another school.
inline QStringList otherSchoolRecords(int count = 3) {
    QStringList records;
    for (int i = 0; i < count && i < int(schoolQuestions().size()); ++i)
        records << schoolRecord({schoolQuestions()[std::size_t(i)].like,
                                 QStringLiteral("Another school asks question %1.").arg(i + 1)});
    return records;
}

// The model answer of a slot in the drawn names: the bank's, or for a school's slot that of
// the bank record it was made from; none for a school's slot past these questions (a forged
// code's).
inline QString modelAnswerOf(int slot, const NameList& names) {
    if (!isSchoolSlot(slot)) return renderModelAnswer(slot, names);
    const std::size_t school = std::size_t(slot - kFirstSchoolSlot);
    if (school >= schoolQuestions().size()) return {};
    return renderModelAnswer(schoolQuestions()[school].like, names);
}

}  // namespace bsql::testing
