// example_bench MASTER [RUNS]: the time of one check of a wrong SELECT (a fresh in-memory copy of
// the master, the statement tidied, run, checked and compared with the key) beside the time of
// the search for its example, per case, median of RUNS (default 21). No benchmark library: a
// plain program linked to the core.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/random.h"
#include "schema/vocabulary.h"
#include "session/exercise_session.h"
#include "session/wrong_answer_example.h"

using namespace bsql;

namespace {

struct Case {
    int slot;
    const char* statement;  // {n}: the drawn name of vocabulary slot n
};

// The cases of compare_example.sh.
const Case kCases[] = {
    {32, "SELECT {0}.{2},{3}.{5},{3}.{4} FROM {0},{3}"},
    {42,
     "SELECT {6}.{8},{6}.{9} FROM {6},{0},{3} WHERE {0}.{2}='No Tax' AND {3}.{5}=2000 AND "
     "{0}.{1}={3}.{1}"},
    {17, "SELECT * FROM {12} WHERE {14}='Manchester'"},
    {26, "SELECT * FROM {3} WHERE {4}<8000"},
    {19, "SELECT * FROM {3} WHERE {5}=2000 OR {1}=2"},
    {37, "SELECT {6}.{7} FROM {6} WHERE {6}.{8}='Anna' AND {6}.{9}='Stuart'"},
    {8, "SELECT * FROM {0}"},
    {14, "SELECT * FROM {0} ORDER BY {2}"},
    {32, "SELECT {0}.{2},{3}.{5} FROM {0},{3} WHERE {0}.{1}={3}.{1}"},
    {4, "SELECT {1},{2} FROM {0}"},
    {28, "SELECT SUM({4}) FROM {3} WHERE {5}=2000"},
    {29, "SELECT MIN({4}) FROM {3}"},
    {1, "SELECT * FROM {0}"},
    {43, "SELECT {6}.{8},{6}.{9} FROM {6},{12} WHERE {12}.{14}='London'"},
};

// Fills each {n} placeholder with the drawn name of slot n, working from the highest slot down. A
// name that holds a blank goes in square brackets. Only the exact text "{n}" is replaced, so
// "{14}" is never touched when slot 1 is filled.
QString written(const char* pattern, const NameList& names) {
    QString out = QString::fromUtf8(pattern);
    for (int n = kVocabularySlots - 1; n >= 0; --n) {
        const QString& name = names[std::size_t(n)];
        out.replace(QStringLiteral("{%1}").arg(n), name.contains(u' ') ? u'[' + name + u']' : name);
    }
    return out;
}

// Takes the vector by value, so sorting leaves the caller's list in its order. With an odd count
// it returns the middle value. With an even count it returns the upper of the two middle ones:
// four values give index 2, the third smallest.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: example_bench MASTER [RUNS]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QByteArray master = file.readAll();
    // A RUNS that is zero, negative or not a number ends up as 1, since atoi gives 0 for text it
    // cannot read.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    NameList display, schema;
    // The fixed seed gives the same drawn names every time the program runs, so the cases' names
    // and timings can be compared between runs.
    SeededRandom random(7);
    drawVocabulary(display, schema, random);

    std::printf("%-4s %9s %9s %6s %5s  %s\n", "slot", "check ms", "example", "ratio", "rows",
                "statement");
    double checkTotal = 0, exampleTotal = 0, slowest = 0;
    for (const Case& c : kCases) {
        std::vector<double> checks, examples;
        int rows = -1;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer clock;
            clock.start();
            DbError error;
            // The check's time includes opening a fresh in-memory copy from the master image. This
            // way every run starts from the unchanged data.
            auto database = WorkingDatabase::openImage(master, &error);
            // Each run hands checkStatement a copy of the drawn names, so display stays as drawn
            // for the next run and for written().
            NameList names = display;
            const EnterOutcome outcome = checkStatement(written(c.statement, display), c.slot,
                                                        Mode::TestYourself, true, names, *database);
            checks.push_back(double(clock.nsecsElapsed()) / 1e6);
            // When the check asks for no example, the case stops after its first run. Its examples
            // list stays empty, and it is reported as asking for none.
            if (!outcome.exampleQuestion) break;
            clock.start();
            const ExampleSearch search =
                findWrongAnswerExample(master, *outcome.exampleQuestion, ExampleLimits{});
            examples.push_back(double(clock.nsecsElapsed()) / 1e6);
            // The row count of the last run's example, or 0 when the search found none. It stays
            // -1 only if no search ran.
            rows = search.example ? search.example->rowCount() : 0;
        }
        if (examples.empty()) {
            std::printf("%-4d no example asked for: %s\n", c.slot, c.statement);
            continue;
        }
        const double check = median(checks), example = median(examples);
        checkTotal += check;
        exampleTotal += example;
        slowest = std::max(slowest, example);
        std::printf("%-4d %9.2f %9.2f %6.2f %5d  %s\n", c.slot, check, example, example / check,
                    rows, c.statement);
    }
    // The overall ratio is of the totals of the medians, not the mean of the per-case ratios.
    // Checks of 2 and 4 ms beside examples of 6 and 4 ms give 10/6, or 1.67.
    std::printf("all: check %.1f ms, example %.1f ms (%.2f of the check); slowest search %.1f ms\n",
                checkTotal, exampleTotal, exampleTotal / checkTotal, slowest);
    return 0;
}
