#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "answerlog/answer_log.h"
#include "brenvals_core_export.h"
#include "database/working_database.h"

namespace bsql::marking {

// How the answer at one position of a test was marked.
struct BRENVALS_CORE_EXPORT PositionMark {
    int bankIndex = -1;     // the bank question asked there (56 onwards: a school's question)
    bool answered = false;  // the file gives a statement for it
    int points = 0;         // what the question is worth
    int scored = 0;         // what the answer earned: all of it or nothing
    bool ran = false;       // the statement ran (a rejected one did not)
    // The statement in the schema's names, as it ran or would have run, so that the answers of
    // students who drew different names can be compared.
    QString executed;
    QString statement{};  // as the file gives it, in the student's drawn names
    // The text of the question asked (a school's question is known by it alone).
    QString question{};
};

// The marking of one answer file: the examination log, byte for byte the answers.txt that
// "Examine answers" leaves, and the score.
struct BRENVALS_CORE_EXPORT Grade {
    // Each position of the test in order, as the examination marked it.
    std::vector<PositionMark> positions;
    QString log;
    std::array<QString, kVocabularySlots> drawnNames;  // the names the file's test drew
    int scored = 0;
    int possible = 0;
    // A statement failed because the engine's memory was used up. The bound covers the whole
    // process, so with other files marked at the same time that may not be this file's doing.
    bool outOfMemory = false;
    // The file ends inside a question block (answerlog::AnswerFile::incomplete); its answers are
    // marked.
    bool incomplete = false;
    // The date of the test code in words when no year has that day ("31 February"); the
    // answers are marked all the same, and the date is said beside the mark.
    QString impossibleDate;
};

// Marks a parsed answer file as the examination in the desktop program does: the names and the
// code restored, every position replayed in order with the spelling option on, each statement
// run on database (a fresh copy of the master) and checked, a statement that the normaliser or
// the database rejects marked wrong. schoolQuestions are the records of the school's questions
// (slots 56 onwards) the file was parsed with.
BRENVALS_CORE_EXPORT Grade gradeAnswerFile(const answerlog::AnswerFile& file,
                                           WorkingDatabase& database,
                                           const QStringList& schoolQuestions = {});

}  // namespace bsql::marking
