// teacher-login: the school's own teacher login, stored as a hash.
#include <QSettings>

#include "answerlog/teacher_login.h"
#include "command.h"
#include "common/settings_keys.h"

namespace bsql::cli {

int commandTeacherLogin(const QStringList& args) {
    Command command(
        QStringLiteral("teacher-login"), {},
        QStringLiteral("Sets the teacher's user name and password in the settings that the "
                       "desktop program reads for \"Examine answers\" and \"Resume Test\". The "
                       "password is stored only as a hash."));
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
    const auto stored = settings::openSettings();
    if (!user.isEmpty()) stored->setValue(settings::kTeacherUserNameKey, user);
    stored->setValue(settings::kTeacherPasswordHashKey, *hash);
    stored->sync();
    if (stored->status() != QSettings::NoError) {
        err(QStringLiteral("%1 teacher-login: cannot write %2\n")
                .arg(kProgram, stored->fileName()));
        return 1;
    }
    out(QStringLiteral("The teacher's login is stored in %1\n").arg(stored->fileName()));
    return 0;
}

}  // namespace bsql::cli
