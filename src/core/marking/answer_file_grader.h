#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "brenvals_core_export.h"
#include "database/working_database.h"
#include "marking/grading.h"

// Marking a class's answer files at once, as "Examine answers" marks one: the same engine, each
// file on a fresh copy of the master. The copy is made in memory from the master's bytes, read
// once, so a class of files costs no file copies.
namespace bsql::marking {

// The bytes of a master database file. Fails, saying why, when the file cannot be read or is
// not a database.
BRENVALS_CORE_EXPORT std::optional<QByteArray> readMasterImage(const QString& path, QString* error);

// The examination log of an answer file is named for it: its base name with ".log"
// ("class/vanBerg_AnnaMaria.txt" gives "vanBerg_AnnaMaria.log").
BRENVALS_CORE_EXPORT QString examinationLogName(const QString& answerFilePath);

// Marks answer files one after another on one in-memory database, renewed from the master
// before each file. It belongs to the thread that made it: a database connection may only be
// used by the thread that opened it.
class BRENVALS_CORE_EXPORT AnswerFileGrader {
public:
    // timeLimitSeconds: a replayed statement that runs longer is stopped and marked wrong, as in
    // the desktop program; 0 or less: no limit. schoolQuestions: the records of the school's
    // questions (slots 56 onwards) the files are read and marked with. Fails when the master
    // image does not open.
    static std::unique_ptr<AnswerFileGrader> create(const QByteArray& master, int timeLimitSeconds,
                                                    QString* error,
                                                    const QStringList& schoolQuestions = {});

    // Reads and marks one file. Fails, saying why, when it cannot be read, is larger than
    // kMaxAnswerFileBytes (of which no more is read) or is not an answer file of a test (its code
    // naming a school question the school's questions do not hold among them).
    std::optional<Grade> gradeFile(const QString& path, QString* error);
    // Marks a file already read. Fails with answerlog::kQuestionsNotTheCodes when its blocks ask
    // other questions than its code names (the school's questions included), and with the
    // reason when its code names a school question there is none of.
    std::optional<Grade> grade(const answerlog::AnswerFile& file, QString* error);
    // A statement being replayed when *stop turns true is stopped at once (and the file is
    // marked as if it had run out of time: the caller throws that mark away).
    void stopWhen(const std::atomic<bool>* stop);

private:
    AnswerFileGrader(QByteArray master, std::unique_ptr<WorkingDatabase> database,
                     QStringList schoolQuestions);

    QByteArray master_;
    QStringList schoolQuestions_;
    std::unique_ptr<WorkingDatabase> database_;
};

struct FileGrade;

struct BRENVALS_CORE_EXPORT GradeJob {
    QByteArray master;  // the master's bytes (readMasterImage)
    int timeLimitSeconds = 0;
    // The records of the school's questions (slots 56 onwards) the files are marked with.
    QStringList schoolQuestions;
    int jobs = 1;  // threads that mark files at the same time
    // When set, each file's examination log is written there (examinationLogName) and not kept
    // in the result.
    QString logDirectory;
    // Told of each file as soon as it and every file before it are done, in the order of the
    // paths, one call at a time; so a run that is stopped has reported what it finished.
    std::function<void(qsizetype index, const FileGrade& result)> marked;
    // Told, after marked, how many files are done of how many, from whichever thread marked the
    // file. Returning false stops the run: no file after this one is started or reported.
    std::function<bool(qsizetype done, qsizetype total)> progress;
    // When set, turning it true stops the run at once, as a Cancel does: a statement being
    // replayed is stopped, no file is started, and the files not yet reported are not.
    const std::atomic<bool>* cancel = nullptr;
};

struct BRENVALS_CORE_EXPORT FileGrade {
    std::optional<Grade> grade;  // none when the file was not marked
    QString error;               // why not, or why its log could not be written
};

// The stale part files of examination logs in directory: those of a marking run that has
// ended before it could rename them (stopped by kill -9 or a power cut). Parts of a run still
// going beside this one stay. Returns how many were removed.
BRENVALS_CORE_EXPORT int removeStaleLogParts(const QString& directory);

// Marks the files, spread over job.jobs threads, and returns their grades in the order of paths.
// A run stopped by job.progress returns the grades of the files it reported, the first ones of
// paths, and sets *stopped when given.
BRENVALS_CORE_EXPORT std::vector<FileGrade> gradeAnswerFiles(const QStringList& paths,
                                                             const GradeJob& job,
                                                             bool* stopped = nullptr);

}  // namespace bsql::marking
