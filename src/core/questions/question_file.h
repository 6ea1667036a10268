#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "brenvals_core_export.h"

// A school's question file: UTF-8 text, one record a line in the bank's nine-field format
// (category::points::text::KIND::f4::f5::f6::f7::f8), at most kMaxSchoolQuestions records, which
// take the slots after the bank's in file order. Blank lines and lines starting with '#' are
// passed over; line numbers count every line. This is the format alone: whether the names exist
// and the record judges its own answer is authoring/question_file_check.h.
namespace bsql {

// A fault of a question file. line counts from 1; 0 stands for the file as a whole.
struct BRENVALS_CORE_EXPORT QuestionFileFault {
    int line = 0;
    QString reason;
    bool operator==(const QuestionFileFault&) const = default;
};

// The records of a file in file order, the line each stands on (lines[i] for records[i]), and
// every fault found. A line with a fault in its format is not among the records.
struct BRENVALS_CORE_EXPORT QuestionFile {
    QStringList records;
    std::vector<int> lines;
    std::vector<QuestionFileFault> faults;
    // The comment lines ('#'), in file order: a teacher's notes, which saving keeps.
    QStringList comments;
};

// A file is read no further than this: 45 records of a few hundred characters fit many times.
inline constexpr qint64 kMaxQuestionFileBytes = 256 * 1024;

// The faults of one record's format (field count, category 0-6, points 1-9, a text, the kind),
// none when it is sound. The line is the caller's.
BRENVALS_CORE_EXPORT QStringList recordFormatFaults(const QString& record);

// Cuts text into lines (LF, CR LF or CR) and checks each record's format and the number of
// records: the 46th and every later one is a fault of its line.
BRENVALS_CORE_EXPORT QuestionFile parseQuestionFile(const QString& text);

// Reads path (a regular file only, so a named pipe or a folder is refused at once, and no more
// than kMaxQuestionFileBytes) and parses it. Bytes that are not UTF-8 are a fault of the line
// they stand on; that line gives no record. nullopt with *error saying why when the file cannot
// be read at all.
BRENVALS_CORE_EXPORT std::optional<QuestionFile> readQuestionFile(const QString& path,
                                                                  QString* error);

// What saving writes: the comment lines first, then one record a line, each ended by LF.
BRENVALS_CORE_EXPORT QString questionFileText(const QStringList& records,
                                              const QStringList& comments = {});

}  // namespace bsql
