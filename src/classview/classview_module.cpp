// The class window module: loaded by the desktop program on the first "Examine class...".
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

#include "answerlog/class_results.h"
#include "class_marking.h"
#include "class_window.h"
#include "classview_interface.h"
#include "common/prompts.h"

namespace bsql::classview {

namespace {

class ClassViewModule : public ClassView {
public:
    QWidget* examineClass(const Request& request) override;
};

QWidget* ClassViewModule::examineClass(const Request& request) {
    Prompts& prompts = *request.prompts;
    const QString title = ClassWindow::tr("Examine class");
    const QStringList files = answerlog::answerFilesIn(request.folder);
    if (files.isEmpty()) {
        prompts.inform(ClassWindow::tr("The folder %1 holds no answer files (*.txt).")
                           .arg(QDir::toNativeSeparators(request.folder)),
                       title, PromptIcon::Exclamation);
        return nullptr;
    }
    QString why;
    const auto master = answerlog::readMasterImage(request.master, &why);
    if (!master) {
        prompts.inform(why, title, PromptIcon::Critical);
        return nullptr;
    }
    answerlog::GradeJob job;
    job.master = *master;
    job.timeLimitSeconds = request.timeLimitSeconds;
    // One core stays with the window; the others mark.
    job.jobs = std::max(1, QThread::idealThreadCount() - 1);

    auto* progress =
        new QProgressDialog(ClassWindow::tr("Marking the answer files of %1...")
                                .arg(QDir::toNativeSeparators(request.folder)),
                            ClassWindow::tr("Cancel"), 0, int(files.size()), request.parent);
    progress->setObjectName(QStringLiteral("classProgressDialog"));
    progress->setWindowTitle(title);
    progress->setAccessibleName(title);
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    progress->setAttribute(Qt::WA_DeleteOnClose);

    auto* marking = new ClassMarking(files, std::move(job), progress);
    QObject::connect(marking, &ClassMarking::progressed, progress,
                     [progress](int done, int) { progress->setValue(done); });
    QObject::connect(progress, &QProgressDialog::canceled, marking, [progress, marking] {
        marking->cancel();
        progress->setLabelText(ClassWindow::tr("Stopping after the file being marked..."));
    });
    auto* prompter = request.prompts;
    const QPointer<QWidget> parent = request.parent;
    const ClassView::OpenLog openLog = request.openLog;
    QObject::connect(
        marking, &ClassMarking::finished, progress, [progress, marking, prompter, parent, openLog] {
            auto* window = new ClassWindow(marking->results(), *prompter, openLog, parent);
            window->setAttribute(Qt::WA_DeleteOnClose);
            progress->close();
            window->show();
            window->raise();
            window->activateWindow();
        });
    marking->start();
    progress->show();
    return progress;
}

}  // namespace

}  // namespace bsql::classview

extern "C" Q_DECL_EXPORT bsql::ClassView* brenvals_class_view() {
    static bsql::classview::ClassViewModule module;
    return &module;
}
