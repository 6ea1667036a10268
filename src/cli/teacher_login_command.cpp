// teacher-login: the school's own teacher login, stored as a hash.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "command.h"
#include "common/settings_keys.h"
#include "common/trusted_file.h"
#include "teacherlogin/teacher_login.h"

namespace bsql::cli {

int commandTeacherLogin(const QStringList& args) {
    Command command(
        QStringLiteral("teacher-login"), {},
        QStringLiteral(
            "Sets the teacher's user name and password in the settings of the whole machine, "
            "which the desktop program reads at each login for \"Examine answers\", \"Examine "
            "class...\" and \"Resume Test\" and which only an administrator can write (run it "
            "with sudo). The password is stored only as a hash.\n\n"
            "Until a school sets its own, the teacher logs in with the user name %1 and the "
            "password %2, which the program ships with and anyone can look up. To set the "
            "school's own:\n"
            "  echo \"our new password\" | sudo brenvals-sql-cli teacher-login --user NAME "
            "--password-file -\n"
            "The desktop program takes the login only from a settings file that, like every "
            "folder above it, belongs to root and that no one else may change; it ignores any "
            "other, and this command writes no other.\n\n"
            "Exit status: 0 stored, 1 the machine's settings cannot be written (nothing is "
            "changed), 2 bad usage.")
            .arg(settings::kTeacherUserNameDefault, settings::kBuiltInTeacherPassword));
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
    // The desktop program reads the login only from a file that the administrator alone can
    // have written; one written anywhere else would be ignored, so none is.
    if (::geteuid() != 0) {
        err(cannotWrite.arg(kProgram, file,
                            QStringLiteral("only the administrator, root, may write the login")));
        return 1;
    }
    if (const auto why = trust::whyUntrustedPlace(stored->fileName(), trust::Owners::Root)) {
        err(QStringLiteral(
                "%1 teacher-login: will not write the teacher's login to %2: %3. The desktop "
                "program reads it only from a file that, like every folder above it, belongs to "
                "root and that no one else may change, and would ignore this one. Nothing was "
                "changed.\n")
                .arg(kProgram, file, *why));
        return 1;
    }
    // Folders made here are the administrator's alone to change, whatever the umask.
    const QString settingsFolder = QFileInfo(stored->fileName()).absolutePath();
    if (!QFileInfo::exists(settingsFolder)) {
        QStringList missing;
        for (QString f = settingsFolder; !QFileInfo::exists(f); f = QFileInfo(f).path())
            missing.prepend(f);
        for (const QString& f : missing)
            if (!QDir().mkdir(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::ExeOther))
                break;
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
