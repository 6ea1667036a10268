#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>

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
