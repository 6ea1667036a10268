#pragma once

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>

#include "marking/class_results.h"

class QProgressDialog;
class QThread;
class QWidget;

namespace bsql::classview {

// Marks a class's answer files on a thread of its own (markClass, with its own copies of the
// master), so the window that waits stays responsive. Progress comes as signals on the thread
// that made this object.
class ClassMarking : public QObject {
    Q_OBJECT

public:
    ClassMarking(QStringList files, marking::GradeJob job, QObject* parent = nullptr);
    // Stops the marking at once, a statement being replayed included, and waits for the
    // thread: the window that goes (or the program that ends) is never held up by a file.
    ~ClassMarking() override;

    void start();
    // The thread stops after the file it is marking; finished follows.
    void cancel() { cancel_ = true; }
    bool running() const;

    // What was marked; valid once finished has been emitted.
    const marking::ClassResults& results() const { return results_; }

signals:
    void progressed(int done, int total);
    void finished();

private:
    QStringList files_;
    marking::GradeJob job_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> abandoned_{false};
    QThread* thread_ = nullptr;
    marking::ClassResults results_;
};

// Marks the files behind a progress dialog, window-modal over parent, whose bar moves with each
// file and whose Cancel stops the marking after the file being marked; then closes the dialog
// and hands done what was marked (Esc and closing the dialog stop it as Cancel does). The dialog
// deletes itself, and the marking with it, once done has been told.
QProgressDialog* markWithProgress(const QString& folder, QStringList files, marking::GradeJob job,
                                  QWidget* parent,
                                  std::function<void(const marking::ClassResults&)> done);

}  // namespace bsql::classview
