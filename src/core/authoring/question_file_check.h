#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "brenvals_core_export.h"
#include "questions/question_file.h"

// Whether a school's question file can be used: its format (questions/question_file.h), the
// tables and columns its records name, and each record's own answer judged by the record.
namespace bsql {

// The faults of one record's names, in the database's own names: a table that does not exist,
// a column that no table of the record has, a qualified column of another table, a conditions
// field whose header (how many, then a for AND or b for OR) does not fit the conditions after it,
// an order field that is not "ORDER BY ...". Words in quotes are values, not names; a word before
// a bracket is a function. Pure, no database.
BRENVALS_CORE_EXPORT QStringList recordNameFaults(const QString& record);

// Every fault of the file: its format faults, and for each record its name faults or else
// whether its own answer runs on a fresh copy of the master (masterImage: the master's bytes)
// and is accepted by it. Ordered by line.
BRENVALS_CORE_EXPORT std::vector<QuestionFileFault> checkQuestionFile(
    const QuestionFile& file, const QByteArray& masterImage);

// The school's questions the machine's settings name (schoolQuestionsFile, read from the
// machine's settings file that only the administrator can have written, as the teacher's login
// is): the records of a sound file, or none and problem saying once at start why not (naming the
// first fault) when the file is missing or unsound; none and no problem when no file is set.
// inTest is schoolQuestionsInTest held to 0..10 and to the number of records.
struct BRENVALS_CORE_EXPORT SchoolQuestions {
    QStringList records;
    int inTest = 0;
    QString problem;
    QString path;
};
BRENVALS_CORE_EXPORT SchoolQuestions schoolQuestionsFromSettings(const QByteArray& masterImage);

// Only the path of that file, as the machine's settings name it now (empty when none is set);
// nothing is read but the settings.
BRENVALS_CORE_EXPORT QString schoolQuestionsPath();

// The first of faults as a problem names it: "line 3: reason", or the reason alone for the file
// as a whole.
BRENVALS_CORE_EXPORT QString faultText(const QuestionFileFault& fault);

}  // namespace bsql
