/*
 * Sets up what tests meet the system with: master copies, a file-size limit giving EFBIG, a small
 * tmpfs, scripted message-box answers and isolated child processes. Each guard restores what it
 * changed only when its constructor got that far.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <cstring>

namespace bsql::testing {

QString masterPath() {
    return QStringLiteral(BRENVALS_MASTER_PATH);
}

QString copyMaster(const QTemporaryDir& dir, const QString& name) {
    QString target = dir.filePath(name);
    // Removed first since QFile::copy does not overwrite, so an earlier copy is replaced.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(masterPath(), target)) << "cannot copy the master";
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0) {
        why_ = std::strerror(errno);
        return;
    }
    // SIGXFSZ is ignored before the limit drops, so an oversized write fails with EFBIG instead of
    // ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &previousAction_) != 0) {
        why_ = std::strerror(errno);
        return;
    }
    rlimit lowered = previous_;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    // The soft limit cannot exceed a finite hard limit, so larger requests are cut to it.
    if (previous_.rlim_max != RLIM_INFINITY && lowered.rlim_cur > previous_.rlim_max)
        lowered.rlim_cur = previous_.rlim_max;
    // The signal is put back here because the destructor restores nothing while active_ stays
    // false.
    if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) {
        why_ = std::strerror(errno);
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
        return;
    }
    active_ = true;
}

FileSizeLimit::~FileSizeLimit() {
    if (!active_) return;
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

SmallDisk::SmallDisk(const QString& directory, qint64 bytes) : directory_(directory.toLocal8Bit()) {
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", directory_.constData(), "tmpfs", 0, options.constData()) == 0)
        mounted_ = true;
    else
        why_ = std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH detaches at once even while files inside are open.
    if (mounted_) ::umount2(directory_.constData(), MNT_DETACH);
}

PromptAnswer ScriptedPrompts::ask(const PromptRequest& request) {
    shown.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        // An unscripted box fails the test and gets the refusing answer: No or Cancel.
        return request.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    PromptAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

ProcessRun runIsolated(const QString& program, const QStringList& args, int timeoutMs) {
    // One settings folder, shared by every run in this test program.
    static QTemporaryDir config;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.remove(QStringLiteral("BRENVALS_PROGRAM_DIR"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << program.toStdString();
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

}  // namespace bsql::testing
