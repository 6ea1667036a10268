// What finding the answers that look shared costs beside the marking, in processor time (which
// a machine shared with other work disturbs less than the wall clock): a class's files marked
// as grade marks them with one job, then the class results put together with the evidence, the
// evidence alone and the CSV of grade --pairs. Each figure is the least of RUNS runs.
//
// Usage: shared_work_bench MASTER DIR [RUNS]

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "marking/answer_file_grader.h"
#include "marking/class_results.h"

using namespace bsql::marking;

namespace {

double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <typename Work>
double least(int runs, Work work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const double start = processorMs();
        work();
        best = std::min(best, processorMs() - start);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("Usage: shared_work_bench MASTER DIR [RUNS]\n", stderr);
        return 2;
    }
    const int runs = args.size() > 3 ? std::max(1, args[3].toInt()) : 3;
    QString why;
    GradeJob job;
    const auto master = readMasterImage(args[1], &why);
    if (!master) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    job.master = *master;
    const QStringList files = answerFilesIn(args[2]);
    std::vector<FileGrade> grades;
    const double marking = least(runs, [&] { grades = gradeAnswerFiles(files, job); });
    ClassResults results;
    const double together = least(runs, [&] { results = classResults(files, grades); });
    std::vector<SharedPair> pairs;
    const double evidence = least(runs, [&] { pairs = findSharedWork(results.work); });
    QByteArray csv;
    const double written = least(runs, [&] { csv = sharedWorkCsv(results.work, pairs); });
    std::printf(
        "%lld files, processor time: marking %.1f ms; class results with the evidence %.1f ms "
        "(the evidence %.1f ms), the pairs' CSV %.1f ms: %.1f %% of the marking; %zu pairs\n",
        static_cast<long long>(files.size()), marking, together, evidence, written,
        100.0 * (together + written) / marking, pairs.size());
    return 0;
}
