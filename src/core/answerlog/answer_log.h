#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "brenvals_core_export.h"
#include "common/name_lists.h"
#include "common/random.h"
#include "common/settings_keys.h"
#include "questions/question_bank.h"

// The answer log of a test and the saved answer files. All texts here are the exact lines the
// files hold, CR LF included; the text-file functions turn them into single bytes.
namespace bsql::answerlog {

inline const QString kAnswerLogFileName = QStringLiteral("answers.txt");
inline const QString kResumeFileName = QStringLiteral("resume.txt");

// A test asks one question of each of the 14 groups and, when the school says so, up to ten of
// the school's own questions after them; its code holds the three keys, one character per
// question, the month and the day.
inline constexpr int kTestQuestions = 14;
inline constexpr int kTestCodeLength = 3 + kTestQuestions + 2;
inline constexpr int kMaxTestPositions = kTestQuestions + settings::kSchoolQuestionsInTestMax;

// The 16 drawn names, one per line.
BRENVALS_CORE_EXPORT QString vocabularyLines(const NameList& displayNames);

// "n. question text" and the statement, for position n counted from 1.
BRENVALS_CORE_EXPORT QString questionBlock(int position, const QString& record,
                                           const QString& statement);

// What Enter logs in the test: the question box's text and the statement.
BRENVALS_CORE_EXPORT QString testAnswer(const QString& questionBoxText, const QString& statement);

// One judged answer of an examination, preceded by an empty line; a wrong one carries the
// arrow and earns 0 of the question's points.
BRENVALS_CORE_EXPORT QString examinationEntry(int position, const QString& record, bool correct,
                                              const QString& statement);

// The last words of an examination; no line end follows.
BRENVALS_CORE_EXPORT QString sumLine(int scored, int possible);

// The log a test starts with, and the log an examination starts with: the names and the code.
BRENVALS_CORE_EXPORT QString examinationHeader(const NameList& displayNames,
                                               const QString& testCode);

// A saved answer file: the names, the code and a block for each position of the set.
BRENVALS_CORE_EXPORT QString answerFileText(const NameList& displayNames, const QString& testCode,
                                            const QuestionSet& set);

// The three keys of a test code.
struct BRENVALS_CORE_EXPORT TestCodeKeys {
    int x = 0;  // 50..79
    int y = 0;  // 50..79
    int z = 0;  // 100..129
};

// Draws the keys (the generator is reseeded first).
BRENVALS_CORE_EXPORT TestCodeKeys drawTestCodeKeys(RandomSource& random);

// The code of the first count positions of order, the month and the day.
BRENVALS_CORE_EXPORT QString encodeTestCode(const TestCodeKeys& keys, const int* order, int count,
                                            int month, int day);

struct BRENVALS_CORE_EXPORT DecodedTestCode {
    // Bank indices, position 0 first: 14 positions and up to ten more, the school's slots
    // (56 onwards) among them.
    std::vector<int> order;
    int month = 0;
    int day = 0;
};

// Reads a code back. Fails when it is not the length of a test's code (14 to 24 positions) or
// when a slot (0 to 100), the month or the day comes out of range; error says which.
BRENVALS_CORE_EXPORT std::optional<DecodedTestCode> decodeTestCode(const QString& code,
                                                                   QString* error);

// Why the order of a decoded code cannot be a test's, or nothing when it can: a test asks one
// variant of each of the 14 groups of the bank and each of the school's questions at most once,
// so a code naming a slot twice, two slots of one group, fewer than 14 bank questions or a
// school question past the schoolQuestions the school has was not drawn.
BRENVALS_CORE_EXPORT std::optional<QString> testOrderFault(const DecodedTestCode& code,
                                                           int schoolQuestions);

// Whether the day of the code is a day of its month in some year (29 February is, 31 April is
// not).
BRENVALS_CORE_EXPORT bool dateExists(const DecodedTestCode& code);

// The text of the box that shows the date a test was taken: " 5/ 3" for the 5th of March.
BRENVALS_CORE_EXPORT QString testDateText(const DecodedTestCode& code);

// An answer file as read: nothing of it has been applied yet.
struct BRENVALS_CORE_EXPORT AnswerFile {
    std::array<QString, kVocabularySlots> names;
    QString testCode;
    DecodedTestCode code;
    // (position from 1, statement) in the order of the file; a later block for a position wins.
    std::vector<std::pair<int, QString>> blocks;
    // The question text of each block, in the order of blocks: its first line after "n.".
    std::vector<QString> blockQuestions;
    // The file ends inside a question block: its last line has no line end, or the last block
    // has its question but no statement line. What it holds is still read.
    bool incomplete = false;
};

// The largest answer file read: 24 question blocks (14 and ten of the school's), each with a
// statement at the database's limit, take about 260 KB; a larger file is not an answer file and
// is refused unread.
inline constexpr qint64 kMaxAnswerFileBytes = 1 << 20;

// Parses the lines of an answer file; schoolQuestions are the records of the school's questions
// at hand (slots 56 onwards). Fails, saying why, when there are fewer than 17 lines, the code
// does not decode or names no test's order with those questions (testOrderFault), or a block
// names no position or one outside the positions of the code.
BRENVALS_CORE_EXPORT std::optional<AnswerFile> parseAnswerFile(const QStringList& lines,
                                                               const QStringList& schoolQuestions,
                                                               QString* error);

// Cuts the text of a log or answer file into lines. Only CR LF ends a line: a statement that
// holds a bare line feed stays one line, as its writer meant it. A final CR LF makes no extra
// empty line.
BRENVALS_CORE_EXPORT QStringList logLines(const QString& text);

// Reads a log or answer file and cuts it as logLines does; a missing or unreadable file fails
// with the reason, and so does one larger than kMaxAnswerFileBytes, of which no more is read.
// endsWithLineEnd, when given, tells whether the last line was finished.
BRENVALS_CORE_EXPORT std::optional<QStringList> readLogLines(const QString& path, QString* error,
                                                             bool* endsWithLineEnd = nullptr);

// Reads and parses a file; a missing or unreadable file fails with the reason, and so does one
// larger than kMaxAnswerFileBytes, of which no more is read.
BRENVALS_CORE_EXPORT std::optional<AnswerFile> readAnswerFile(const QString& path,
                                                              const QStringList& schoolQuestions,
                                                              QString* error);

// Why a file whose blocks ask other questions than its code names is not marked.
inline const QString kQuestionsNotTheCodes =
    QStringLiteral("the questions in this file are not the questions its code names");

// Whether every question block holds the text of the question its code names at the block's
// position, a school's question (slot 56 onwards) read from schoolQuestions; a file that changed
// its code or its questions, or was written with other school questions, does not.
BRENVALS_CORE_EXPORT bool questionsMatchCode(const AnswerFile& file,
                                             const QStringList& schoolQuestions);

// The date of a test in words, for a reader who has to confirm it: "13 December".
BRENVALS_CORE_EXPORT QString testDateWords(const DecodedTestCode& code);

// How many positions of a test the file gives a statement for.
BRENVALS_CORE_EXPORT int answeredPositions(const AnswerFile& file);

// The file name a student's answers are saved under: last name, "_", first name, ".txt", with
// every blank removed. Fails, saying what was wrong, when the name could leave the answers
// directory or is not a valid file name.
BRENVALS_CORE_EXPORT std::optional<QString> answerFileName(const QString& firstName,
                                                           const QString& lastName, QString* error);

}  // namespace bsql::answerlog
