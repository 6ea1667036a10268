/*
 * Checks the test code, the log text and the answer files of the answer log. A code packs three
 * keys, one character per asked position, and a month and day. It is checked by round trip,
 * against hand-made bytes, and against codes that must be refused with a reason. Answer files are
 * built as text, then read back by parseAnswerFile, with questionsMatchCode as a separate step.
 * Further cases cover the group and school-slot rules, hostile or missing files, CR LF line
 * splitting, safe file names, and saves that run out of room.
 */
#include "answerlog/answer_log.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <tuple>

#include "answer_file_lines.h"
#include "common/text_file.h"
#include "database/working_database.h"
#include "hostile_files.h"
#include "marking/grading.h"
#include "questions/model_answers.h"
#include "schema/vocabulary.h"
#include "school_questions.h"
#include "scripted_random.h"
#include "teacherlogin/teacher_login.h"
#include "test_support.h"

namespace bsql::answerlog {
namespace {

using bsql::testing::codeFor;
using bsql::testing::fileLines;
using bsql::testing::firstVariants;
using bsql::testing::linesOf;

// Encodes an order with each key triple and date, then decodes it and expects the same order and
// date back. The triples put x, y and z at the ends of their ranges (50 to 79, 50 to 79, 100 to
// 129) in every mix.
TEST(TestCode, RoundTripsTheOrderAndTheDateForEveryKey) {
    struct Case {
        TestCodeKeys keys;
        int bankIndex;  // every position of the order gets slot, slot + 1, ...
        int month, day;
    };
    const std::vector<Case> cases = {
        {{50, 50, 100}, 0, 1, 1},    {{79, 79, 129}, 42, 12, 31}, {{50, 79, 129}, 0, 1, 1},
        {{79, 50, 100}, 42, 12, 31}, {{79, 50, 129}, 42, 12, 31}, {{50, 79, 100}, 0, 1, 1},
        {{64, 71, 113}, 20, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys.x << "," << c.keys.y << "," << c.keys.z);
        // The order is bankIndex and the 13 slots after it, so bankIndex 42 ends at slot 55.
        // Several slots of one group are accepted here, because decodeTestCode alone does not
        // check groups.
        std::array<int, kTestQuestions> order{};
        for (int p = 0; p < kTestQuestions; ++p) order[p] = c.bankIndex + p;
        const QString code = encodeTestCode(c.keys, order.data(), kTestQuestions, c.month, c.day);
        ASSERT_EQ(code.size(), kTestCodeLength);
        // The bounds follow from the rule. The lowest character is a question at slot 0 with x =
        // 50, y = 79, z = 100: 50 + 0 - 79 + 100 - 50 = 21, above CR and LF. The highest is
        // December with x = 79, y = 50, z = 129: 2 * 79 + 12 - 50 + 129 - 50 = 199.
        for (QChar ch : code) {
            // Never a line end, and one byte each in the file.
            EXPECT_GE(ch.unicode(), 21);
            EXPECT_LE(ch.unicode(), 199);
        }
        QString why;
        const auto decoded = decodeTestCode(code, &why);
        ASSERT_TRUE(decoded) << why.toStdString();
        EXPECT_EQ(decoded->order, std::vector<int>(order.begin(), order.end()));
        EXPECT_EQ(decoded->month, c.month);
        EXPECT_EQ(decoded->day, c.day);
        // Through the file and back: the bytes are the characters.
        EXPECT_EQ(textfile::decode(textfile::encode(code)), code);
    }
}

TEST(TestCode, KeysAreDrawnFromTheirRanges) {
    // A scripted draw of 0.0 must give the bottom of every key's range and 0.9999 its top, which
    // pins the ranges to 50 to 79 for x and y and 100 to 129 for z.
    ScriptedRandom low({0.0}), high({0.9999});
    const TestCodeKeys lowest = drawTestCodeKeys(low), highest = drawTestCodeKeys(high);
    EXPECT_EQ(lowest.x, 50);
    EXPECT_EQ(lowest.y, 50);
    EXPECT_EQ(lowest.z, 100);
    EXPECT_EQ(highest.x, 79);
    EXPECT_EQ(highest.y, 79);
    EXPECT_EQ(highest.z, 129);
}

TEST(TestCode, CodesThatDoNotDecodeSayWhy) {
    const QuestionSet set = firstVariants();
    const QString good = codeFor(set);
    auto withChar = [&](int index, int code) {
        QString bad = good;
        bad[index] = QChar(code);
        return bad;
    };
    // Each bad character is worked out from the rule with x = 61, y = 72, z = 117. At index 5
    // (position 3), slot 101 gives 61 + 101 - 72 + 117 - 50 = 157 and slot -1 gives 55. At index
    // 17, month 13 gives 130. At index 18, day 0 gives 128. Index 0 gets 49, one below the lowest
    // key.
    const int x = 61, y = 72, z = 117;
    // The 25-position case keeps the 3 key characters and the 14 question characters, adds 11 more
    // that each name slot 60 (61 + 60 - 72 + 117 - 50 = 116), and ends with the last 2: 30
    // characters in all.
    const std::vector<std::pair<const char*, QString>> cases = {
        {"one character short", good.left(kTestCodeLength - 1)},
        {"one character too many", good + QLatin1Char('A')},
        {"empty", QString()},
        {"a key out of range", withChar(0, 49)},
        {"a slot past the school's slots", withChar(5, x + 101 - y + z - 50)},
        {"25 positions",
         good.left(3 + kTestQuestions) + QString(11, QChar(x + 60 - y + z - 50)) + good.right(2)},
        {"a slot below the bank", withChar(5, x - 1 - y + z - 50)},
        {"month 13", withChar(17, 2 * x + 13 - y + z - 50)},
        {"day 0", withChar(18, x + 0 + z - 50)},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        QString why;
        EXPECT_FALSE(decodeTestCode(code, &why));
        // A refusal without a reason fails as well, since the reason is what a caller shows.
        EXPECT_FALSE(why.isEmpty());
    }
}

// Codes worked out by hand from the rule, so that the encoder and the decoder cannot drift
// together. For the first row, x = 61, y = 72, z = 117: a question character is
// 61 + q - 72 + 117 - 50 = 56 + q (slot 0 gives 0x38, slot 52 gives 0x6C), the month
// 2 * 61 + 3 - 72 + 117 - 50 = 120 (0x78) and the day 61 + 5 + 117 - 50 = 133 (0x85).
struct FixedCode {
    // Keys, the 14 slots asked, the date, and the 19 characters the rule gives for them as Latin-1
    // bytes: 3 for the keys, 14 for the questions, then the month and the day.
    TestCodeKeys keys;
    std::array<int, kTestQuestions> order;
    int month, day;
    const char* bytes;
};

// Built once and shared by the write and read tests, so both directions are held to the same
// hand-made bytes.
const std::vector<FixedCode>& fixedCodes() {
    static const std::vector<FixedCode> codes = {
        {{61, 72, 117},
         {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52},
         3,
         5,
         "\x3D\x48\x75"
         "\x38\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x78\x85"},
        // The lowest codes: x - y + z - 50 = 21.
        {{50, 79, 100},
         {13, 0, 12, 1, 11, 2, 10, 3, 9, 4, 8, 5, 7, 6},
         1,
         1,
         "\x32\x4F\x64"
         "\x22\x15\x21\x16\x20\x17\x1F\x18\x1E\x19\x1D\x1A\x1C\x1B"
         "\x48\x65"},
        // The highest: the last slots, December the 31st, up to 199.
        {{79, 50, 129},
         {55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42},
         12,
         31,
         "\x4F\x32\x81"
         "\xA3\xA2\xA1\xA0\x9F\x9E\x9D\x9C\x9B\x9A\x99\x98\x97\x96"
         "\xC7\xBD"},
        {{64, 71, 113},
         {27, 3, 41, 16, 8, 50, 33, 19, 0, 44, 12, 36, 55, 24},
         10,
         17,
         "\x40\x47\x71"
         "\x53\x3B\x61\x48\x40\x6A\x59\x4B\x38\x64\x44\x5C\x6F\x50"
         "\x82\x90"},
    };
    return codes;
}

TEST(TestCode, WritesTheCharactersOfTheRule) {
    for (const FixedCode& c : fixedCodes()) {
        SCOPED_TRACE(::testing::Message() << c.keys.x << "," << c.keys.y << "," << c.keys.z);
        const QString code = encodeTestCode(c.keys, c.order.data(), kTestQuestions, c.month, c.day);
        EXPECT_EQ(code, QString::fromLatin1(c.bytes));
        // Encoding for the file must also give exactly these bytes, one byte per character.
        EXPECT_EQ(textfile::encode(code), QByteArray(c.bytes));
    }
}

// Decoding starts from the hand-made bytes alone, not from an encoded code, so a decoder that only
// undid a wrong encoder would fail here.
TEST(TestCode, ReadsTheCharactersOfTheRule) {
    for (const FixedCode& c : fixedCodes()) {
        SCOPED_TRACE(::testing::Message() << c.keys.x << "," << c.keys.y << "," << c.keys.z);
        QString why;
        const auto decoded = decodeTestCode(QString::fromLatin1(c.bytes), &why);
        ASSERT_TRUE(decoded) << why.toStdString();
        EXPECT_EQ(decoded->order, std::vector<int>(c.order.begin(), c.order.end()));
        EXPECT_EQ(decoded->month, c.month);
        EXPECT_EQ(decoded->day, c.day);
    }
}

// The first fixed code with one character changed, or dropped, by hand; the reason names what is
// wrong.
TEST(TestCode, HandMadeCodesOutOfRangeAreRefused) {
    struct Case {
        const char* name;
        const char* bytes;
        const char* reason;
    };
    // Only a fragment of each reason is checked: the position for a bad slot, "date" for the month
    // and day, "keys" for a key, and the length for a short code.
    const std::vector<Case> cases = {
        {"slot 101 at position 2: 56 + 101 = 157",
         "\x3D\x48\x75"
         "\x38\x9D\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x78\x85",
         "position 2"},
        {"slot -1 at position 1: 56 - 1 = 55",
         "\x3D\x48\x75"
         "\x37\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x78\x85",
         "position 1"},
        {"month 0: 120 - 3 = 117",
         "\x3D\x48\x75"
         "\x38\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x75\x85",
         "date"},
        {"month 13: 120 + 10 = 130",
         "\x3D\x48\x75"
         "\x38\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x82\x85",
         "date"},
        {"day 0: 133 - 5 = 128",
         "\x3D\x48\x75"
         "\x38\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x78\x80",
         "date"},
        {"day 32: 133 + 27 = 160",
         "\x3D\x48\x75"
         "\x38\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x78\xA0",
         "date"},
        {"x = 80",
         "\x50\x48\x75"
         "\x38\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x78\x85",
         "keys"},
        {"z = 99",
         "\x3D\x48\x63"
         "\x38\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x78\x85",
         "keys"},
        {"18 characters: the day is missing",
         "\x3D\x48\x75"
         "\x38\x3C\x40\x44\x48\x4C\x50\x54\x58\x5C\x60\x64\x68\x6C"
         "\x78",
         "18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_FALSE(decodeTestCode(QString::fromLatin1(c.bytes), &why));
        EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
    }
}

TEST(TestCode, DateBoxShowsDayAndMonthWithTheirSignBlanks) {
    DecodedTestCode code;
    code.day = 5;
    code.month = 3;
    // Day, then month, each led by a blank and neither padded to a width: 5 March shows as " 5/
    // 3", 31 December as " 31/ 12".
    EXPECT_EQ(testDateText(code), QStringLiteral(" 5/ 3"));
    code.day = 31;
    code.month = 12;
    EXPECT_EQ(testDateText(code), QStringLiteral(" 31/ 12"));
}

TEST(AnswerLogLines, EntriesAreWrittenAsTheLogHasThem) {
    // Field 2 of a record is the question text. Index 4 is chosen because that question is worth
    // one point, which shows as the (1) below.
    const QString record = bankRecords()[4];  // a one-point question
    ASSERT_EQ(recordFields(record).value(2), QStringLiteral("Fetch only the names of companies!"));
    const QString statement = QStringLiteral("SELECT FirmName FROM tblFirm");
    // A wrong answer's entry opens with "- - - - > " and scores 0 of its 1 point; a right one has
    // no arrow and scores 1(1). Both begin with CR LF and end with CR LF after the statement.
    EXPECT_EQ(examinationEntry(3, record, false, statement),
              QStringLiteral("\r\n- - - - > 3. Fetch only the names of companies! 0(1)\r\n") +
                  statement + QStringLiteral("\r\n"));
    EXPECT_EQ(examinationEntry(3, record, true, statement),
              QStringLiteral("\r\n3. Fetch only the names of companies! 1(1)\r\n") + statement +
                  QStringLiteral("\r\n"));
    // A question block with no statement is the numbered text followed by an empty answer line.
    EXPECT_EQ(questionBlock(3, record, QString()),
              QStringLiteral("3. Fetch only the names of companies!\r\n\r\n"));
    EXPECT_EQ(testAnswer(QStringLiteral("3. Why?"), QString()), QStringLiteral("3. Why?\r\n\r\n"));
    // The sum line comes after two line ends and gives the points scored, then the points
    // possible.
    EXPECT_EQ(sumLine(20, 29), QStringLiteral("\r\n\r\nSUM: 20 of 29"));
}

TEST(AnswerFile, WritesNamesCodeAndABlockPerPosition) {
    QuestionSet set = firstVariants();
    // savedSql is keyed by bank slot, so the statement is stored under the slot asked at position
    // 3.
    set.savedSql[set.questionOrder[2]] = QStringLiteral("SELECT 1");
    NameList names;
    for (int i = 0; i < kVocabularySlots; ++i) names[i] = QStringLiteral("name%1").arg(i);
    const QString code = codeFor(set);
    const QStringList lines = linesOf(answerFileText(names, code, set));
    // 16 name lines, one code line, and two lines (question, then answer) for each of the 14
    // positions: 45 lines.
    ASSERT_EQ(lines.size(), kVocabularySlots + 1 + 2 * kTestQuestions);
    EXPECT_EQ(lines[0], QStringLiteral("name0"));
    EXPECT_EQ(lines[15], QStringLiteral("name15"));
    EXPECT_EQ(lines[16], code);
    EXPECT_TRUE(lines[17].startsWith(QStringLiteral("1. ")));
    EXPECT_EQ(lines[18], QString());
    EXPECT_TRUE(lines[21].startsWith(QStringLiteral("3. ")));
    EXPECT_EQ(lines[22], QStringLiteral("SELECT 1"));
    EXPECT_TRUE(lines[43].startsWith(QStringLiteral("14. ")));
}

TEST(AnswerFile, BadFilesAreRefusedWithTheirReason) {
    // Each case breaks one thing: only the 16 name lines, an empty file, a block line without "."
    // or without a number, position 0, position 15 past the 14, or a code line that does not
    // decode.
    const std::vector<std::pair<const char*, QStringList>> cases = {
        {"sixteen lines, no code", fileLines({}).mid(0, kVocabularySlots)},
        {"nothing at all", {}},
        {"a block without a point", fileLines({"3 no point", "SELECT 1"})},
        {"a block without a number", fileLines({"three. x", "SELECT 1"})},
        {"position 0", fileLines({"0. x", "SELECT 1"})},
        {"a position past the set", fileLines({"15. x", "SELECT 1"})},
        {"a code that does not decode",
         [] {
             QStringList lines = fileLines({});
             lines[kVocabularySlots] = QStringLiteral("abc");
             return lines;
         }()},
    };
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        QString why;
        EXPECT_FALSE(parseAnswerFile(lines, {}, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // Blank lines after the last block are tolerated.
    EXPECT_TRUE(parseAnswerFile(fileLines({"1. x", "SELECT 1", "", ""}), {}, nullptr));
}

// The lines of a file whose code names order (one slot per position, any values), with blocks.
QStringList linesNaming(const std::array<int, kTestQuestions>& order, const QStringList& blocks) {
    // The code is rebuilt with the worked keys 61, 72, 117 and the date 5 March, so only the order
    // changes from case to case.
    QStringList lines = fileLines(blocks);
    lines[kVocabularySlots] = encodeTestCode({61, 72, 117}, order.data(), kTestQuestions, 3, 5);
    return lines;
}

std::array<int, kTestQuestions> firstVariantOrder() {
    std::array<int, kTestQuestions> order{};
    // Slot p * kGroupSize is the first variant of group p, so this order asks each group once, in
    // group order.
    for (int p = 0; p < kTestQuestions; ++p) order[p] = p * kGroupSize;
    return order;
}

// A test asks one variant of each group: a code that names a slot twice, two slots of a group or
// a slot outside the bank was not drawn by a test, and its file is refused with the reason.
TEST(AnswerFile, CodesNoTestCanHaveAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::function<void(std::array<int, kTestQuestions>&)> change;
        const char* reason;  // empty: accepted
    };
    // Positions in reasons count from 1. order[13] = 0 repeats slot 0 at positions 1 and 14.
    // order[5] = 13 puts a second slot of group 3 at position 6, beside slot 12 at position 4.
    const std::vector<Case> cases = {
        {"every position names slot 0", [](auto& order) { order.fill(0); },
         "bank slot 0 twice, at positions 1 and 2"},
        {"the last position repeats the first", [](auto& order) { order[13] = 0; },
         "bank slot 0 twice, at positions 1 and 14"},
        {"two variants of group 3", [](auto& order) { order[5] = 13; },
         "two questions of group 3, bank slots 12 and 13 at positions 4 and 6"},
        {"slot 56, past the bank", [](auto& order) { order[2] = 56; }, "position 3"},
        {"slot -1, below the bank", [](auto& order) { order[0] = -1; }, "position 1"},
        {"the first variants", [](auto&) {}, ""},
        {"the last variants, backwards",
         [](auto& order) {
             // With groups of four slots, as the group 3 reason shows with slots 12 and 13, 55 -
             // 4p runs from slot 55 down to slot 3: the last variant of each group, highest group
             // first.
             for (int p = 0; p < kTestQuestions; ++p) order[p] = 55 - p * kGroupSize;
         },
         ""},
        {"mixed variants, shuffled",
         [](auto& order) { order = {27, 3, 41, 17, 8, 50, 33, 23, 5, 44, 12, 36, 55, 31}; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<int, kTestQuestions> order = firstVariantOrder();
        c.change(order);
        QString why;
        const auto file = parseAnswerFile(linesNaming(order, {}), {}, &why);
        // An empty reason means the file must parse and keep the order exactly as coded.
        if (QLatin1String(c.reason).isEmpty()) {
            ASSERT_TRUE(file) << why.toStdString();
            EXPECT_EQ(file->code.order, std::vector<int>(order.begin(), order.end()));
        } else {
            EXPECT_FALSE(file);
            EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
        }
    }
}

// Every block must ask the question the code names at its position, in whatever order the
// blocks come; blanks around a question's text are no other question.
TEST(AnswerFile, QuestionsMustBeTheOnesTheCodeNames) {
    const QuestionSet set = firstVariants();
    NameList names;
    const QStringList written = linesOf(answerFileText(names, codeFor(set), set));
    // Position 1's question is on this line and its answer on the next. Position p's question is
    // at firstBlock + 2 * (p - 1), so firstBlock + 4 is position 3.
    const int firstBlock = kVocabularySlots + 1;
    auto textOf = [&](int bankIndex) { return recordFields(bankRecords()[bankIndex]).value(2); };
    struct Case {
        const char* name;
        std::function<void(QStringList&)> change;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"as written", [](QStringList&) {}, true},
        {"blocks in another order",
         [&](QStringList& lines) {
             lines.swapItemsAt(firstBlock, firstBlock + 2);
             lines.swapItemsAt(firstBlock + 1, firstBlock + 3);
         },
         true},
        {"blanks after a question",
         [&](QStringList& lines) { lines[firstBlock + 4] += QStringLiteral("  "); }, true},
        {"position 3 asks another variant of its group",
         [&](QStringList& lines) { lines[firstBlock + 4] = "3. " + textOf(9); }, false},
        {"position 3 asks the question of position 1",
         [&](QStringList& lines) { lines[firstBlock + 4] = "3. " + textOf(0); }, false},
        {"a question cut short", [&](QStringList& lines) { lines[firstBlock + 4].chop(1); }, false},
        {"a later block for position 3 asks another question",
         [&](QStringList& lines) { lines << "3. " + textOf(10) << QStringLiteral("SELECT 1"); },
         false},
        {"the code names other variants than the blocks",
         [&](QStringList& lines) {
             std::array<int, kTestQuestions> order = firstVariantOrder();
             order[2] = 9;
             // The code now names slot 9 at position 3, while that block still asks the question
             // written for the first variant.
             lines[kVocabularySlots] =
                 encodeTestCode({61, 72, 117}, order.data(), kTestQuestions, 3, 5);
         },
         false},
        {"the code names the same questions in another order",
         [&](QStringList& lines) {
             std::array<int, kTestQuestions> order = firstVariantOrder();
             // The same questions, but positions 1 and 2 are exchanged in the code, so each of
             // those blocks now points to the other slot.
             std::swap(order[0], order[1]);
             lines[kVocabularySlots] =
                 encodeTestCode({61, 72, 117}, order.data(), kTestQuestions, 3, 5);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = written;
        c.change(lines);
        QString why;
        const auto file = parseAnswerFile(lines, {}, &why);
        // Every change still parses; a mismatch shows only through questionsMatchCode, which is a
        // check apart from parsing.
        ASSERT_TRUE(file) << why.toStdString();
        EXPECT_EQ(questionsMatchCode(*file, {}), c.matches);
    }
}

// A test with the school's questions has a position more for each of them: the code grows by a
// character a question and reads back the same, the school's slots up to the last (100).
TEST(TestCode, RoundTripsCodesWithTheSchoolsQuestions) {
    // The lowest, the highest and a mixed key triple, each with 0 to 10 school questions.
    const std::vector<TestCodeKeys> keys = {{50, 79, 100}, {79, 50, 129}, {64, 71, 113}};
    for (int k = 0; k <= 10; ++k) {
        for (const TestCodeKeys& key : keys) {
            SCOPED_TRACE(::testing::Message() << "k=" << k << " x=" << key.x);
            std::vector<int> order;
            // p * kGroupSize + p % 4 steps through the variants in turn, still one per group.
            for (int p = 0; p < kTestQuestions; ++p) order.push_back(p * kGroupSize + p % 4);
            // School slots count down by 4 from kListSlots - 1; for k = 10 they run 100, 96 and so
            // on down to 64.
            for (int s = 0; s < k; ++s) order.push_back(kListSlots - 1 - 4 * s);
            // The school's questions are shuffled in among the rest.
            if (k > 0) std::swap(order[1], order[std::size_t(kTestQuestions + k - 1)]);
            // For k > 0 the swap above has exchanged position 2 and the last position, which puts
            // a school slot among the bank's.
            const QString code = encodeTestCode(key, order.data(), int(order.size()), 12, 31);
            // One character more per school question: 19 + k in all.
            ASSERT_EQ(code.size(), kTestCodeLength + k);
            // Each character one byte in the file.
            EXPECT_EQ(textfile::decode(textfile::encode(code)), code);
            QString why;
            const auto decoded = decodeTestCode(code, &why);
            ASSERT_TRUE(decoded) << why.toStdString();
            EXPECT_EQ(decoded->order, order);
            EXPECT_EQ(decoded->month, 12);
            EXPECT_EQ(decoded->day, 31);
            // The decoded order also passes the group and school checks when the most school
            // questions allowed are available.
            EXPECT_FALSE(testOrderFault(*decoded, kMaxSchoolQuestions));
        }
    }
}

// The lines of a file whose code names order (14 positions and the school's), with blocks.
QStringList linesNamingSlots(const std::vector<int>& order, const QStringList& blocks) {
    QStringList lines = fileLines(blocks);
    // Like linesNaming, but the order may have any length, so the code can name school positions
    // after the 14 bank ones.
    lines[kVocabularySlots] = encodeTestCode({61, 72, 117}, order.data(), int(order.size()), 3, 5);
    return lines;
}

// The school's slots of a code must be questions the school has, each asked once; the 14 groups
// of the bank are asked all the same, one variant each.
TEST(AnswerFile, SchoolSlotsMustBeQuestionsTheSchoolHas) {
    auto firstVariantsAnd = [](std::vector<int> school) {
        const auto first = firstVariantOrder();
        std::vector<int> order(first.begin(), first.end());
        order.insert(order.end(), school.begin(), school.end());
        return order;
    };
    struct Case {
        const char* name;
        std::vector<int> order;
        int schoolQuestions;
        const char* reason;  // empty: accepted
    };
    // School slots start at 56, after the bank's slots 0 to 55: slot 56 is school question 1, 58
    // is 3, and 60 is 5. Position 15 is the first after the 14 bank positions.
    const std::vector<Case> cases = {
        {"three of three, k = 3", firstVariantsAnd({57, 56, 58}), 3, ""},
        {"two of three", firstVariantsAnd({58, 56}), 3, ""},
        {"the last slot of a full file", firstVariantsAnd({100}), kMaxSchoolQuestions, ""},
        {"a school slot twice", firstVariantsAnd({56, 57, 56}), 3,
         "school slot 56 twice, at positions 15 and 17"},
        {"a school slot past the records", firstVariantsAnd({56, 58}), 2,
         "names school question 3 at position 16, but the school's questions hold only 2"},
        {"slot 60 with two school questions", firstVariantsAnd({60}), 2,
         "names school question 5 at position 15, but the school's questions hold only 2"},
        {"a school slot and no school questions", firstVariantsAnd({56}), 0,
         "names school question 1 at position 15, but there are no school questions"},
        {"a school question in place of group 5",
         [&] {
             std::vector<int> order = firstVariantsAnd({});
             order[5] = 56;
             return order;
         }(),
         1, "names 13 bank questions and none of group 5"},
        {"16 positions, group 13 left out",
         [&] {
             // Slot 52 of group 13 is dropped and slot 58 appended, so the 16 positions name 13
             // groups and three school questions.
             std::vector<int> order = firstVariantsAnd({56, 57});
             order.erase(order.begin() + 13);
             order.push_back(58);
             return order;
         }(),
         3, "none of group 13"},
        {"two of a group beside the school's", firstVariantsAnd({56, 13}), 1,
         "two questions of group 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList school;
        // Only the number of school records matters to these checks, so each one is bank record 0
        // again.
        for (int i = 0; i < c.schoolQuestions; ++i)
            school << recordFields(bankRecords()[0]).join(QStringLiteral("::"));
        QString why;
        const auto file = parseAnswerFile(linesNamingSlots(c.order, {}), school, &why);
        DecodedTestCode code;
        code.order = c.order;
        // testOrderFault also runs on the bare order. A refused file's reason must equal its text,
        // so parsing reports that very check.
        const auto fault = testOrderFault(code, c.schoolQuestions);
        if (QLatin1String(c.reason).isEmpty()) {
            ASSERT_TRUE(file) << why.toStdString();
            EXPECT_EQ(file->code.order, c.order);
            EXPECT_FALSE(fault) << fault->toStdString();
        } else {
            EXPECT_FALSE(file);
            EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
            ASSERT_TRUE(fault);
            EXPECT_EQ(*fault, why);
        }
    }
}

// A block at a school's position must hold the text of the school question its code names, as
// the school's records at hand have it: a file written with another school's questions is no
// file of these.
TEST(AnswerFile, SchoolQuestionsMustBeTheOnesTheCodeNames) {
    using bsql::testing::otherSchoolRecords;
    using bsql::testing::schoolRecords;
    QuestionSet set = firstVariants();
    // Position 15 asks school slot 58 and position 16 slot 56. The swap then moves slot 58 to
    // position 4 and position 4's bank slot to position 15, with 16 positions in all.
    loadSchoolQuestions(set, schoolRecords());
    set.questionOrder[kTestQuestions] = 58;
    set.questionOrder[kTestQuestions + 1] = 56;
    std::swap(set.questionOrder[3], set.questionOrder[kTestQuestions]);
    set.questionCount = kTestQuestions + 2;
    NameList names;
    const QStringList written = linesOf(answerFileText(names, codeFor(set), set));
    ASSERT_EQ(written.size(), kVocabularySlots + 1 + 2 * (kTestQuestions + 2));
    // 17 + 2 * 3 = 23 is position 4's question line, which now holds a school question's text.
    const int schoolBlock = kVocabularySlots + 1 + 2 * 3;  // position 4 asks slot 58
    struct Case {
        const char* name;
        QStringList school;
        std::function<void(QStringList&)> change;
        bool matches;
    };
    // Every file parses. Only questionsMatchCode, given the records at hand, tells whether the
    // blocks ask what those records say. Extra records beyond those drawn still match; another
    // school's records do not.
    const std::vector<Case> cases = {
        {"as written", schoolRecords(), [](QStringList&) {}, true},
        {"more school questions at hand than the test drew",
         schoolRecords() << recordFields(bankRecords()[5]).join(QStringLiteral("::")),
         [](QStringList&) {}, true},
        {"another school's questions at hand", otherSchoolRecords(), [](QStringList&) {}, false},
        {"a school question's text changed", schoolRecords(),
         [&](QStringList& lines) { lines[schoolBlock] = "4. Our school asks: something else."; },
         false},
        {"a school question's block asks a bank question", schoolRecords(),
         [&](QStringList& lines) {
             lines[schoolBlock] = "4. " + recordFields(bankRecords()[0]).value(2);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = written;
        c.change(lines);
        QString why;
        const auto file = parseAnswerFile(lines, c.school, &why);
        ASSERT_TRUE(file) << why.toStdString();
        EXPECT_EQ(int(file->code.order.size()), kTestQuestions + 2);
        EXPECT_EQ(questionsMatchCode(*file, c.school), c.matches);
    }
    // With too few school questions at hand the code itself names a question there is none of.
    QString why;
    // With only two school records, slot 58 names school question 3, so the file is refused while
    // parsing, before any question text is compared.
    EXPECT_FALSE(parseAnswerFile(written, schoolRecords(2), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("school question 3"))) << why.toStdString();
}

// A date no year has is still read (it is said beside the mark); 29 February is a day of some
// years.
TEST(TestCode, DatesNoYearHasAreTold) {
    // Each case is month, day, and whether some year has that day. 30 and 31 February, and the
    // 31st of April, June, September and November, do not, yet every case parses.
    const std::vector<std::tuple<int, int, bool>> cases = {
        {2, 28, true},   {2, 29, true},  {2, 30, false}, {2, 31, false},
        {4, 30, true},   {4, 31, false}, {6, 31, false}, {9, 31, false},
        {11, 31, false}, {12, 31, true}, {1, 31, true},  {3, 5, true},
    };
    for (const auto& [month, day, exists] : cases) {
        SCOPED_TRACE(::testing::Message() << day << "/" << month);
        QStringList lines = fileLines({});
        lines[kVocabularySlots] = codeFor(firstVariants(), month, day);
        QString why;
        const auto file = parseAnswerFile(lines, {}, &why);
        ASSERT_TRUE(file) << why.toStdString();
        EXPECT_EQ(dateExists(file->code), exists);
    }
}

// A missing file's reason must name the file; a folder passed as the path must also be refused
// with a reason.
TEST(AnswerFile, MissingAndUnreadableFilesAreReported) {
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(readAnswerFile(dir.filePath(QStringLiteral("none.txt")), {}, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("none.txt")));
    why.clear();
    EXPECT_FALSE(readAnswerFile(dir.path(), {}, &why));  // a directory cannot be read as a file
    EXPECT_FALSE(why.isEmpty());
}

// An answer file that is no file is refused for what it is, at once, and a large one by its
// size: nothing waits on a named pipe or reads a device or a sparse file to its end.
TEST(AnswerFile, WhatIsNoAnswerFileIsRefusedWithoutWaiting) {
    using bsql::testing::Hostile;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Berg_Anna.txt"));
    for (const auto& c : bsql::testing::hostileFiles()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(bsql::testing::makeHostileFile(c.kind, path));
        // Both readers, readAnswerFile and readLogLines, run inside endsWithoutWaiting, and each
        // must refuse the kind with the same phrase.
        const auto [read, readWhy, lines, linesWhy] =
            bsql::testing::endsWithoutWaiting(dir.path(), [&] {
                QString whyRead, whyLines;
                const bool fileRead = readAnswerFile(path, {}, &whyRead).has_value();
                const bool linesRead = readLogLines(path, &whyLines).has_value();
                return std::make_tuple(fileRead, whyRead, linesRead, whyLines);
            });
        EXPECT_FALSE(read);
        EXPECT_FALSE(lines);
        // The phrase expected for each kind: a huge file by its size, a folder as a folder, a link
        // to the zero device as a device, and every other kind as a named pipe.
        const QString says = c.kind == Hostile::Huge         ? QStringLiteral("larger than 1 MB")
                             : c.kind == Hostile::Folder     ? QStringLiteral("a folder")
                             : c.kind == Hostile::LinkToZero ? QStringLiteral("a device")
                                                             : QStringLiteral("a named pipe");
        EXPECT_TRUE(readWhy.contains(says)) << readWhy.toStdString();
        EXPECT_TRUE(readWhy.contains(QStringLiteral("Berg_Anna.txt"))) << readWhy.toStdString();
        EXPECT_TRUE(linesWhy.contains(says)) << linesWhy.toStdString();
    }
}

// Only CR LF ends a line: a statement written with a bare line feed (or a lone CR) inside is
// one answer, and the blocks after it keep their places.
TEST(AnswerFile, OnlyCrLfEndsALine) {
    // Lines split only at CR LF. A bare LF or a lone CR stays inside its line, a final CR LF
    // leaves no empty line after it, and empty text gives no lines.
    EXPECT_EQ(logLines(QStringLiteral("a\r\nb\nc\r\n\r\nd\re")),
              QStringList({"a", "b\nc", "", "d\re"}));
    EXPECT_EQ(logLines(QStringLiteral("a\r\n")), QStringList({"a"}));
    EXPECT_EQ(logLines(QStringLiteral("a\n")), QStringList({"a\n"}));
    EXPECT_TRUE(logLines(QString()).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Berg_Anna.txt"));
    // The lines are joined with CR LF and written as Latin-1, so the é is one byte, and the first
    // answer holds a bare LF inside.
    const QString text =
        fileLines({"1. q", "SELECT *\nFROM x", "2. q", "SELECT '\u00e9'", "3. q", "SELECT 3"})
            .join(QStringLiteral("\r\n")) +
        QStringLiteral("\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
    file.close();
    QString why;
    const auto read = readAnswerFile(path, {}, &why);
    ASSERT_TRUE(read) << why.toStdString();
    // The LF inside the first answer does not split it, so three blocks remain, numbered 1 to 3,
    // with their statements whole.
    ASSERT_EQ(read->blocks.size(), 3u);
    EXPECT_EQ(read->blocks[0], std::make_pair(1, QStringLiteral("SELECT *\nFROM x")));
    EXPECT_EQ(read->blocks[1], std::make_pair(2, QStringLiteral("SELECT '\u00e9'")));
    EXPECT_EQ(read->blocks[2], std::make_pair(3, QStringLiteral("SELECT 3")));
    EXPECT_EQ(answeredPositions(*read), 3);
}

TEST(TestCode, DateInWords) {
    DecodedTestCode code;
    code.day = 13;
    code.month = 12;
    // Day, then the English name of the month.
    EXPECT_EQ(testDateWords(code), QStringLiteral("13 December"));
    code.day = 5;
    code.month = 3;
    EXPECT_EQ(testDateWords(code), QStringLiteral("5 March"));
}

TEST(AnswerFileName, BuiltFromTheNamesWithoutBlanksAndNeverAPath) {
    struct Case {
        QString first, last;
        QString expected;  // empty: refused
    };
    // Blanks inside and around a name are dropped, the last name goes first, an underscore joins
    // it to the first name, then .txt follows. Path separators, a drive colon, "..", a tab, U+0085
    // and a 300-character name are each refused with a reason.
    const std::vector<Case> cases = {
        {"Anna Maria", "van Berg", "vanBerg_AnnaMaria.txt"},
        {" Eva ", "Lind", "Lind_Eva.txt"},
        {"J.R.", "Smith", "Smith_J.R..txt"},  // the ending is no typed ".."
        {"Anna", "../../etc/x", ""},
        {"Anna", "a/b", ""},
        {"Anna", "a\\b", ""},
        {"Anna", "c:", ""},
        {"Anna", "..", ""},
        {"An..na", "Berg", ""},
        {"An\tna", "Berg", ""},
        {"Anna", QString(QChar(0x85)) + "Berg", ""},
        {"Anna", QString(300, QLatin1Char('x')), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last.toStdString());
        QString why;
        const auto name = answerFileName(c.first, c.last, &why);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(name);
            EXPECT_FALSE(why.isEmpty());
        } else {
            ASSERT_TRUE(name) << why.toStdString();
            EXPECT_EQ(*name, c.expected);
        }
    }
}

// A file system of a few KiB, so a save runs out of room. Needs the right to mount.
class TinyDisk : public ::testing::Test {
protected:
    // Mounts a 16 KiB tmpfs over the temporary folder; without the right to mount, the test is
    // skipped.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (::mount("tmpfs", dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=16k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
        // TearDown unmounts only what SetUp mounted. The folder member is destroyed after
        // TearDown, so the tmpfs is gone before the folder is removed.
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount(dir.path().toLocal8Bit().constData());
    }
    QTemporaryDir dir;
    bool mounted = false;
};

// Saves answers over an older file in directory, where saveOnAFullDisk writes them as the disk
// runs out of room after a few KiB.
using Save = std::function<bool(const QString& path, const QString& content, QString* why)>;
void expectAFailedSaveLeavesTheOlderFileAsItWas(const QString& directory,
                                                const Save& saveOnAFullDisk) {
    // The older file is written first. A save of 65,536 characters must then fail with a reason,
    // since each caller's limit is 16 KiB.
    const QString path = QDir(directory).filePath(QStringLiteral("Berg_Anna.txt"));
    const QString older = QStringLiteral("the older answers\r\n");
    ASSERT_TRUE(textfile::writeWhole(path, older));
    QString why;
    EXPECT_FALSE(saveOnAFullDisk(path, QString(64 * 1024, QLatin1Char('x')), &why));
    EXPECT_FALSE(why.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must still hold exactly the older bytes, encoded as they were written.
    EXPECT_EQ(file.readAll(), textfile::encode(older));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be seen.
    EXPECT_EQ(QDir(directory).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Berg_Anna.txt")})
        << "no temporary file is left behind";
}

TEST_F(TinyDisk, AFailedSaveLeavesTheOlderFileAsItWas) {
    // The 64 KiB save cannot fit on the 16 KiB tmpfs, so it runs out of room partway.
    expectAFailedSaveLeavesTheOlderFileAsItWas(
        dir.path(), [](const QString& path, const QString& content, QString* why) {
            return textfile::writeWhole(path, content, why);
        });
}

// The same without the right to mount: a limit on the size of a written file fails the write as
// a full disk does.
TEST(LimitedFileSize, AFailedSaveLeavesTheOlderFileAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    expectAFailedSaveLeavesTheOlderFileAsItWas(
        dir.path(), [](const QString& path, const QString& content, QString* why) {
            // A 16 KiB limit on the size of a file this process writes, set just before the save.
            const bsql::testing::FileSizeLimit limit(16 * 1024);
            // If the limit cannot be set, the test fails; returning true also fails the caller's
            // check that the save fails.
            if (!limit.active()) {
                ADD_FAILURE() << "cannot limit the file size: " << limit.why();
                return true;
            }
            return textfile::writeWhole(path, content, why);
        });
}

}  // namespace
}  // namespace bsql::answerlog
