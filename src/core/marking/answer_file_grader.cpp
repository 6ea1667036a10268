#include "marking/answer_file_grader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "common/text_file.h"

namespace bsql::marking {

using answerlog::AnswerFile;
using answerlog::parseAnswerFile;
using answerlog::readLogLines;

std::optional<QByteArray> readMasterImage(const QString& path, QString* error) {
    auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = QStringLiteral("The master database %1 %2.")
                         .arg(QDir::toNativeSeparators(path), why);
        return std::nullopt;
    };
    if (!QFileInfo::exists(path)) return fail(QStringLiteral("does not exist"));
    QFile file;
    QString why;
    qint64 size = 0;
    if (!textfile::openRegular(file, path, &why, &size))
        return fail(QStringLiteral("cannot be read: %1").arg(why));
    // Told by its size before a byte is read: every file is marked on a copy of it in memory,
    // which may not grow past the bound a working copy has.
    if (size > limits::kDatabaseBytes)
        return fail(QStringLiteral("is %1, larger than the %2 the program can work with")
                        .arg(textfile::sizeText(size), textfile::sizeText(limits::kDatabaseBytes)));
    const QByteArray bytes = file.read(limits::kDatabaseBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot be read: %1").arg(file.errorString()));
    if (bytes.size() > limits::kDatabaseBytes)
        return fail(QStringLiteral("is larger than the %1 the program can work with")
                        .arg(textfile::sizeText(limits::kDatabaseBytes)));
    static const QByteArray kHeader("SQLite format 3\0", 16);
    if (!bytes.startsWith(kHeader)) return fail(QStringLiteral("is not a database"));
    return bytes;
}

QString examinationLogName(const QString& answerFilePath) {
    return QFileInfo(answerFilePath).completeBaseName() + QStringLiteral(".log");
}

AnswerFileGrader::AnswerFileGrader(QByteArray master, std::unique_ptr<WorkingDatabase> database,
                                   QStringList schoolQuestions)
    : master_(std::move(master)),
      schoolQuestions_(std::move(schoolQuestions)),
      database_(std::move(database)) {}

std::unique_ptr<AnswerFileGrader> AnswerFileGrader::create(const QByteArray& master,
                                                           int timeLimitSeconds, QString* error,
                                                           const QStringList& schoolQuestions) {
    DbError dbError;
    auto database = WorkingDatabase::openImage(master, &dbError);
    if (!database) {
        if (error) *error = dbError.display();
        return nullptr;
    }
    database->setTimeLimit(timeLimitSeconds);
    return std::unique_ptr<AnswerFileGrader>(
        new AnswerFileGrader(master, std::move(database), schoolQuestions));
}

std::optional<Grade> AnswerFileGrader::gradeFile(const QString& path, QString* error) {
    QString why;
    bool endsWithLineEnd = true;
    const auto lines = readLogLines(path, &why, &endsWithLineEnd);
    if (!lines) {
        if (error) *error = QStringLiteral("cannot be read: %1").arg(why);
        return std::nullopt;
    }
    auto file = parseAnswerFile(*lines, schoolQuestions_, &why);
    if (!file) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (!endsWithLineEnd) file->incomplete = true;
    return grade(*file, error);
}

std::optional<Grade> AnswerFileGrader::grade(const AnswerFile& file, QString* error) {
    // A file read with other school questions than these may name one there is none of.
    if (const auto fault = answerlog::testOrderFault(file.code, int(schoolQuestions_.size()))) {
        if (error) *error = *fault;
        return std::nullopt;
    }
    if (!answerlog::questionsMatchCode(file, schoolQuestions_)) {
        if (error) *error = answerlog::kQuestionsNotTheCodes;
        return std::nullopt;
    }
    // What the previous file's statements changed must not turn this file's right or wrong.
    DbError dbError;
    if (!database_->restoreImage(master_, &dbError)) {
        if (error)
            *error = QStringLiteral("the copy of the master database could not be renewed: %1")
                         .arg(dbError.display());
        return std::nullopt;
    }
    return gradeAnswerFile(file, *database_, schoolQuestions_);
}

void AnswerFileGrader::stopWhen(const std::atomic<bool>* stop) {
    if (!stop) return;
    database_->setProgressCallback(
        [](void* flag) { return !static_cast<const std::atomic<bool>*>(flag)->load(); },
        const_cast<std::atomic<bool>*>(stop));
}

int removeStaleLogParts(const QString& directory) {
    // The names writeOutput gives the part of a log.
    static const QRegularExpression kLogPart(
        QStringLiteral("^\\..+\\.log\\.(?:(\\d+)-)?[0-9a-z]+\\.part$"));
    return textfile::removeStaleParts(directory, kLogPart);
}

std::vector<FileGrade> gradeAnswerFiles(const QStringList& paths, const GradeJob& job,
                                        bool* stopped) {
    std::vector<FileGrade> results(paths.size());
    // Files are reported in the order given, each once it and those before it are done.
    std::mutex reportLock;
    std::vector<char> done(paths.size(), 0);
    qsizetype reported = 0;
    // Set when job.progress asks to stop or job.cancel is set: no file is started or reported
    // after that.
    std::atomic<bool> stop{false};
    auto cancelled = [&] { return job.cancel && job.cancel->load(); };
    auto report = [&](qsizetype i) {
        const std::lock_guard<std::mutex> hold(reportLock);
        if (i >= 0) done[i] = 1;
        // A file whose statements a cancel cut short has no mark to report.
        if (cancelled()) stop = true;
        while (!stop && reported < paths.size() && done[reported]) {
            if (job.marked) job.marked(reported, results[reported]);
            ++reported;
            // Asked to stop after the last file, the run has nothing left to leave out.
            if (job.progress && !job.progress(reported, paths.size()) && reported < paths.size())
                stop = true;
        }
    };
    const int threads =
        int(std::clamp<qsizetype>(job.jobs, 1, std::max<qsizetype>(1, paths.size())));
    // Files marked again on their own once the others are done (see Grade::outOfMemory).
    std::vector<char> alone(paths.size(), 0);
    std::atomic<qsizetype> next{0};
    auto mark = [&](AnswerFileGrader* grader, const QString& why, qsizetype i, bool shared) {
        FileGrade& result = results[i];
        if (!grader) {
            result.error = QStringLiteral("the master database does not open: %1").arg(why);
            return;
        }
        result.error.clear();
        result.grade = grader->gradeFile(paths[i], &result.error);
        if (!result.grade) return;
        if (shared && result.grade->outOfMemory) {
            alone[i] = 1;
            return;
        }
        if (job.logDirectory.isEmpty()) return;
        QString failure;
        const QString log = QDir(job.logDirectory).filePath(examinationLogName(paths[i]));
        if (!textfile::writeOutput(log, result.grade->log, &failure, textfile::SyncToDisk::No))
            result.error = QStringLiteral("the examination log %1 cannot be written: %2")
                               .arg(QDir::toNativeSeparators(log), failure);
        result.grade->log.clear();
    };
    auto markAndReport = [&](AnswerFileGrader* grader, const QString& why, qsizetype i,
                             bool shared) {
        mark(grader, why, i, shared);
        if (!alone[i]) report(i);
    };
    auto makeGrader = [&](QString* why) {
        std::unique_ptr<AnswerFileGrader> grader =
            AnswerFileGrader::create(job.master, job.timeLimitSeconds, why, job.schoolQuestions);
        if (grader) grader->stopWhen(job.cancel);
        return grader;
    };
    auto work = [&] {
        QString why;
        std::unique_ptr<AnswerFileGrader> grader = makeGrader(&why);
        for (qsizetype i = next++; i < paths.size() && !stop && !cancelled(); i = next++)
            markAndReport(grader.get(), why, i, threads > 1);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    // The engine's memory bound is shared by all threads: a file that met it while others ran
    // is marked again alone, so its marks never depend on what ran beside it.
    if (!stop && !cancelled() && std::find(alone.begin(), alone.end(), 1) != alone.end()) {
        QString why;
        std::unique_ptr<AnswerFileGrader> grader = makeGrader(&why);
        for (qsizetype i = 0; i < paths.size() && !stop && !cancelled(); ++i) {
            if (!alone[i]) continue;
            alone[i] = 0;
            markAndReport(grader.get(), why, i, false);
        }
    }
    report(-1);
    if (stop) {
        // Files marked beside the one that stopped the run were never reported: they go too.
        results.resize(std::size_t(reported));
        if (stopped) *stopped = true;
    }
    return results;
}

}  // namespace bsql::marking
