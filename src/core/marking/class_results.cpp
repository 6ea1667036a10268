#include "marking/class_results.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <map>

#include "answerlog/answer_log.h"
#include "common/text_util.h"
#include "questions/question_bank.h"

namespace bsql::marking {

using answerlog::kAnswerLogFileName;
using answerlog::kResumeFileName;
using answerlog::kTestQuestions;

namespace {

// The text of a question asked: what its marks say, or for the bank's the bank's own.
QString questionText(int bankIndex, const std::map<int, QString>& texts) {
    if (const auto found = texts.find(bankIndex); found != texts.end()) return found->second;
    if (bankIndex < 0 || bankIndex >= kBankRecordCount) return {};
    return recordFields(bankRecords()[static_cast<std::size_t>(bankIndex)]).value(2);
}

int band(const StudentResult& student) {
    if (student.possible <= 0) return 0;
    return std::clamp(student.scored * kHistogramBands / student.possible, 0, kHistogramBands - 1);
}

}  // namespace

std::vector<std::optional<int>> pointsPerPosition(const Grade& grade) {
    std::vector<std::optional<int>> points;
    points.reserve(grade.positions.size());
    for (const PositionMark& mark : grade.positions)
        points.push_back(mark.answered ? std::optional<int>(mark.scored) : std::nullopt);
    return points;
}

int mostTestPositions(const QStringList& files) {
    int most = kTestQuestions;
    for (const QString& path : files) {
        const auto lines = answerlog::readLogLines(path, nullptr);
        if (!lines || lines->size() <= kVocabularySlots) continue;
        if (const auto code = answerlog::decodeTestCode((*lines)[kVocabularySlots], nullptr))
            most = std::max(most, int(code->order.size()));
    }
    return most;
}

QStringList answerFilesIn(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    // Every entry of the name, not only the readable files: a named pipe, a folder, a file the
    // teacher may not read is listed too, so that the marking names it among the files not
    // marked, with why, rather than leaving it out without a word.
    const QStringList names =
        dir.entryList({QStringLiteral("*.txt")},
                      QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (name.compare(kAnswerLogFileName, Qt::CaseInsensitive) == 0 ||
            name.compare(kResumeFileName, Qt::CaseInsensitive) == 0 ||
            name.startsWith(QStringLiteral("answers-"), Qt::CaseInsensitive))
            continue;
        files.append(dir.filePath(name));
    }
    return files;
}

ClassResults classResults(const QStringList& files, const std::vector<FileGrade>& grades) {
    ClassResults result;
    result.files = int(files.size());
    // A test has 14 positions, and one more for each school question it drew.
    std::size_t positions = kTestQuestions;
    for (const FileGrade& graded : grades)
        if (graded.grade) positions = std::max(positions, graded.grade->positions.size());
    result.positions.resize(positions);
    for (std::size_t p = 0; p < positions; ++p) result.positions[p].position = int(p);
    std::map<int, QuestionShare> questions;
    std::map<int, WrongAnswers> wrong;
    // Per bank question: each executed wrong answer and how often, and where it first came.
    std::map<int, QHash<QString, int>> counts;
    std::map<int, QStringList> firstSeen;
    // The text of each question asked (a school's question is known only by its marks).
    std::map<int, QString> texts;

    for (std::size_t i = 0; i < grades.size() && i < std::size_t(files.size()); ++i) {
        const QString& file = files[qsizetype(i)];
        const FileGrade& graded = grades[i];
        if (!graded.grade) {
            result.unreadable.push_back({file, graded.error});
            continue;
        }
        const Grade& grade = *graded.grade;
        StudentResult student;
        student.file = file;
        student.name = QFileInfo(file).completeBaseName();
        student.scored = grade.scored;
        student.possible = grade.possible;
        student.incomplete = grade.incomplete;
        student.impossibleDate = grade.impossibleDate;
        student.log = grade.log;
        student.points = pointsPerPosition(grade);
        for (std::size_t p = 0; p < grade.positions.size(); ++p) {
            const PositionMark& mark = grade.positions[p];
            student.bankIndices.push_back(mark.bankIndex);
            const bool right = mark.points > 0 && mark.scored == mark.points;
            if (p < result.positions.size()) {
                ++result.positions[p].asked;
                if (right) ++result.positions[p].right;
            }
            if (!mark.question.isEmpty()) texts.emplace(mark.bankIndex, mark.question);
            QuestionShare& question = questions[mark.bankIndex];
            question.bankIndex = mark.bankIndex;
            ++question.asked;
            if (right) ++question.right;
            if (!right && mark.answered) {
                WrongAnswers& answers = wrong[mark.bankIndex];
                answers.bankIndex = mark.bankIndex;
                ++answers.wrong;
                const QString executed = mark.executed.simplified();
                if (counts[mark.bankIndex][executed]++ == 0)
                    firstSeen[mark.bankIndex].append(executed);
            }
        }
        ++result.histogram[static_cast<std::size_t>(band(student))];
        result.work.push_back({student.name, grade.drawnNames, grade.positions});
        result.students.push_back(std::move(student));
    }

    for (auto& [bankIndex, question] : questions) {
        question.question = questionText(bankIndex, texts);
        result.questions.push_back(question);
    }
    for (auto& [bankIndex, answers] : wrong) {
        answers.question = questionText(bankIndex, texts);
        const QHash<QString, int>& seen = counts[bankIndex];
        for (const QString& executed : firstSeen[bankIndex])
            answers.answers.push_back({executed, seen.value(executed)});
        // The most frequent first; among equals, the one given first.
        std::stable_sort(
            answers.answers.begin(), answers.answers.end(),
            [](const WrongAnswer& a, const WrongAnswer& b) { return a.count > b.count; });
        if (answers.answers.size() > std::size_t(kWrongAnswersShown))
            answers.answers.resize(kWrongAnswersShown);
        result.wrongAnswers.push_back(std::move(answers));
    }
    result.sharedWork = findSharedWork(result.work);
    return result;
}

ClassResults markClass(const QStringList& files, const GradeJob& job) {
    bool stopped = false;
    const std::vector<FileGrade> grades = gradeAnswerFiles(files, job, &stopped);
    if (!stopped) return classResults(files, grades);
    ClassResults result = classResults(files.mid(0, qsizetype(grades.size())), grades);
    result.cancelled = true;
    return result;
}

// Control characters and direction marks are shown because the summary goes to a terminal too;
// the apostrophe makes a spreadsheet show the name and run nothing.
QString gradeCsvField(const QString& text) {
    QString field = text::visibleControls(text);
    static const QString kFormulaStarts = QStringLiteral("=+-@");
    if (!field.isEmpty() && kFormulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))) return field;
    return QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString gradeCsvHeading(SummaryColumns columns, int positions) {
    QString heading = QStringLiteral("file,scored,possible");
    if (columns == SummaryColumns::PointsPerQuestion)
        for (int p = 1; p <= positions; ++p) heading += QStringLiteral(",q%1").arg(p);
    return heading + QLatin1Char('\n');
}

QString gradeCsvLine(const QString& file, int scored, int possible, SummaryColumns columns,
                     const std::vector<std::optional<int>>& points, int positions) {
    QString line = gradeCsvField(file) + QStringLiteral(",%1,%2").arg(scored).arg(possible);
    if (columns == SummaryColumns::PointsPerQuestion) {
        // Every line has a column per position; a file cut short, or a test of fewer school
        // questions than another's, leaves the rest empty.
        for (std::size_t p = 0; p < std::size_t(std::max(positions, 0)); ++p) {
            line += QLatin1Char(',');
            if (p < points.size() && points[p]) line += QString::number(*points[p]);
        }
    }
    return line + QLatin1Char('\n');
}

QByteArray gradeCsv(const ClassResults& results, SummaryColumns columns) {
    const int positions = std::max(int(results.positions.size()), kTestQuestions);
    QString text = gradeCsvHeading(columns, positions);
    for (const StudentResult& student : results.students)
        text += gradeCsvLine(student.file, student.scored, student.possible, columns,
                             student.points, positions);
    return text.toUtf8();
}

}  // namespace bsql::marking
