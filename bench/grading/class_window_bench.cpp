// What "Examine class..." costs the teacher: a folder of answer files marked on the class
// window's thread (as the module does it) and the window filled, with the longest time the
// event loop went without turning while the files were marked: a 10 ms timer ticks throughout,
// and the longest gap between two ticks is what a click or a repaint could have waited.
//
// Usage: class_window_bench MASTER FOLDER [--show [TAB]]
// With --show the window stays on screen (TAB: the index of the tab in front) until it is
// closed: scripts/screenshots takes its picture so.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "class_marking.h"
#include "class_window.h"
#include "common/prompts.h"
#include "marking/class_results.h"

using namespace bsql;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: class_window_bench MASTER FOLDER [--show [TAB]]\n");
        return 2;
    }
    const bool show = args.size() > 3 && args[3] == QLatin1String("--show");
    QString why;
    const auto master = marking::readMasterImage(args[1], &why);
    if (!master) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    const QStringList files = marking::answerFilesIn(args[2]);
    marking::GradeJob job;
    job.master = *master;
    job.timeLimitSeconds = 10;
    job.jobs = std::max(1, QThread::idealThreadCount() - 1);  // as the module marks

    QElapsedTimer clock;
    clock.start();
    // The progress dialog and the thread as "Examine class..." has them.
    marking::ClassResults results;
    const QPointer<QProgressDialog> progress = classview::markWithProgress(
        args[2], files, job, nullptr, [&](const marking::ClassResults& marked) {
            results = marked;
            QApplication::quit();
        });
    // At each tick: the gap since the last one, and the bar's value as the teacher sees it.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int barValues = 0;
    int lastValue = -1;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        if (progress && progress->value() != lastValue) {
            lastValue = progress->value();
            ++barValues;
        }
    });
    sinceTick.start();
    ticks.start();
    QApplication::exec();
    ticks.stop();
    const double marked = double(clock.nsecsElapsed()) / 1e9;

    UnattendedPrompts prompts;
    clock.restart();
    classview::ClassWindow window(results, prompts, {});
    window.show();
    QApplication::processEvents();
    const double filled = double(clock.nsecsElapsed()) / 1e9;
    std::printf(
        "%5lld files, %d job(s): marked %.3f s, window filled %.3f s; while marking the "
        "bar showed %d values, the longest event-loop gap was %lld ms (ticks every 10 "
        "ms)\n",
        static_cast<long long>(files.size()), job.jobs, marked, filled, barValues,
        static_cast<long long>(longestGap));
    if (!show) return 0;
    if (args.size() > 4)
        if (auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("classTabs")))
            tabs->setCurrentIndex(args[4].toInt());
    return QApplication::exec();
}
