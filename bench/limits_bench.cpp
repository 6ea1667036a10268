// Runaway statements against the working database's limits: how long each takes to fail, and the
// longest stretch without a call of the progress handler. The desktop program answers its
// window only from that handler while a statement runs, so the longest stretch is how long the
// window can stop answering; it should stay under 100 ms for every statement.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "database/working_database.h"

namespace {

using namespace bsql;

// One case: its label, the statement, and the limit handed to setTimeLimit. Eight entries carry 0,
// and the two whose labels say the clock stops them carry 1.
struct Runaway {
    const char* name;
    QString statement;
    int timeLimitSeconds;  // the working database's own limit, for statements only the clock ends
};

// The position in this list is the benchmark's argument. DenseRange(0, 9) covers its ten entries,
// so a new entry also needs the range widened.
const std::vector<Runaway>& runaways() {
    static const std::vector<Runaway> list = {
        {"replace() growing a text",
         QStringLiteral("UPDATE tblCompany SET Name=replace(replace(replace(replace(hex(zeroblob("
                        "10000)),'0','0000000000'),'0','0000000000'),'0','0000000000'),'0',"
                        "'0000000000')"),
         0},
        {"printf() repeating a character", QStringLiteral("SELECT printf('%.*c',999999999,'x')"),
         0},
        {"randomblob() of a gigabyte", QStringLiteral("SELECT randomblob(999999999)"), 0},
        {"trim() at the text limit",
         QStringLiteral("SELECT length(trim(printf('%.9999c','a'), printf('%.831c','b')||'a')) "
                        "FROM tblPerson"),
         0},
        {"instr() at the text limit",
         QStringLiteral("SELECT instr(printf('%.9999c','a'), printf('%.4999c','a')||'b') FROM "
                        "tblPerson"),
         0},
        {"sort filling memory",
         QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT "
                        "randomblob(9000) AS b FROM n ORDER BY b"),
         0},
        {"distinct rows filling memory",
         QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION SELECT x+1 FROM n) SELECT "
                        "COUNT(*) FROM n"),
         0},
        {"insert filling the working copy",
         QStringLiteral("INSERT INTO tblCompany (Name) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                        "SELECT x+1 FROM n) SELECT hex(randomblob(4000)) FROM n"),
         0},
        {"endless recursion, stopped by the clock",
         QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT "
                        "MAX(x) FROM n"),
         1},
        {"seven-fold join, stopped by the clock",
         QStringLiteral("SELECT COUNT(*) FROM tblPerson a, tblPerson b, tblPerson c, tblPerson "
                        "d, tblPerson e, tblPerson f, tblPerson g WHERE a.PId+b.PId+c.PId+d.PId+"
                        "e.PId+f.PId+g.PId > 0"),
         1},
    };
    return list;
}

// Times are in nanoseconds from the clock's start: last is when the handler was last called, and
// longest is the widest gap seen so far.
struct Gaps {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

// Progress handler: it measures the time since the previous call and keeps the widest gap, then
// always returns true. For example, calls at 5 ms and 35 ms after the start give a longest gap of
// 30 ms, unless an earlier one was wider.
bool recordGap(void* context) {
    auto* gaps = static_cast<Gaps*>(context);
    const qint64 now = gaps->clock.nsecsElapsed();
    gaps->longest = std::max(gaps->longest, now - gaps->last);
    gaps->last = now;
    return true;
}

void BM_RunawayStatement(benchmark::State& state) {
    const Runaway& runaway = runaways()[size_t(state.range(0))];
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("taxreg001.mdb"));
    QFile::copy(QStringLiteral(BRENVALS_MASTER_PATH), path);
    // The copy is made readable and writable by its owner, so the UPDATE and INSERT cases can
    // write to the working file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    DbError error;
    auto database = WorkingDatabase::openFile(path, &error);
    if (!database) {
        state.SkipWithError(error.display().toUtf8().constData());
        return;
    }
    // The limit and the handler are set once. All three iterations then run on the same database,
    // which an earlier iteration may already have changed.
    database->setTimeLimit(runaway.timeLimitSeconds);
    Gaps gaps;
    database->setProgressCallback(&recordGap, &gaps);
    qint64 longest = 0;
    bool failed = true;
    for (auto _ : state) {
        // Reset before every statement, so the first gap counts from the statement's start rather
        // than from the previous iteration.
        gaps.clock.start();
        gaps.last = 0;
        gaps.longest = 0;
        bool ran = false;
        // UPDATE and INSERT go through execute. Everything else is opened as a query and its rows
        // are read to the end, so the statement's work is done while stepping through them.
        if (runaway.statement.startsWith(QLatin1String("UPDATE")) ||
            runaway.statement.startsWith(QLatin1String("INSERT"))) {
            ran = database->execute(runaway.statement, &error);
        } else if (auto q = database->query(runaway.statement, &error)) {
            ran = true;
            while (q->next()) {
            }
        }
        // The time from the last call to the end counts as well.
        recordGap(&gaps);
        longest = std::max(longest, gaps.longest);
        // failed stays true only if no iteration ran to the end. The label then shows the error
        // left by the last failing call.
        failed &= !ran;
    }
    state.counters["longest_gap_ms"] = double(longest) / 1e6;
    state.SetLabel(failed ? runaway.name + std::string(": ") + error.display().toStdString()
                          : runaway.name + std::string(": ran to the end"));
}

}  // namespace

// Ten cases of three iterations each, reported in wall-clock milliseconds, because a statement
// stopped by the clock spends real time rather than processor time.
BENCHMARK(BM_RunawayStatement)
    ->DenseRange(0, 9)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
