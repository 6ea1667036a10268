#include "class_marking.h"

#include <QThread>

namespace bsql::classview {

ClassMarking::ClassMarking(QStringList files, answerlog::GradeJob job, QObject* parent)
    : QObject(parent), files_(std::move(files)), job_(std::move(job)) {}

ClassMarking::~ClassMarking() {
    if (!thread_) return;
    cancel_ = true;
    thread_->wait();
    delete thread_;
}

bool ClassMarking::running() const {
    return thread_ && thread_->isRunning();
}

void ClassMarking::start() {
    if (thread_) return;
    answerlog::GradeJob job = job_;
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
        [this, job = std::move(job)] { results_ = answerlog::markClass(files_, job); });
    thread_->setObjectName(QStringLiteral("classMarking"));
    connect(thread_, &QThread::finished, this, &ClassMarking::finished, Qt::QueuedConnection);
    thread_->start();
}

}  // namespace bsql::classview
