// grade: saved answer files marked as "Examine answers" does.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <map>
#include <set>

#include "authoring/question_file_check.h"
#include "command.h"
#include "common/file_identity.h"
#include "common/text_file.h"
#include "database/engine_memory.h"
#include "marking/answer_file_grader.h"
#include "marking/class_report.h"
#include "marking/class_results.h"
#include "questions/question_file.h"
#include "startup/startup.h"

namespace bsql::cli {

namespace {

// Why this run may not write its outputs, or nothing: no output may take the place of an input
// (the master, an answer file, the question file; through a link, a hard link or another
// spelling of its path) or of another output of the run. Said before anything is written. Each
// input is looked at once, so the check grows with the class, not with its square.
std::optional<QString> outputClash(const Command& command, const QStringList& files,
                                   const QString& masterPath) {
    FileIdentities inputs;
    inputs.add(masterPath);
    if (command.isSet(QStringLiteral("questions")))
        inputs.add(command.value(QStringLiteral("questions")));
    for (const QString& input : files) inputs.add(input);

    struct Output {
        QString what;    // "the report", "the log of bob.txt"
        QString option;  // the option that names it
        QString path;
    };
    std::vector<Output> outputs;
    if (command.isSet(QStringLiteral("out"))) {
        const QDir logs(command.value(QStringLiteral("out")));
        for (const QString& file : files)
            outputs.push_back({QStringLiteral("the log of %1").arg(escapeControls(file)),
                               QStringLiteral("out"),
                               logs.filePath(marking::examinationLogName(file))});
    }
    for (const QString& option : {QStringLiteral("report"), QStringLiteral("pairs")})
        if (command.isSet(option))
            outputs.push_back({QStringLiteral("the ") + option, option, command.value(option)});

    // Each output is a new file in place of what bears its name (a link there is replaced), so
    // two outputs meet only in one place; two links to one file are two places.
    std::map<QString, QString> written;
    for (const Output& output : outputs) {
        const QString choose = QStringLiteral("choose another --%1 %2")
                                   .arg(output.option, output.option == QLatin1String("out")
                                                           ? QStringLiteral("directory")
                                                           : QStringLiteral("file"));
        if (const auto input = inputs.find(output.path))
            return QStringLiteral("%1 would be written over the input file %2; %3")
                .arg(output.what, escapeControls(*input), choose);
        const QString place = placeOf(output.path);
        if (const auto other = written.find(place); other != written.end())
            return QStringLiteral("%1 would be written over %2, which this run writes too; %3")
                .arg(output.what, escapeControls(other->second), choose);
        written.emplace(place, output.path);
    }
    return std::nullopt;
}

// What grade --help says of it.
QString gradeHelp() {
    return QStringLiteral(
        "Marks saved answer files as \"Examine answers\" does: each file on a fresh copy of "
        "the master, its names and test code restored, every question's statement run and "
        "checked with the spelling option on. A statement stopped by the time limit or a "
        "size limit is marked wrong.\nStandard output: the summary file,scored,possible, a "
        "line for each file marked. The examination log of each file (the answers.txt that "
        "\"Examine answers\" leaves, byte for byte) is written to DIR as the file's base "
        "name with .log; for a single FILE without --out the log goes to standard output "
        "and the summary to standard error; each summary line is written as soon as its file "
        "is marked.\nA file that cannot be read, or is larger than 1 MB (of which no more is "
        "read), is reported on standard error and the others are still marked. A file that "
        "ends inside a question block is marked as far as it goes and reported as "
        "incomplete. A file whose test code cannot be a test's (a question twice, two of one "
        "group, a slot outside the bank) or whose questions are not the ones its code names "
        "is not marked; a date in the code that no year has (31 February) is said beside "
        "its mark.\nA test that asked the school's own questions is marked with the question "
        "file that held them (--questions): the 56 questions of the bank and the file's, in "
        "its order, from slot 56 on. A file whose code names a school question the question "
        "file does not hold, or whose texts are not that file's, is not marked. A question "
        "file with a fault is refused, every fault said with its line.\nWith --report, the "
        "class's results are also written to one HTML page "
        "that needs nothing else (no script, nothing fetched): the table of students, the "
        "files not marked, charts of the share right per question and of the totals, and "
        "the wrong answers given most often, in the database's own names, and the pairs of "
        "students whose work looks shared.\nWith --per-question, "
        "the summary also has a column for each question of the test, q1 to q14 (and on for "
        "the school's questions of the longest test), with the points its answer earned "
        "(empty where the file gives no answer), as the class window shows and exports "
        "them.\nWith --pairs, those pairs are written to a CSV "
        "file: first,second,score,foreignNames,sharedWrongAnswers,evidence, the strongest "
        "first. A pair's evidence is names one student drew found in the other's answers, "
        "and odd wrong answers the two gave alike; nothing here changes a mark.\nExit "
        "status: 0 all "
        "files marked, "
        "1 a file could not be read or its log not written, 2 bad usage or a question file "
        "with faults.");
}

void declareOptions(Command& command) {
    command.addCommonOption(CommonOption::Master);
    command.addOption(QStringLiteral("out"),
                      QStringLiteral("Write the examination logs to DIR (made when missing)."),
                      QStringLiteral("DIR"));
    command.addOption(QStringLiteral("jobs"),
                      QStringLiteral("Mark N files at the same time, 1 to 64 (default 1)."),
                      QStringLiteral("N"));
    command.addCommonOption(CommonOption::TimeLimit);
    command.addOption(QStringLiteral("report"),
                      QStringLiteral("Also write the class's results to FILE as an HTML page."),
                      QStringLiteral("FILE"));
    command.addOption(
        QStringLiteral("per-question"),
        QStringLiteral("Add to the summary the points of each question of the test, "
                       "a column per question (q1 to q14, and on for a test with the school's "
                       "questions) after file,scored,possible."));
    command.addCommonOption(CommonOption::Questions);
    command.addOption(QStringLiteral("pairs"),
                      QStringLiteral("Also write the pairs of students whose work looks shared "
                                     "to FILE as CSV."),
                      QStringLiteral("FILE"));
    command.addArgument(QStringLiteral("FILE..."), QStringLiteral("Saved answer files."));
}

// The pairs (--pairs) and the report (--report) of a class marked; false when one could not be
// written, which is said on standard error.
bool writeClassOutputs(const Command& command, const marking::ClassResults& results) {
    bool written = true;
    if (command.isSet(QStringLiteral("pairs"))) {
        const QString pairs = command.value(QStringLiteral("pairs"));
        QString failure;
        if (!textfile::writeOutput(pairs, marking::sharedWorkCsv(results.work, results.sharedWork),
                                   &failure)) {
            err(QStringLiteral("%1 grade: the pairs %2 cannot be written: %3\n")
                    .arg(kProgram, escapeControls(pairs), escapeControls(failure)));
            written = false;
        }
    }
    if (command.isSet(QStringLiteral("report"))) {
        const QString report = command.value(QStringLiteral("report"));
        const QString html = marking::classReportHtml(results, QDateTime::currentDateTime());
        // The page is ASCII throughout (every other character is a reference), so the
        // single-byte writer keeps it as it is. Like each log of --out, it is a new file in
        // place of whatever bore its name: a link there is replaced, its target left alone.
        QString failure;
        if (!textfile::writeOutput(report, html, &failure)) {
            err(QStringLiteral("%1 grade: the report %2 cannot be written: %3\n")
                    .arg(kProgram, escapeControls(report), escapeControls(failure)));
            written = false;
        }
    }
    return written;
}

}  // namespace

int commandGrade(const QStringList& args) {
    Command command(QStringLiteral("grade"), QStringLiteral("FILE..."), gradeHelp());
    declareOptions(command);
    if (auto done = command.parse(args)) return *done;

    const QStringList files = command.positional();
    if (files.isEmpty()) return command.usageError(QStringLiteral("grade needs at least one FILE"));
    bool ok = false;
    const int jobs = command.value(QStringLiteral("jobs"), QStringLiteral("1")).toInt(&ok);
    if (!ok || jobs < 1 || jobs > 64)
        return command.usageError(QStringLiteral("--jobs must be a whole number from 1 to 64"));
    QString error;
    const auto timeLimit = command.timeLimitSeconds(&error);
    if (!timeLimit) return command.usageError(error);

    if (command.isSet(QStringLiteral("out"))) {
        // Two files of one name would leave one log for both.
        std::set<QString> names;
        for (const QString& file : files)
            if (!names.insert(marking::examinationLogName(file)).second)
                return command.usageError(
                    QStringLiteral("two files would both write %1; give files of different "
                                   "names or grade them in two runs")
                        .arg(escapeControls(marking::examinationLogName(file))));
    }
    const QString masterPath = command.masterPath();
    if (const auto refusal = outputClash(command, files, masterPath))
        return command.usageError(*refusal);

    // Before any database opens: the jobs would otherwise wait on each other's allocations.
    useLockFreeEngineMemory();
    const auto master = command.master(&error);
    if (!master) return command.usageError(error);

    marking::GradeJob job;
    job.master = *master;
    job.timeLimitSeconds = *timeLimit;
    if (command.isSet(QStringLiteral("questions"))) {
        const QString questionsPath = command.value(QStringLiteral("questions"));
        const auto questions = readQuestionFile(questionsPath, &error);
        if (!questions)
            return command.usageError(QStringLiteral("the question file %1 cannot be read: %2")
                                          .arg(escapeControls(questionsPath), error));
        // Marking with questions that cannot judge an answer would mark wrong what is right.
        const std::vector<QuestionFileFault> faults = checkQuestionFile(*questions, *master);
        if (!faults.empty()) {
            QString said = QStringLiteral(
                               "%1 grade: the question file %2 has faults; no file is "
                               "marked:\n")
                               .arg(kProgram, escapeControls(questionsPath));
            for (const QuestionFileFault& fault : faults)
                said += QStringLiteral("  ") + escapeControls(faultText(fault)) + QLatin1Char('\n');
            err(said);
            return 2;
        }
        job.schoolQuestions = questions->records;
    }
    job.jobs = jobs;
    const bool toStandardOutput = files.size() == 1 && !command.isSet(QStringLiteral("out"));
    if (command.isSet(QStringLiteral("out"))) {
        job.logDirectory = command.value(QStringLiteral("out"));
        if (!QDir().mkpath(job.logDirectory))
            return command.usageError(QStringLiteral("cannot make the directory ") +
                                      escapeControls(job.logDirectory));
        marking::removeStaleLogParts(job.logDirectory);
    }

    // Each row as soon as its file is marked, so a run that is stopped has shown what it did.
    // The heading comes with the first row, or at the end when no file was marked.
    const marking::SummaryColumns columns = command.isSet(QStringLiteral("per-question"))
                                                ? marking::SummaryColumns::PointsPerQuestion
                                                : marking::SummaryColumns::Totals;
    // A column per position of the longest test among the files, read from their codes before
    // any is marked, so that the heading can come with the first row.
    const int positions =
        columns == marking::SummaryColumns::PointsPerQuestion && !job.schoolQuestions.isEmpty()
            ? marking::mostTestPositions(files)
            : answerlog::kTestQuestions;
    bool headed = false;
    auto summary = [&](const QString& row) {
        const QString text =
            (headed ? QString() : marking::gradeCsvHeading(columns, positions)) + row;
        headed = true;
        if (toStandardOutput)
            err(text);
        else
            out(text);
        std::fflush(stdout);
        std::fflush(stderr);
    };
    int status = 0;
    job.marked = [&](qsizetype i, const marking::FileGrade& result) {
        const QString shownName = escapeControls(files[i]);
        if (!result.error.isEmpty()) {
            err(QStringLiteral("%1 grade: %2: %3\n")
                    .arg(kProgram, shownName, escapeControls(result.error)));
            status = 1;
        }
        if (!result.grade) {
            std::fflush(stderr);
            return;
        }
        if (result.grade->incomplete)
            err(QStringLiteral("%1 grade: %2: the file is incomplete: it ends inside a question "
                               "block; the answers it holds are marked\n")
                    .arg(kProgram, shownName));
        if (!result.grade->impossibleDate.isEmpty())
            err(QStringLiteral("%1 grade: %2: the date in its test code, %3, does not exist; the "
                               "answers are marked\n")
                    .arg(kProgram, shownName, result.grade->impossibleDate));
        if (toStandardOutput) {
            const QByteArray log = textfile::encode(result.grade->log);
            std::fwrite(log.constData(), 1, size_t(log.size()), stdout);
        }
        summary(marking::gradeCsvLine(files[i], result.grade->scored, result.grade->possible,
                                      columns, marking::pointsPerPosition(*result.grade),
                                      positions));
    };
    const std::vector<marking::FileGrade> grades = marking::gradeAnswerFiles(files, job);
    if (!headed) summary({});
    std::optional<marking::ClassResults> results;
    if (command.isSet(QStringLiteral("report")) || command.isSet(QStringLiteral("pairs")))
        results = marking::classResults(files, grades);
    if (results && !writeClassOutputs(command, *results)) status = 1;
    return status;
}

}  // namespace bsql::cli
