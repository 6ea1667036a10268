// The class window module: loaded by the desktop program on the first "Examine class...".
#include <QDir>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>
#include <memory>

#include "class_marking.h"
#include "class_window.h"
#include "classview_interface.h"
#include "common/prompts.h"
#include "marking/class_results.h"

namespace bsql::classview {

namespace {

// The module's only ClassView implementation; the exported function below hands out a single
// static instance of it.
class ClassViewModule : public ClassView {
public:
    QWidget* examineClass(const Request& request) override;
};

// Returns null after a message when the folder has no answer files or the master image cannot be
// read. Otherwise it starts marking and returns the progress dialog, and the class window is made
// later by the callback once the results arrive.
QWidget* ClassViewModule::examineClass(const Request& request) {
    Prompts& prompts = *request.prompts;
    const QString title = ClassWindow::tr("Examine class");
    const QStringList files = marking::answerFilesIn(request.folder);
    if (files.isEmpty()) {
        prompts.inform(ClassWindow::tr("The folder %1 holds no answer files (*.txt).")
                           .arg(QDir::toNativeSeparators(request.folder)),
                       title, PromptIcon::Exclamation);
        return nullptr;
    }
    QString why;
    // On failure, why holds the reason that the message box shows.
    const auto master = marking::readMasterImage(request.master, &why);
    if (!master) {
        prompts.inform(why, title, PromptIcon::Critical);
        return nullptr;
    }
    marking::GradeJob job;
    job.master = *master;
    job.timeLimitSeconds = request.timeLimitSeconds;
    job.schoolQuestions = request.schoolQuestions;
    // One core stays with the window; the others mark.
    job.jobs = std::max(1, QThread::idealThreadCount() - 1);

    // The callback runs after this call returns, so it captures these copies rather than referring
    // to request.
    Prompts* prompter = request.prompts;
    // Becomes null if the parent is destroyed before marking ends, and the window is then made
    // without a parent.
    const QPointer<QWidget> parent = request.parent;
    const ClassView::OpenLog openLog = request.openLog;
    const std::function<void()> closed = request.closed;
    // Closed once: with the class window, or with the progress dialog when no window came.
    const auto windowShown = std::make_shared<bool>(false);
    QProgressDialog* progress = markWithProgress(
        request.folder, files, std::move(job), request.parent,
        [prompter, parent, openLog, closed, windowShown](const marking::ClassResults& results) {
            auto* window = new ClassWindow(results, *prompter, openLog, parent);
            window->setAttribute(Qt::WA_DeleteOnClose);
            *windowShown = true;
            if (closed) QObject::connect(window, &QObject::destroyed, closed);
            window->show();
            window->raise();
            window->activateWindow();
        });
    // If the window was made, the flag is true, so this skips closed and the window's own
    // destroyed signal calls it. If the dialog goes with no window made, closed runs here.
    if (closed)
        QObject::connect(progress, &QObject::destroyed, [closed, windowShown] {
            if (!*windowShown) closed();
        });
    return progress;
}

}  // namespace

}  // namespace bsql::classview

// C linkage keeps the name unmangled so the program can look it up after loading the module. Every
// call returns the same instance.
extern "C" Q_DECL_EXPORT bsql::ClassView* brenvalsClassView() {
    static bsql::classview::ClassViewModule module;
    return &module;
}
