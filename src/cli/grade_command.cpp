// grade: saved answer files marked as "Examine answers" does.
#include <QDir>
#include <cstdio>
#include <set>

#include "answerlog/answer_file_grader.h"
#include "command.h"
#include "common/text_file.h"
#include "database/engine_memory.h"
#include "startup/startup.h"

namespace bsql::cli {

namespace {

// A field of the summary, quoted when it holds a comma, a quote or a line end.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

}  // namespace

int commandGrade(const QStringList& args) {
    Command command(
        QStringLiteral("grade"), QStringLiteral("FILE..."),
        QStringLiteral(
            "Marks saved answer files as \"Examine answers\" does: each file on a fresh copy of "
            "the master, its names and test code restored, every question's statement run and "
            "checked with the spelling option on. A statement stopped by the time limit or a "
            "size limit is marked wrong.\nStandard output: the summary file,scored,possible, a "
            "line for each file marked. The examination log of each file (the answers.txt that "
            "\"Examine answers\" leaves, byte for byte) is written to DIR as the file's base "
            "name with .log; for a single FILE without --out the log goes to standard output "
            "and the summary to standard error.\nA file that cannot be read is reported on "
            "standard error and the others are still marked.\nExit status: 0 all files marked, "
            "1 a file could not be read or its log not written, 2 bad usage."));
    command.addOption(QStringLiteral("master"),
                      QStringLiteral("The master database to copy (default: the master of the "
                                     "desktop program)."),
                      QStringLiteral("PATH"));
    command.addOption(QStringLiteral("out"),
                      QStringLiteral("Write the examination logs to DIR (made when missing)."),
                      QStringLiteral("DIR"));
    command.addOption(QStringLiteral("jobs"),
                      QStringLiteral("Mark N files at the same time, 1 to 64 (default 1)."),
                      QStringLiteral("N"));
    command.addOption(QStringLiteral("time-limit"),
                      QStringLiteral("Stop a statement after SECONDS and mark it wrong; 0: no "
                                     "limit (default: the setting queryTimeLimitSeconds, 10)."),
                      QStringLiteral("SECONDS"));
    command.addArgument(QStringLiteral("FILE..."), QStringLiteral("Saved answer files."));
    if (auto done = command.parse(args)) return *done;

    const QStringList files = command.positional();
    if (files.isEmpty()) return command.usageError(QStringLiteral("grade needs at least one FILE"));
    bool ok = false;
    const int jobs = command.value(QStringLiteral("jobs"), QStringLiteral("1")).toInt(&ok);
    if (!ok || jobs < 1 || jobs > 64)
        return command.usageError(QStringLiteral("--jobs must be a whole number from 1 to 64"));
    QString error;
    const auto timeLimit = timeLimitSeconds(command, &error);
    if (!timeLimit) return command.usageError(error);

    // Before any database opens: the jobs would otherwise wait on each other's allocations.
    useLockFreeEngineMemory();
    const QString masterPath = command.value(QStringLiteral("master"), defaultMaster());
    const auto master = answerlog::readMasterImage(masterPath, &error);
    if (!master) return command.usageError(error);

    answerlog::GradeJob job;
    job.master = *master;
    job.timeLimitSeconds = *timeLimit;
    job.jobs = jobs;
    const bool toStandardOutput = files.size() == 1 && !command.isSet(QStringLiteral("out"));
    if (command.isSet(QStringLiteral("out"))) {
        job.logDirectory = command.value(QStringLiteral("out"));
        // Two files of one name would leave one log for both.
        std::set<QString> names;
        for (const QString& file : files)
            if (!names.insert(answerlog::examinationLogName(file)).second)
                return command.usageError(
                    QStringLiteral("two files would both write %1; give files of different "
                                   "names or grade them in two runs")
                        .arg(answerlog::examinationLogName(file)));
        if (!QDir().mkpath(job.logDirectory))
            return command.usageError(QStringLiteral("cannot make the directory ") +
                                      job.logDirectory);
    }

    const std::vector<answerlog::FileGrade> grades = answerlog::gradeAnswerFiles(files, job);
    QString summary = QStringLiteral("file,scored,possible\n");
    int status = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const answerlog::FileGrade& result = grades[i];
        if (!result.error.isEmpty()) {
            err(QStringLiteral("%1 grade: %2: %3\n").arg(kProgram, files[i], result.error));
            status = 1;
        }
        if (!result.grade) continue;
        summary += csvField(files[i]) +
                   QStringLiteral(",%1,%2\n").arg(result.grade->scored).arg(result.grade->possible);
        if (toStandardOutput) {
            const QByteArray log = textfile::encode(result.grade->log);
            std::fwrite(log.constData(), 1, size_t(log.size()), stdout);
        }
    }
    if (toStandardOutput)
        err(summary);
    else
        out(summary);
    return status;
}

}  // namespace bsql::cli
