#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "brenvals_core_export.h"
#include "common/name_lists.h"
#include "marking/grading.h"

// Answers of a class that look shared, and why. Every student writes with table and column
// names drawn for that student alone, so a statement holding names a classmate drew, and the
// student did not, was most likely written from that classmate's screen. The same odd wrong
// answer from two students, compared in the database's own names, points the same way. The
// evidence only ranks pairs for the teacher to look at; it changes no mark.
namespace bsql::marking {

// What the evidence reads of one student: the drawn names and each position's answer.
struct BRENVALS_CORE_EXPORT StudentWork {
    QString name;  // as the class window names the student: the file's base name
    std::array<QString, kVocabularySlots> drawnNames;
    std::vector<PositionMark> marks;  // each position of the test in order
};

// Names one student's answer holds that the student did not draw but a classmate did.
struct BRENVALS_CORE_EXPORT ForeignNames {
    int user = -1;      // the student whose answer holds them
    int owner = -1;     // a classmate who drew them
    int position = -1;  // the position of the user's answer, from 0
    int bankIndex = -1;
    QStringList names;  // as written in the answer, each once, in their order there
    // How many classmates (the user aside) drew them and explain the answer equally well, the
    // owner included.
    int sharers = 1;
    // Each name is the database's own name of a table or column too; parallel to names.
    std::vector<bool> realName;
    // Each name belongs to a table the user drew under the same name as the owner (the user's
    // own column of it ends otherwise); parallel to names.
    std::vector<bool> sameTableWord;
    // The position of the owner's own answer that holds some of the names too (the answer to
    // a question of the same group, else the answer at the same position), or -1.
    int ownerPosition = -1;
    double weight = 0.0;  // what it adds to the pair's score
};

// Two students gave the same wrong answer, and so did givers - 2 others.
struct BRENVALS_CORE_EXPORT SharedWrongAnswer {
    int bankIndex = -1;
    int givers = 0;
};

// A pair of students whose work looks shared, with the evidence.
struct BRENVALS_CORE_EXPORT SharedPair {
    int first = -1;  // indices of the students given to findSharedWork, first < second
    int second = -1;
    double score = 0.0;
    // The answers of either that use names the other drew, the heaviest first.
    std::vector<ForeignNames> foreign;
    // The odd wrong answers the two gave alike, in bank order.
    std::vector<SharedWrongAnswer> sharedWrong;
    // The foreign names used, each once, in the order of foreign.
    QStringList foreignNames() const;
    // The evidence in words, one sentence per item, the strongest first.
    QStringList evidence(const std::vector<StudentWork>& students) const;
    // The answers the evidence is about, to set side by side: the position of each student's
    // answer (from 0; -1 when that student has none to show), in the order of the first's.
    struct Answers {
        int first = -1;
        int second = -1;
        bool operator==(const Answers&) const = default;
    };
    std::vector<Answers> answers(const std::vector<StudentWork>& students) const;
};

// An answer is read as the checker reads it: the student's own names first, whole (a name with
// a blank included), then what is left; a word that begins a drawn name with a blank is read
// with the word after the blank, and a word of one of the student's own names with a blank is
// the student's own. The names left that the student did not draw go to the classmates whose
// draw explains the most of them: each name weighs 1, kLikelyNameWeight when chance explains it
// as well (the database's own name of a table or column, which questions and error messages
// show, or a column of a table the student drew under the same name), and kOwnersAnswerFactor
// times that when the classmate's own answer holds it too. When several classmates explain the
// names equally well, the one who drew the most of the names the student used in all answers
// takes them; when that is a tie too, they share the weight, so names many drew give each of
// them little. The names left over go the same way, until none is left.
inline constexpr double kOwnersAnswerFactor = 2.0;
inline constexpr double kLikelyNameWeight = 0.2;
// An odd wrong answer given by k students weighs kWrongAnswerAloneWeight/(k - 1) for each pair
// of them: given by two alone it weighs as much as a name only the other drew, found in the
// other's own answer. One given by more than kMostSharersOfAWrongAnswer counts for nothing (a
// common slip, not a shared paper), and so does one that, as run, is a classmate's right answer.
inline constexpr double kWrongAnswerAloneWeight = 2.0;
inline constexpr int kMostSharersOfAWrongAnswer = 4;
// A pair is listed only with evidence chance seldom gives: names of an answer that one
// classmate's draw alone explains, at least one of them not explained by chance as above, or a
// wrong answer the two alone gave. A score from kScoreWorthALook up is more than chance gives a
// class without a copy: it takes three odd wrong answers alike, or a few names one classmate
// drew, in that classmate's own answers.
inline constexpr double kScoreWorthALook = 5.0;

// The pairs with evidence chance seldom gives, the strongest first (among equals, in the order of
// the students). Right answers never count: many right answers look alike by nature.
BRENVALS_CORE_EXPORT std::vector<SharedPair> findSharedWork(
    const std::vector<StudentWork>& students);

// The identifiers a statement holds, outside its quoted texts: words, and what brackets enclose.
BRENVALS_CORE_EXPORT QStringList statementNames(const QString& statement);

// A piece of a statement as written, and the identifier it is (a word, or what brackets
// enclose), or an empty name for anything else (quoted texts whole).
struct StatementPiece {
    QString text;
    QString name;
};

// A statement cut into its pieces, by the rule statementNames finds names by: together the
// pieces' texts are the statement.
BRENVALS_CORE_EXPORT std::vector<StatementPiece> statementPieces(const QString& statement);

// A name as it would be written in a statement: bracketed when it holds a blank.
BRENVALS_CORE_EXPORT QString writtenName(const QString& name);

// The CSV of the pairs: the heading "first,second,score,foreignNames,sharedWrongAnswers,evidence"
// and a line per pair, strongest first, as UTF-8 text with LF line ends. Names are written as
// the summary writes them (gradeCsvField).
BRENVALS_CORE_EXPORT QByteArray sharedWorkCsv(const std::vector<StudentWork>& students,
                                              const std::vector<SharedPair>& pairs);

}  // namespace bsql::marking
