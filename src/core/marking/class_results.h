#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "brenvals_core_export.h"
#include "marking/answer_file_grader.h"
#include "marking/shared_work.h"

// A class's answer files marked at once, as grade marks them, and what the teacher reads from
// them: each student's points per question, how the class did on each question, the spread of
// the totals and the wrong answers given most often.
namespace bsql::marking {

struct BRENVALS_CORE_EXPORT StudentResult {
    QString file;  // the answer file as given
    QString name;  // the file's base name, as the student saved it ("Lund_Eva")
    // Per position of the test: the points scored, or nothing when the file gives no answer.
    std::vector<std::optional<int>> points;
    std::vector<int> bankIndices;  // the bank question at each position
    int scored = 0;
    int possible = 0;
    bool incomplete = false;  // the file ends inside a question block
    QString impossibleDate;   // Grade::impossibleDate
    QString log;              // the examination log, byte for byte grade's
    double percent() const { return possible > 0 ? 100.0 * scored / possible : 0.0; }
};

struct BRENVALS_CORE_EXPORT UnreadableFile {
    QString file;
    QString reason;
};

// How many of the class got a question right.
struct BRENVALS_CORE_EXPORT QuestionShare {
    int bankIndex = -1;  // the bank question; -1 for a position, whose question differs per student
    int position = -1;   // the test's position; -1 for a bank question
    QString question;    // the bank question's text (empty for a position)
    int right = 0;
    int asked = 0;  // students who were asked it
    double share() const { return asked > 0 ? double(right) / asked : 0.0; }
};

// One wrong answer and how many gave it, in the schema's names.
struct BRENVALS_CORE_EXPORT WrongAnswer {
    QString executed;
    int count = 0;
};

// The wrong answers to one question (of the bank or the school's), the most frequent first.
struct BRENVALS_CORE_EXPORT WrongAnswers {
    int bankIndex = -1;
    QString question;
    int wrong = 0;  // answers given and marked wrong
    std::vector<WrongAnswer> answers;
};

// The totals in bands of ten per cent: 0-9 %, 10-19 %, ..., 90-100 %.
inline constexpr int kHistogramBands = 10;

// The per cents a band of the histogram holds, both ends included.
struct BRENVALS_CORE_EXPORT PercentRange {
    int from = 0;
    int to = 0;
};
constexpr PercentRange histogramBandRange(int band) {
    const int width = 100 / kHistogramBands;
    return {band * width, band == kHistogramBands - 1 ? 100 : (band + 1) * width - 1};
}

struct BRENVALS_CORE_EXPORT ClassResults {
    std::vector<StudentResult> students;  // in the order of the files
    std::vector<UnreadableFile> unreadable;
    // One per position of the test: 14, or as many as the longest test among the files.
    std::vector<QuestionShare> positions;
    // The questions asked, in bank order, the school's (slots 56 onwards) after the bank's.
    std::vector<QuestionShare> questions;
    std::array<int, kHistogramBands> histogram{};
    std::vector<WrongAnswers> wrongAnswers;  // the bank questions answered wrong, in bank order
    int files = 0;                           // files given
    // The marking was stopped (GradeJob::progress) before every file was marked: files counts
    // the files it got to.
    bool cancelled = false;
    std::vector<StudentWork> work;       // parallel to students
    std::vector<SharedPair> sharedWork;  // findSharedWork(work)
};

// How many wrong answers are kept per question.
inline constexpr int kWrongAnswersShown = 5;

// The answer files of a folder: its .txt files in the order of their names, without the
// program's own answer log (answers.txt, the answers-*.txt kept beside it) and resume.txt.
BRENVALS_CORE_EXPORT QStringList answerFilesIn(const QString& folder);

// Puts the grades of files (gradeAnswerFiles, in the same order) together. A file not marked
// is listed as unreadable with its reason; a file marked whose log could not be written is
// counted all the same.
BRENVALS_CORE_EXPORT ClassResults classResults(const QStringList& files,
                                               const std::vector<FileGrade>& grades);

// Marks the files as grade does (gradeAnswerFiles) and puts the grades together. When
// job.progress stops the run, the files it got to are put together and cancelled is set.
BRENVALS_CORE_EXPORT ClassResults markClass(const QStringList& files, const GradeJob& job);

// The most positions the test code of any of the files names (14 and one for each school
// question the test asked): the summary's columns, known before the files are marked. A file
// that cannot be read or whose code does not decode counts as 14.
BRENVALS_CORE_EXPORT int mostTestPositions(const QStringList& files);

// The points of each position of a graded file: what the answer there earned, or nothing when
// the file gives no answer for it.
BRENVALS_CORE_EXPORT std::vector<std::optional<int>> pointsPerPosition(const Grade& grade);

// The columns of the summary: the file, scored and possible; with PointsPerQuestion also one
// column per position of the test ("q1" to "q14", and on to "q24" for a test with school
// questions) holding the points of its answer, empty where the file gives no answer.
enum class SummaryColumns { Totals, PointsPerQuestion };

// A field of the summary: control characters and direction marks shown, a leading formula
// character neutralised by an apostrophe, and quoted when it holds a comma or a quote.
BRENVALS_CORE_EXPORT QString gradeCsvField(const QString& text);
// The summary grade prints on standard output: the heading and a line per file marked, in the
// order of the files, as UTF-8 text with LF line ends. The file's name is written as text that
// runs nothing in a spreadsheet and shows every control character on a terminal. positions is
// the number of question columns (the most positions of a test among the files).
BRENVALS_CORE_EXPORT QString gradeCsvHeading(SummaryColumns columns = SummaryColumns::Totals,
                                             int positions = answerlog::kTestQuestions);
BRENVALS_CORE_EXPORT QString gradeCsvLine(const QString& file, int scored, int possible,
                                          SummaryColumns columns = SummaryColumns::Totals,
                                          const std::vector<std::optional<int>>& points = {},
                                          int positions = answerlog::kTestQuestions);
BRENVALS_CORE_EXPORT QByteArray gradeCsv(const ClassResults& results,
                                         SummaryColumns columns = SummaryColumns::Totals);

}  // namespace bsql::marking
