/*
 * Writes and reads the CR LF text of answer files and examination logs. Each starts with the
 * vocabulary names and a test-code line, followed by blocks of two lines: "N. question" and the
 * statement. The writers build that layout. readAnswerFile reads the bytes and splits them into
 * lines; parseAnswerFile decodes the test code, checks its question order with testOrderFault and
 * collects the blocks; questionsMatchCode and answeredPositions then compare the parsed file with
 * the records. The test code holds three keys, one character per question position and two date
 * characters, each shifted by the keys, and encodeTestCode and decodeTestCode undo each other.
 */
#include "answerlog/answer_log.h"

#include <QLocale>
#include <algorithm>

#include "common/text_file.h"

namespace bsql::answerlog {

namespace {

// Lines end with CR LF whatever the platform, and logLines splits on the same pair, so a file
// saved with bare LF endings reads as a single line.
const QString kCrLf = QStringLiteral("\r\n");

// Fields are taken by index: 2 is the question text and 1 the points. value() gives an empty
// string for a record that is too short, so no index is ever out of range.
QString questionText(const QString& record) {
    return recordFields(record).value(2);
}

int pointsOf(const QString& record) {
    return questionPoints(recordFields(record).value(1));
}

bool inRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

QString vocabularyLines(const NameList& displayNames) {
    QString text;
    for (int i = 0; i < kVocabularySlots; ++i) text += displayNames[i] + kCrLf;
    return text;
}

// For position 3 this gives "3. " followed by the question text and CR LF, then the statement and
// CR LF: the two-line block that parseAnswerFile reads back.
QString questionBlock(int position, const QString& record, const QString& statement) {
    return QString::number(position) + QStringLiteral(". ") + questionText(record) + kCrLf +
           statement + kCrLf;
}

QString testAnswer(const QString& questionBoxText, const QString& statement) {
    return questionBoxText + kCrLf + statement + kCrLf;
}

namespace {

// Each entry starts with its own CR LF, so entries are separated by a line break. A wrong answer
// gets the arrow prefix and 0 points: worth 2 points, "5. text 2(2)" when correct and "- - - - >
// 5. text 0(2)" when wrong.
QString entryOf(int position, const QString& text, int points, bool correct,
                const QString& statement) {
    return kCrLf + (correct ? QString() : QStringLiteral("- - - - > ")) +
           QString::number(position) + QStringLiteral(". ") + text + QLatin1Char(' ') +
           QString::number(correct ? points : 0) + QLatin1Char('(') + QString::number(points) +
           QLatin1Char(')') + kCrLf + statement + kCrLf;
}

}  // namespace

QString examinationEntry(int position, const QString& record, bool correct,
                         const QString& statement) {
    return entryOf(position, questionText(record), pointsOf(record), correct, statement);
}

// Two line breaks come before the sum and none after it, so it ends the log.
QString sumLine(int scored, int possible) {
    return kCrLf + kCrLf + QStringLiteral("SUM: ") + QString::number(scored) +
           QStringLiteral(" of ") + QString::number(possible);
}

QString examinationHeader(const NameList& displayNames, const QString& testCode) {
    return vocabularyLines(displayNames) + testCode + kCrLf;
}

QString answerFileText(const NameList& displayNames, const QString& testCode,
                       const QuestionSet& set) {
    // The position printed is p + 1 even when an earlier slot was skipped, so the numbering can
    // have gaps but never shifts one block onto another question's number.
    QString text = examinationHeader(displayNames, testCode);
    for (int p = 0; p < set.questionCount && p < kListSlots; ++p) {
        const int bankIndex = set.questionOrder[p];
        if (bankIndex < 0 || bankIndex >= kListSlots) continue;
        text += questionBlock(p + 1, set.questionBank[bankIndex], set.savedSql[bankIndex]);
    }
    return text;
}

// The source is reseeded before drawing. x and y are 50 plus below(30), z is 100 plus below(30),
// which matches the ranges decodeTestCode accepts: 50 to 79 and 100 to 129.
TestCodeKeys drawTestCodeKeys(RandomSource& random) {
    random.reseed();
    TestCodeKeys keys;
    keys.x = 50 + random.below(30);
    keys.y = 50 + random.below(30);
    keys.z = 100 + random.below(30);
    return keys;
}

// Worked example with x=60, y=55, z=110: slot 3 becomes 60+3-55+110-50 = 68; month 4 becomes
// 120+4-55+110-50 = 129; day 15 becomes 60+15+110-50 = 135. The code is 3 key characters, count
// slot characters and 2 date characters.
QString encodeTestCode(const TestCodeKeys& keys, const int* order, int count, int month, int day) {
    const auto [x, y, z] = keys;
    QString code;
    code += QChar(x);
    code += QChar(y);
    code += QChar(z);
    for (int p = 0; p < count; ++p) code += QChar(x + order[p] - y + z - 50);
    code += QChar(2 * x + month - y + z - 50);
    code += QChar(x + day + z - 50);
    return code;
}

std::optional<DecodedTestCode> decodeTestCode(const QString& code, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<DecodedTestCode> {
        if (error) *error = why;
        return std::nullopt;
    };
    // positions is the code's length minus the characters that are not question positions. A code
    // is accepted only with kTestQuestions to kMaxTestPositions positions.
    const qsizetype positions = code.size() - (kTestCodeLength - kTestQuestions);
    if (positions < kTestQuestions || positions > kMaxTestPositions) {
        // A code shorter than the minimum names only the minimum length; a code that is too long
        // names the whole allowed range.
        if (code.size() < kTestCodeLength)
            return fail(QStringLiteral("The test code line has %1 characters instead of %2.")
                            .arg(code.size())
                            .arg(kTestCodeLength));
        return fail(QStringLiteral("The test code line has %1 characters instead of %2 to %3.")
                        .arg(code.size())
                        .arg(kTestCodeLength)
                        .arg(kTestCodeLength + settings::kSchoolQuestionsInTestMax));
    }
    const int x = code[0].unicode(), y = code[1].unicode(), z = code[2].unicode();
    if (!inRange(x, 50, 79) || !inRange(y, 50, 79) || !inRange(z, 100, 129))
        return fail(QStringLiteral("The test code line does not start with valid keys."));
    DecodedTestCode decoded;
    decoded.order.reserve(std::size_t(positions));
    for (qsizetype p = 0; p < positions; ++p) {
        // This undoes the encoding: with the keys above, 68-60+55-110+50 = 3.
        const int bankIndex = code[3 + p].unicode() - x + y - z + 50;
        if (!inRange(bankIndex, 0, kListSlots - 1))
            return fail(QStringLiteral("The test code names no question at position %1: slot "
                                       "%2 is outside the questions (0 to %3).")
                            .arg(p + 1)
                            .arg(bankIndex)
                            .arg(kListSlots - 1));
        decoded.order.push_back(bankIndex);
    }
    // The two date characters follow the last position: 129-120+55-110+50 = 4 for the month and
    // 135-60-110+50 = 15 for the day.
    decoded.month = code[3 + positions].unicode() - 2 * x + y - z + 50;
    decoded.day = code[4 + positions].unicode() - x - z + 50;
    // Only the ranges 1 to 12 and 1 to 31 are checked here; a day such as 31/4 passes, and
    // dateExists is the test for that.
    if (!inRange(decoded.month, 1, 12) || !inRange(decoded.day, 1, 31))
        return fail(QStringLiteral("The test code holds no valid date."));
    return decoded;
}

// Each slot must be in range and, if it is a school slot, within the school's count. No slot may
// appear twice, no two bank slots may share a group, and at least kTestQuestions bank slots are
// needed. Each slot is compared with every earlier one, so the first clash found is the one
// reported.
std::optional<QString> testOrderFault(const DecodedTestCode& code, int schoolQuestions) {
    const int positions = int(code.order.size());
    int bankQuestions = 0;
    for (int p = 0; p < positions; ++p) {
        const int slot = code.order[std::size_t(p)];
        if (!inRange(slot, 0, kListSlots - 1))
            return QStringLiteral("The test code names no question at position %1.").arg(p + 1);
        // The message counts school questions from 1: with 2 school questions, slot
        // kFirstSchoolSlot + 2 is reported as school question 3.
        if (slot >= kFirstSchoolSlot && slot - kFirstSchoolSlot >= schoolQuestions) {
            const int number = slot - kFirstSchoolSlot + 1;
            if (schoolQuestions == 0)
                return QStringLiteral(
                           "The test code names school question %1 at position %2, "
                           "but there are no school questions.")
                    .arg(number)
                    .arg(p + 1);
            return QStringLiteral(
                       "The test code names school question %1 at position %2, but "
                       "the school's questions hold only %3.")
                .arg(number)
                .arg(p + 1)
                .arg(schoolQuestions);
        }
        if (slot < kBankRecordCount) ++bankQuestions;
        for (int earlier = 0; earlier < p; ++earlier) {
            const int other = code.order[std::size_t(earlier)];
            if (slot == other)
                return QStringLiteral(
                           "The test code names %1 %2 twice, at positions %3 "
                           "and %4; a test asks each question once.")
                    .arg(slot < kBankRecordCount ? QStringLiteral("bank slot")
                                                 : QStringLiteral("school slot"))
                    .arg(slot)
                    .arg(earlier + 1)
                    .arg(p + 1);
            // A group is slot / kGroupSize, so slots g*kGroupSize up to g*kGroupSize + kGroupSize
            // - 1 all belong to group g.
            if (slot < kBankRecordCount && other < kBankRecordCount &&
                slot / kGroupSize == other / kGroupSize)
                return QStringLiteral(
                           "The test code names two questions of group %1, bank slots "
                           "%2 and %3 at positions %4 and %5; a test asks one question "
                           "of each group.")
                    .arg(slot / kGroupSize)
                    .arg(other)
                    .arg(slot)
                    .arg(earlier + 1)
                    .arg(p + 1);
        }
    }
    // No group twice, so fewer than 14 bank questions leave a group out.
    if (bankQuestions < kTestQuestions) {
        std::array<bool, kTestQuestions> asked{};
        for (int slot : code.order)
            if (slot < kBankRecordCount) asked[std::size_t(slot / kGroupSize)] = true;
        // find returns the first unmarked group, so the lowest missing group is the one named.
        const auto missing = std::find(asked.begin(), asked.end(), false) - asked.begin();
        return QStringLiteral(
                   "The test code names %1 bank questions and none of group %2; a "
                   "test asks one question of each of the %3 groups.")
            .arg(bankQuestions)
            .arg(missing)
            .arg(kTestQuestions);
    }
    return std::nullopt;
}

// Only the day and month are stored, so a leap year is used: 29/2 is accepted and 31/4 is not.
bool dateExists(const DecodedTestCode& code) {
    // A leap year has every day any year has.
    return QDate::isValid(2000, code.month, code.day);
}

// Day first, then month, each after a blank: day 7 of month 3 gives " 7/ 3".
QString testDateText(const DecodedTestCode& code) {
    return QLatin1Char(' ') + QString::number(code.day) + QStringLiteral("/ ") +
           QString::number(code.month);
}

std::optional<AnswerFile> parseAnswerFile(const QStringList& lines,
                                          const QStringList& schoolQuestions, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<AnswerFile> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The header is the vocabulary names plus the test-code line; a file with only a header is
    // valid and has no blocks.
    const int header = kVocabularySlots + 1;
    if (lines.size() < header)
        return fail(QStringLiteral("The file has %1 lines; an answer file has at least %2 (the "
                                   "%3 names and the test code).")
                        .arg(lines.size())
                        .arg(header)
                        .arg(kVocabularySlots));
    AnswerFile file;
    // Names are taken as they stand, with no check of their content.
    for (int i = 0; i < kVocabularySlots; ++i) file.names[i] = lines[i];
    file.testCode = lines[kVocabularySlots];
    QString why;
    const auto code = decodeTestCode(file.testCode, &why);
    if (!code) return fail(why);
    // The order is judged against the school questions passed in, so the same file can pass or
    // fail depending on how many school questions are configured.
    if (const auto fault = testOrderFault(*code, int(schoolQuestions.size()))) return fail(*fault);
    file.code = *code;
    const int questionCount = int(file.code.order.size());

    // Blank lines after the last block are no block.
    qsizetype end = lines.size();
    while (end > header && lines[end - 1].trimmed().isEmpty()) --end;
    // Blocks are read two lines at a time, the "N. text" line and then its statement.
    for (qsizetype i = header; i < end; i += 2) {
        const QString& first = lines[i];
        const qsizetype dot = first.indexOf(QLatin1Char('.'));
        bool ok = false;
        // A line without a dot leaves ok false and fails; "12. Show all" gives position 12.
        const int position = dot < 0 ? 0 : first.left(dot).trimmed().toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("Line %1 should start a question with its number and "
                                       "a point, but reads \"%2\".")
                            .arg(i + 1)
                            .arg(first.left(60)));
        if (position < 1 || position > questionCount)
            return fail(QStringLiteral("Line %1 names question %2, but the test has questions "
                                       "1 to %3 only.")
                            .arg(i + 1)
                            .arg(position)
                            .arg(questionCount));
        // A last block with no statement line gets an empty statement and marks the file
        // incomplete.
        file.blocks.emplace_back(position, i + 1 < lines.size() ? lines[i + 1] : QString());
        // The text after the dot keeps its leading blank; questionsMatchCode compares trimmed
        // text.
        file.blockQuestions.push_back(first.mid(dot + 1));
        if (i + 1 >= lines.size()) file.incomplete = true;
    }
    return file;
}

QStringList logLines(const QString& text) {
    QStringList lines = text.split(kCrLf);
    // A final CR LF leaves one empty item, which is dropped; only that one is dropped, so earlier
    // blank lines stay.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

std::optional<QStringList> readLogLines(const QString& path, QString* error,
                                        bool* endsWithLineEnd) {
    const auto bytes = textfile::readUpTo(path, kMaxAnswerFileBytes, error);
    if (!bytes) return std::nullopt;
    // An empty file counts as ending with a line end; otherwise only the last byte, '\n', is
    // tested.
    if (endsWithLineEnd) *endsWithLineEnd = bytes->isEmpty() || bytes->endsWith('\n');
    return logLines(textfile::decode(*bytes));
}

std::optional<AnswerFile> readAnswerFile(const QString& path, const QStringList& schoolQuestions,
                                         QString* error) {
    QString why;
    bool endsWithLineEnd = true;
    const auto lines = readLogLines(path, &why, &endsWithLineEnd);
    if (!lines) {
        if (error) *error = QStringLiteral("The file %1 cannot be read: %2.").arg(path, why);
        return std::nullopt;
    }
    auto file = parseAnswerFile(*lines, schoolQuestions, error);
    // A file whose last line has no line end may have been cut off while it was being written, so
    // it is marked incomplete even when every block parsed.
    if (file && !endsWithLineEnd) file->incomplete = true;
    return file;
}

// A block position maps through the test code to a slot: slots below kBankRecordCount are bank
// records, slots from kFirstSchoolSlot on are school records, and any other slot means no match.
bool questionsMatchCode(const AnswerFile& file, const QStringList& schoolQuestions) {
    if (file.blockQuestions.size() != file.blocks.size()) return false;
    for (std::size_t b = 0; b < file.blocks.size(); ++b) {
        const int position = file.blocks[b].first;
        if (position < 1 || position > int(file.code.order.size())) return false;
        const int bankIndex = file.code.order[std::size_t(position - 1)];
        QString record;
        if (inRange(bankIndex, 0, kBankRecordCount - 1))
            record = bankRecords()[std::size_t(bankIndex)];
        else if (inRange(bankIndex - kFirstSchoolSlot, 0, int(schoolQuestions.size()) - 1))
            record = schoolQuestions[bankIndex - kFirstSchoolSlot];
        else
            return false;
        // Blanks around the text are a copy's, not another question.
        if (file.blockQuestions[b].trimmed() != questionText(record).trimmed()) return false;
    }
    return true;
}

// The C locale gives English month names whatever the system language, so day 7 of month 3 reads
// "7 March".
QString testDateWords(const DecodedTestCode& code) {
    return QString::number(code.day) + QLatin1Char(' ') + QLocale::c().monthName(code.month);
}

// Positions outside the decoded order or above kMaxTestPositions are ignored.
int answeredPositions(const AnswerFile& file) {
    // A later block for a position replaces an earlier one, so an answer cleared again counts
    // as none.
    std::array<bool, kMaxTestPositions + 1> answered{};
    for (const auto& [position, statement] : file.blocks)
        if (position >= 1 && position <= int(file.code.order.size()) &&
            position <= kMaxTestPositions)
            answered[position] = !statement.trimmed().isEmpty();
    return int(std::count(answered.begin(), answered.end(), true));
}

// The file name is last name, underscore, first name and ".txt", with all spaces removed, so "Anna
// Maria" and "Berg" give "Berg_AnnaMaria.txt". The name is refused if it has a separator, a colon
// or a control character, if either name has "..", or if it is too long.
std::optional<QString> answerFileName(const QString& firstName, const QString& lastName,
                                      QString* error) {
    auto fail = [error](const QString& why) -> std::optional<QString> {
        if (error) *error = why;
        return std::nullopt;
    };
    QString name = lastName + QLatin1Char('_') + firstName + QStringLiteral(".txt");
    name.remove(QLatin1Char(' '));
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return fail(QStringLiteral("A name may not contain \"/\" or \"\\\"."));
        if (c == QLatin1Char(':')) return fail(QStringLiteral("A name may not contain \":\"."));
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return fail(
                QStringLiteral("A name may not contain control characters such as a "
                               "tab."));
    }
    // ".." is looked for in each name on its own after removing spaces, so "a . . b" becomes
    // "a..b" and is refused.
    for (QString typed : {firstName, lastName})
        if (typed.remove(QLatin1Char(' ')).contains(QStringLiteral("..")))
            return fail(QStringLiteral("A name may not contain \"..\"."));
    // The limit is counted in UTF-8 bytes, not characters, so a name of 128 two-byte letters is
    // already too long.
    if (name.toUtf8().size() > 255)
        return fail(QStringLiteral("The names are too long for a file name."));
    return name;
}

}  // namespace bsql::answerlog
