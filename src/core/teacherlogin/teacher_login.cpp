/*
 * Reads the teacher's login from the machine's settings files, checks a typed login against it
 * with libsodium's password hashing, and builds the notices the teacher is shown.
 * ExamSettings::load takes the answers directory from the user's settings and the login through
 * readLogin. logInTeacher reads the login again on every attempt, then applies
 * teacherLoginAccepted and sets the once-a-run flags, which live in the ExamSettings the caller
 * keeps, so the caller must pass the same object each time for "once" to hold. hashTeacherPassword
 * makes the string that teacherLoginAccepted later verifies.
 */
#include "teacherlogin/teacher_login.h"

#include <sodium.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/trusted_file.h"

namespace bsql {

ExamSettings ExamSettings::load(QSettings& stored) {
    return load(stored, machineLoginFiles());
}

ExamSettings ExamSettings::load(QSettings& stored, const QStringList& loginFiles) {
    ExamSettings s;
    s.loginFiles = loginFiles;
    s.readLogin();
    s.answersDirectory = stored.value(settings::kAnswersDirectoryKey).toString();
    return s;
}

// Every login field is reset first, so reading again after a file was removed or changed falls
// back to the built-in login rather than keeping the last one read.
void ExamSettings::readLogin() {
    teacherUserName = settings::kTeacherUserNameDefault;
    teacherPasswordHash = settings::kTeacherPasswordHashDefault;
    builtInPassword = true;
    teacherLoginUnreadable = false;
    loginFile.clear();
    ignoredLoginFiles.clear();
    for (const QString& path : loginFiles) {
        const QFileInfo file(path);
        // With no file present at all, the defaults set above stand.
        if (!file.exists()) continue;
        // Never opened unless it is a regular file (a pipe would wait for ever); the login
        // fails closed, whoever made it.
        if (!file.isFile()) {
            teacherLoginUnreadable = true;
            return;
        }
        // A reason means the file is recorded and passed over, and the next path in loginFiles is
        // tried.
        if (const auto why = trust::whyUntrusted(path, trust::Owners::Root)) {
            ignoredLoginFiles.push_back({path, *why});
            continue;
        }
        loginFile = path;
        QSettings machine(path, QSettings::IniFormat);
        // A file that exists but cannot be read or parsed fails closed; it does not fall back to
        // the built-in password.
        if (!file.isReadable() || machine.status() != QSettings::NoError) {
            teacherLoginUnreadable = true;
            return;
        }
        const QString user = machine.value(settings::kTeacherUserNameKey).toString();
        // An empty key keeps the default: a file naming a user but no hash leaves builtInPassword
        // true.
        if (!user.isEmpty()) teacherUserName = user;
        const QString hash = machine.value(settings::kTeacherPasswordHashKey).toString();
        if (!hash.isEmpty()) {
            teacherPasswordHash = hash;
            builtInPassword = false;
        }
        // Only the first trusted file is read; later paths are not looked at.
        return;
    }
}

QStringList machineLoginFiles() {
    QStringList files{settings::openSystemSettings()->fileName()};
    const QString standard = QStringLiteral("/etc/xdg/%1/%2.conf")
                                 .arg(settings::kOrganizationName, settings::kApplicationName);
    // The /etc/xdg file is added only when Qt's file is not already it, so the list never holds
    // the same file twice: with $XDG_CONFIG_DIRS starting at /etc/xdg the list has one entry.
    if (QFileInfo(files.first()).absoluteFilePath() != standard) files.append(standard);
    return files;
}

QString ExamSettings::answersDirectoryPath() const {
    // A relative setting is made absolute against the current directory.
    if (!answersDirectory.isEmpty()) return QDir(answersDirectory).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be empty; the home folder is used then.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

bool teacherLoginAccepted(const ExamSettings& settings, const QString& userName,
                          const QString& password) {
    // sodium_init returns below zero only on failure; 0 and 1 both mean it is ready.
    if (settings.teacherLoginUnreadable || sodium_init() < 0) return false;
    // Both sides are lowercased, so "Teacher" matches "teacher"; the password gets no such
    // treatment.
    if (userName.toLower() != settings.teacherUserName.toLower()) return false;
    const QByteArray hash = settings.teacherPasswordHash.toLatin1();
    // The verify call takes a NUL-ended string that fits in crypto_pwhash_STRBYTES; a longer
    // stored hash is refused before it.
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray typed = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), typed.constData(),
                                    static_cast<unsigned long long>(typed.size())) == 0;
}

TeacherLogin logInTeacher(ExamSettings& settings, const QString& userName,
                          const QString& password) {
    settings.readLogin();
    TeacherLogin login;
    if (!settings.ignoredLoginFiles.empty() && !settings.ignoredLoginFilesToldOnce) {
        login.ignoredFilesNotice = ignoredLoginFilesNotice(settings.ignoredLoginFiles);
        settings.ignoredLoginFilesToldOnce = true;
    }
    // Only an accepted login can set the built-in password notice, and only the first in a run.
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

QString ignoredLoginFilesNotice(const std::vector<IgnoredLoginFile>& files) {
    QStringList lines;
    // Each ignored file becomes one "path: why" line; the lines are joined by newlines into the
    // notice.
    for (const IgnoredLoginFile& file : files)
        lines << QCoreApplication::translate("bsql::TeacherLogin", "%1: %2")
                     .arg(QDir::toNativeSeparators(file.path), file.why);
    return QCoreApplication::translate(
               "bsql::TeacherLogin",
               "The teacher's login in these settings is ignored, as someone other than the "
               "administrator may have written it:\n\n%1\n\n"
               "The login is read only from a file that, like every folder above it, belongs to "
               "the administrator (root) and that no one else may change. Set it with\n"
               "sudo brenvals-sql-cli teacher-login --user NAME --password-file -")
        .arg(lines.join(QLatin1Char('\n')));
}

std::optional<QString> hashTeacherPassword(const QString& password) {
    if (sodium_init() < 0) return std::nullopt;
    const QByteArray typed = password.toUtf8();
    // crypto_pwhash_str writes a NUL-ended string into this buffer, and fromLatin1 reads up to
    // that NUL.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, typed.constData(), static_cast<unsigned long long>(typed.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

}  // namespace bsql
