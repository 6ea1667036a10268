#pragma once

// Answer files as students' tests leave them, for the tests of marking.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "answerlog/answer_log.h"
#include "common/text_file.h"
#include "database/working_database.h"
#include "marking/grading.h"
#include "questions/model_answers.h"
#include "questions/question_bank.h"
#include "schema/vocabulary.h"
#include "school_questions.h"
#include "session/question_flow.h"
#include "test_support.h"

namespace bsql::testing {

// A written answer file, with what its marking must give.
struct MadeAnswerFile {
    QString path;
    NameList names;  // the drawn names of the test
    int scored = 0;
    int possible = 0;
    int wrong = 0;
};

// The names the hand-made files below are written in.
inline NameList handMadeNames() {
    SeededRandom random(7);
    NameList names, schema;
    drawVocabulary(names, schema, random);
    return names;
}

// Statements that are wrong for any question: empty, a word the normaliser does not know, and
// the model answer of a question of another group.
inline QString wrongStatement(int kind, int bankIndex, const NameList& names) {
    switch (kind % 3) {
        case 0:
            return {};
        case 1:
            return QStringLiteral("SELEKT * FROM ") + names[0];
        default:
            return renderModelAnswer((bankIndex + kGroupSize) % kBankRecordCount, names);
    }
}

// A test drawn as mode 3 draws one (names, one variant of each group, the shuffle, the code),
// every question answered with its model answer except the positions (from 0) in wrong;
// replace gives the statement of a position outright, and such a position counts as wrong.
inline MadeAnswerFile makeAnswerFile(const QString& path, std::uint64_t seed,
                                     const std::set<int>& wrong,
                                     const std::map<int, QString>& replace = {}) {
    SeededRandom random(seed);
    MadeAnswerFile made;
    made.path = path;
    NameList schema;
    drawVocabulary(made.names, schema, random);
    QuestionSet set;
    loadQuestionBank(set);
    selectQuestions(set, Mode::Test, random);
    shuffleQuestions(set, random);
    const QString code = answerlog::encodeTestCode(
        answerlog::drawTestCodeKeys(random), set.questionOrder.data(), set.questionCount, 3, 5);
    for (int p = 0; p < set.questionCount; ++p) {
        const int bankIndex = set.questionOrder[p];
        const int points = questionPoints(recordFields(set.questionBank[bankIndex]).value(1));
        made.possible += points;
        if (replace.count(p)) {
            set.savedSql[bankIndex] = replace.at(p);
            ++made.wrong;
        } else if (wrong.count(p)) {
            set.savedSql[bankIndex] = wrongStatement(p, bankIndex, made.names);
            ++made.wrong;
        } else {
            set.savedSql[bankIndex] = renderModelAnswer(bankIndex, made.names);
            made.scored += points;
        }
    }
    EXPECT_EQ(set.questionCount, answerlog::kTestQuestions);
    EXPECT_TRUE(textfile::writeWhole(path, answerlog::answerFileText(made.names, code, set)));
    return made;
}

// The log that the examination leaves for a generated file, as bytes: marked on a working copy
// of the master on disk, as the desktop program marks it, under the time limit when one is
// given. It cross-checks the in-memory marking of files no fixture covers; where a fixed
// expectation is wanted, use the fixtures below, whose logs do not move with the code.
inline QByteArray referenceLog(const QString& path, int timeLimitSeconds = 0) {
    QString why;
    const auto file = answerlog::readAnswerFile(path, {}, &why);
    EXPECT_TRUE(file) << why.toStdString();
    if (!file) return {};
    QTemporaryDir dir;
    DbError error;
    auto database = WorkingDatabase::openFile(copyMaster(dir), &error);
    EXPECT_TRUE(database) << error.display().toStdString();
    if (!database) return {};
    database->setTimeLimit(timeLimitSeconds);
    return textfile::encode(marking::gradeAnswerFile(*file, *database).log);
}

// Answer files kept in tests/fixtures/answers with the examination log each must give, byte for
// byte, reasoned from the marking rules and checked by hand (the folder's README says what each
// answer shows).
struct AnswerFixture {
    QString name;  // the file's base name: NAME.txt is the answer file, NAME.log its log
    int scored = 0;
    int possible = 0;
    int wrong = 0;
};

inline const std::vector<AnswerFixture>& answerFixtures() {
    static const std::vector<AnswerFixture> fixtures = {
        {QStringLiteral("Berg_Anna"), 21, 29, 4},
        {QStringLiteral("Lund_Eva"), 15, 29, 6},
        {QStringLiteral("Holm_Per"), 29, 29, 0},
        {QStringLiteral("Ek_Sara"), 16, 29, 7},
    };
    return fixtures;
}

inline QString fixturePath(const QString& fileName) {
    return QStringLiteral(BRENVALS_SOURCE_DIR "/tests/fixtures/answers/") + fileName;
}

// The log an answer fixture must give.
inline QByteArray fixtureLog(const QString& name) {
    QFile file(fixturePath(name + QStringLiteral(".log")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Copies an answer fixture to path, so a test can give it the name it needs.
inline QString copyAnswerFixture(const QString& name, const QString& path) {
    EXPECT_TRUE(QFile::copy(fixturePath(name + QStringLiteral(".txt")), path))
        << path.toStdString();
    return path;
}

// A block of an answer file written by hand: the position (from 1), the bank question whose text
// it holds and the statement.
struct HandBlock {
    int position = 1;
    int bankIndex = 0;
    QString statement;
};

// Writes an answer file whose code names order (one bank slot per position, whatever they are)
// and the date, with the blocks given; statements are written in names drawn from seed 7.
inline QString writeHandMadeAnswerFile(const QString& path,
                                       const std::array<int, answerlog::kTestQuestions>& order,
                                       int month, int day, const std::vector<HandBlock>& blocks) {
    const NameList names = handMadeNames();
    QString text;
    for (int i = 0; i < kVocabularySlots; ++i) text += names[i] + QStringLiteral("\r\n");
    text += answerlog::encodeTestCode({61, 72, 117}, order.data(), answerlog::kTestQuestions, month,
                                      day) +
            QStringLiteral("\r\n");
    for (const HandBlock& block : blocks)
        text += answerlog::questionBlock(block.position, bankRecords()[block.bankIndex],
                                         block.statement);
    EXPECT_TRUE(textfile::writeWhole(path, text)) << path.toStdString();
    return path;
}

// The first variant of each group, in bank order: a test's order.
inline std::array<int, answerlog::kTestQuestions> firstVariantOrder() {
    std::array<int, answerlog::kTestQuestions> order{};
    for (int p = 0; p < answerlog::kTestQuestions; ++p) order[p] = p * kGroupSize;
    return order;
}

// A test of the first variants, every question answered with its model answer, on a date.
inline QString writeFirstVariantsFile(const QString& path, int month, int day) {
    const auto order = firstVariantOrder();
    std::vector<HandBlock> blocks;
    for (int p = 0; p < answerlog::kTestQuestions; ++p)
        blocks.push_back({p + 1, order[p], renderModelAnswer(order[p], handMadeNames())});
    return writeHandMadeAnswerFile(path, order, month, day, blocks);
}

// A file that once scored 14 of 14: its code names slot 0 at every position, and its one block
// answers that question right.
inline QString writeSlotZeroEverywhereFile(const QString& path) {
    std::array<int, answerlog::kTestQuestions> order{};
    order.fill(0);
    return writeHandMadeAnswerFile(path, order, 3, 5,
                                   {{1, 0, renderModelAnswer(0, handMadeNames())}});
}

// A file whose code names the first variants while every block asks the question after its own
// (the next variant of the group), all answered right.
inline QString writeOtherQuestionsFile(const QString& path) {
    const auto order = firstVariantOrder();
    std::vector<HandBlock> blocks;
    for (int p = 0; p < answerlog::kTestQuestions; ++p)
        blocks.push_back({p + 1, order[p] + 1, renderModelAnswer(order[p] + 1, handMadeNames())});
    return writeHandMadeAnswerFile(path, order, 3, 5, blocks);
}

// The first variants of the bank followed by the school's slots given, with the last school
// slot swapped to position 3 so that a school question is asked among the bank's.
inline std::vector<int> firstVariantsAndSchool(const std::vector<int>& schoolSlots) {
    const auto first = firstVariantOrder();
    std::vector<int> order(first.begin(), first.end());
    order.insert(order.end(), schoolSlots.begin(), schoolSlots.end());
    if (!schoolSlots.empty()) std::swap(order[2], order.back());
    return order;
}

// A test with the school's questions (school: the records its texts are written from) whose
// code names order, in the names of seed 7, every position answered with its model answer but
// those (from 0) in wrong, which are left empty.
inline MadeAnswerFile writeSchoolTestFile(const QString& path, const QStringList& school,
                                          const std::vector<int>& order,
                                          const std::set<int>& wrong = {}) {
    MadeAnswerFile made;
    made.path = path;
    made.names = handMadeNames();
    QString text;
    for (int i = 0; i < kVocabularySlots; ++i) text += made.names[i] + QStringLiteral("\r\n");
    text += answerlog::encodeTestCode({61, 72, 117}, order.data(), int(order.size()), 3, 5) +
            QStringLiteral("\r\n");
    for (int p = 0; p < int(order.size()); ++p) {
        const int slot = order[std::size_t(p)];
        const QString record = isSchoolSlot(slot) ? school.value(slot - kFirstSchoolSlot)
                                                  : bankRecords()[std::size_t(slot)];
        const int points = questionPoints(recordFields(record).value(1));
        made.possible += points;
        QString statement;
        if (wrong.count(p)) {
            ++made.wrong;
        } else {
            statement = modelAnswerOf(slot, made.names);
            made.scored += points;
        }
        text += answerlog::questionBlock(p + 1, record, statement);
    }
    EXPECT_TRUE(textfile::writeWhole(path, text)) << path.toStdString();
    return made;
}

}  // namespace bsql::testing
