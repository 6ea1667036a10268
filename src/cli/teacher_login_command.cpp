// teacher-login: the school's own teacher login, stored as a hash.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "command.h"
#include "common/settings_keys.h"
#include "teacherlogin/teacher_login.h"

namespace bsql::cli {

int commandTeacherLogin(const QStringList& args) {
    Command command(
        QStringLiteral("teacher-login"), {},
        QStringLiteral("Sets the teacher's user name and password in the settings of the whole "
                       "machine, which the desktop program reads for \"Examine answers\" and "
                       "\"Resume Test\" and which only an administrator can write (run it with "
                       "sudo). The password is stored only as a hash.\nExit status: 0 stored, 1 "
                       "the machine's settings cannot be written (nothing is changed), 2 bad "
                       "usage."));
    command.addOption(QStringLiteral("user"),
                      QStringLiteral("The teacher's user name (compared without regard to case); "
                                     "without it the user name stays as it is."),
                      QStringLiteral("NAME"));
    command.addOption(QStringLiteral("password-file"),
                      QStringLiteral("Read the new password from the first line of FILE; - reads "
                                     "standard input."),
                      QStringLiteral("FILE"));
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(
            QStringLiteral("unexpected argument %1").arg(command.positional().first()));
    if (!command.isSet(QStringLiteral("password-file")))
        return command.usageError(QStringLiteral("--password-file is required"));
    QString error;
    const auto password = readPassword(command.value(QStringLiteral("password-file")), &error);
    if (!password) return command.usageError(error);
    if (password->isEmpty()) return command.usageError(QStringLiteral("the password is empty"));
    const QString user = command.value(QStringLiteral("user"));
    if (command.isSet(QStringLiteral("user")) && user.trimmed().isEmpty())
        return command.usageError(QStringLiteral("the user name is empty"));
    const auto hash = hashTeacherPassword(*password);
    if (!hash) {
        err(QStringLiteral("%1 teacher-login: the password could not be hashed\n").arg(kProgram));
        return 1;
    }
    // The machine's settings only: a login stored in a user's own settings would be one any
    // student could set.
    const auto stored = settings::openSystemSettings();
    const QString file = QDir::toNativeSeparators(stored->fileName());
    const QString cannotWrite = QStringLiteral(
        "%1 teacher-login: cannot write the settings of the whole machine, %2 (%3). Run the "
        "command as an administrator, for example with sudo. Nothing was changed.\n");
    if (stored->status() != QSettings::NoError) {
        err(cannotWrite.arg(kProgram, file, QStringLiteral("the file cannot be read")));
        return 1;
    }
    if (!user.isEmpty()) stored->setValue(settings::kTeacherUserNameKey, user);
    stored->setValue(settings::kTeacherPasswordHashKey, *hash);
    stored->sync();
    if (stored->status() != QSettings::NoError) {
        const QFileInfo folder(QFileInfo(stored->fileName()).absolutePath());
        err(cannotWrite.arg(kProgram, file,
                            folder.isDir() ? QStringLiteral("permission denied")
                                           : QStringLiteral("its folder cannot be made")));
        return 1;
    }
    // Every user's program reads the login, so the file must be readable by all; one that also
    // holds the download password stays its owner's alone.
    if (stored->contains(settings::kDownloadPasswordKey)) {
        settings::keepSecretsPrivate(stored->fileName());
        err(QStringLiteral("%1 teacher-login: %2 also holds the download password, so only its "
                           "owner may read it and the desktop program of other users cannot "
                           "read the teacher's login; keep downloadPassword in each user's own "
                           "settings.\n")
                .arg(kProgram, file));
    } else {
        QFile::setPermissions(stored->fileName(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadGroup | QFile::ReadOther);
    }
    out(QStringLiteral("The teacher's login is stored in %1\n").arg(stored->fileName()));
    return 0;
}

}  // namespace bsql::cli
