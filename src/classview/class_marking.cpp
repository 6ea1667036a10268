#include "class_marking.h"

#include <QDir>
#include <QProgressDialog>
#include <QThread>
#include <memory>

namespace bsql::classview {

ClassMarking::ClassMarking(QStringList files, marking::GradeJob job, QObject* parent)
    : QObject(parent), files_(std::move(files)), job_(std::move(job)) {}

ClassMarking::~ClassMarking() {
    if (!thread_) return;
    cancel_ = true;
    abandoned_ = true;
    thread_->wait();
    delete thread_;
}

bool ClassMarking::running() const {
    return thread_ && thread_->isRunning();
}

void ClassMarking::start() {
    if (thread_) return;
    marking::GradeJob job = job_;
    job.cancel = &abandoned_;
    // Called on the marking thread after each file: the count goes to this object's thread.
    // The destructor waits for the thread, so this outlives every call; a count still queued
    // when this goes is dropped with it.
    job.progress = [this](qsizetype done, qsizetype total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { emit progressed(int(done), int(total)); },
            Qt::QueuedConnection);
        return !cancel_.load();
    };
    // Each database connection belongs to the thread that opens it: markClass opens its copies
    // of the master on the marking thread.
    thread_ = QThread::create(
        [this, job = std::move(job)] { results_ = marking::markClass(files_, job); });
    thread_->setObjectName(QStringLiteral("classMarking"));
    connect(thread_, &QThread::finished, this, &ClassMarking::finished, Qt::QueuedConnection);
    thread_->start();
}

QProgressDialog* markWithProgress(const QString& folder, QStringList files, marking::GradeJob job,
                                  QWidget* parent,
                                  std::function<void(const marking::ClassResults&)> done) {
    const QString title = ClassMarking::tr("Examine class");
    auto* progress = new QProgressDialog(
        ClassMarking::tr("Marking the answer files of %1...").arg(QDir::toNativeSeparators(folder)),
        ClassMarking::tr("Cancel"), 0, int(files.size()), parent);
    progress->setObjectName(QStringLiteral("classProgressDialog"));
    progress->setWindowTitle(title);
    progress->setAccessibleName(title);
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setValue(0);

    auto* marking = new ClassMarking(std::move(files), std::move(job), progress);
    // A modal dialog turns the event loop inside setValue, where the next counts can arrive:
    // those are left to the value that follows them, so the calls never nest.
    auto updating = std::make_shared<bool>(false);
    QObject::connect(marking, &ClassMarking::progressed, progress,
                     [progress, updating](int count, int) {
                         if (*updating) return;
                         *updating = true;
                         progress->setValue(count);
                         *updating = false;
                     });
    // The Cancel button, and Esc or the window's close button, which put the dialog away.
    QObject::connect(progress, &QProgressDialog::canceled, marking,
                     [marking] { marking->cancel(); });
    QObject::connect(progress, &QDialog::rejected, marking, [marking] { marking->cancel(); });
    QObject::connect(marking, &ClassMarking::finished, progress,
                     [progress, marking, done = std::move(done)] {
                         progress->hide();
                         progress->deleteLater();
                         if (done) done(marking->results());
                     });
    marking->start();
    progress->show();
    return progress;
}

}  // namespace bsql::classview
