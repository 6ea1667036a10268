#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace bsql::testing {

QString masterPath() {
    return QStringLiteral(BRENVALS_MASTER_PATH);
}

QString copyMaster(const QTemporaryDir& dir, const QString& name) {
    QString target = dir.filePath(name);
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
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, &previousAction_) != 0) {
        why_ = std::strerror(errno);
        return;
    }
    rlimit lowered = previous_;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    if (previous_.rlim_max != RLIM_INFINITY && lowered.rlim_cur > previous_.rlim_max)
        lowered.rlim_cur = previous_.rlim_max;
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

PromptAnswer ScriptedPrompts::ask(const PromptRequest& request) {
    shown.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        return request.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    PromptAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

}  // namespace bsql::testing
