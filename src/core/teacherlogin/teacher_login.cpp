#include "teacherlogin/teacher_login.h"

#include <sodium.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace bsql {

ExamSettings ExamSettings::load(QSettings& stored) {
    return load(stored, *settings::openSystemSettings());
}

ExamSettings ExamSettings::load(QSettings& stored, QSettings& machine) {
    ExamSettings s;
    const QFileInfo machineFile(machine.fileName());
    if (machineFile.exists() && (!machineFile.isFile() || !machineFile.isReadable() ||
                                 machine.status() != QSettings::NoError)) {
        s.teacherLoginUnreadable = true;
    } else {
        const QString user = machine.value(settings::kTeacherUserNameKey).toString();
        if (!user.isEmpty()) s.teacherUserName = user;
        const QString hash = machine.value(settings::kTeacherPasswordHashKey).toString();
        if (!hash.isEmpty()) {
            s.teacherPasswordHash = hash;
            s.builtInPassword = false;
        }
    }
    s.answersDirectory = stored.value(settings::kAnswersDirectoryKey).toString();
    return s;
}

QString ExamSettings::answersDirectoryPath() const {
    if (!answersDirectory.isEmpty()) return QDir(answersDirectory).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

bool teacherLoginAccepted(const ExamSettings& settings, const QString& userName,
                          const QString& password) {
    if (settings.teacherLoginUnreadable || sodium_init() < 0) return false;
    if (userName.toLower() != settings.teacherUserName.toLower()) return false;
    const QByteArray hash = settings.teacherPasswordHash.toLatin1();
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray typed = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), typed.constData(),
                                    static_cast<unsigned long long>(typed.size())) == 0;
}

TeacherLogin logInTeacher(ExamSettings& settings, const QString& userName,
                          const QString& password) {
    TeacherLogin login;
    login.accepted = teacherLoginAccepted(settings, userName, password);
    if (login.accepted && settings.builtInPassword && !settings.builtInPasswordToldOnce) {
        login.tellBuiltInPassword = true;
        settings.builtInPasswordToldOnce = true;
    }
    return login;
}

QString builtInPasswordNotice() {
    return QStringLiteral(
               "You logged in with the password the program ships with, which anyone can look "
               "up.\n\n"
               "To set the school's own, run as an administrator:\n"
               "sudo brenvals-sql-cli teacher-login --user NAME --password-file -\n"
               "and type the new password. It is stored, as a hash, in the settings of the whole "
               "machine (%1), which students cannot change.")
        .arg(QDir::toNativeSeparators(settings::openSystemSettings()->fileName()));
}

std::optional<QString> hashTeacherPassword(const QString& password) {
    if (sodium_init() < 0) return std::nullopt;
    const QByteArray typed = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, typed.constData(), static_cast<unsigned long long>(typed.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

}  // namespace bsql
