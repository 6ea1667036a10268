/*
 * Loads the school's test settings from QSettings, chooses where answers are saved, and makes or
 * checks the teacher's password hash with libsodium. load keeps the compiled-in default user name
 * and hash whenever the stored value is empty. answersDirectoryPath falls back to the documents
 * folder and then the home folder. teacherLoginAccepted compares user names without regard to case
 * and verifies the typed password against a hash string of the form hashTeacherPassword produces.
 */
#include "answerlog/teacher_login.h"

#include <sodium.h>

#include <QDir>
#include <QStandardPaths>

namespace bsql {

TestSettings TestSettings::load(QSettings& stored) {
    TestSettings s;
    const QString user = stored.value(settings::kTeacherUserNameKey).toString();
    // An empty stored name or hash leaves the default in place, so clearing the setting brings
    // back the default login.
    if (!user.isEmpty()) s.teacherUserName = user;
    const QString hash = stored.value(settings::kTeacherPasswordHashKey).toString();
    if (!hash.isEmpty()) s.teacherPasswordHash = hash;
    s.answersDirectory = stored.value(settings::kAnswersDirectoryKey).toString();
    return s;
}

QString TestSettings::answersDirectoryPath() const {
    // A relative setting is made absolute against the current working directory.
    if (!answersDirectory.isEmpty()) return QDir(answersDirectory).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

bool teacherLoginAccepted(const TestSettings& settings, const QString& userName,
                          const QString& password) {
    // libsodium must be initialised before any pwhash call; if that fails, every login is refused.
    if (sodium_init() < 0) return false;
    if (userName.toLower() != settings.teacherUserName.toLower()) return false;
    const QByteArray hash = settings.teacherPasswordHash.toLatin1();
    // crypto_pwhash_str_verify reads a NUL-terminated string shorter than crypto_pwhash_STRBYTES,
    // so a stored value of that length or more is refused before the call.
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray typed = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), typed.constData(),
                                    static_cast<unsigned long long>(typed.size())) == 0;
}

std::optional<QString> hashTeacherPassword(const QString& password) {
    if (sodium_init() < 0) return std::nullopt;
    const QByteArray typed = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, typed.constData(), static_cast<unsigned long long>(typed.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    // crypto_pwhash_str writes a NUL-terminated ASCII string into out, and fromLatin1 reads up to
    // that NUL.
    return QString::fromLatin1(out);
}

}  // namespace bsql
