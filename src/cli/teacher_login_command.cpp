// teacher-login: the school's own teacher login, stored as a hash.
#include <QSettings>

#include "command.h"
#include "common/settings_keys.h"
#include "machine_settings.h"
#include "teacherlogin/teacher_login.h"

namespace bsql::cli {

// Checks the arguments, reads and hashes the password, and only then opens and writes the
// machine's settings. Every fault before the hash is bad usage (2); a failed hash or a settings
// file that cannot be written gives 1.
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
    // The command takes no positional argument; the first stray one is named in the message.
    if (!command.positional().isEmpty())
        return command.usageError(
            QStringLiteral("unexpected argument %1").arg(command.positional().first()));
    if (!command.isSet(QStringLiteral("password-file")))
        return command.usageError(QStringLiteral("--password-file is required"));
    QString error;
    // The password source is required and read before anything else is done; a read failure counts
    // as bad usage.
    const auto password = readPassword(command.value(QStringLiteral("password-file")), &error);
    if (!password) return command.usageError(error);
    // An empty password is refused outright rather than stored as a hash.
    if (password->isEmpty()) return command.usageError(QStringLiteral("the password is empty"));
    const QString user = command.value(QStringLiteral("user"));
    // A --user made only of blanks is refused. A name with blanks around it is stored as typed,
    // since only this test trims it. Without --user the value is empty, which the lambda below
    // reads as "keep the stored name".
    if (command.isSet(QStringLiteral("user")) && user.trimmed().isEmpty())
        return command.usageError(QStringLiteral("the user name is empty"));
    // The hash is made before the settings are opened, so a hashing failure leaves the settings
    // file untouched.
    const auto hash = hashTeacherPassword(*password);
    if (!hash) {
        err(QStringLiteral("%1 teacher-login: the password could not be hashed\n").arg(kProgram));
        return 1;
    }
    const auto stored = openMachineSettingsForWriting(QStringLiteral("teacher-login"),
                                                      QStringLiteral("the teacher's login"));
    if (!stored) return 1;
    // Only the hash is written, never the password itself; the user name is written only when one
    // was given.
    if (!writeMachineSettings(*stored, QStringLiteral("teacher-login"), [&](QSettings& machine) {
            if (!user.isEmpty()) machine.setValue(settings::kTeacherUserNameKey, user);
            machine.setValue(settings::kTeacherPasswordHashKey, *hash);
        }))
        return 1;
    out(QStringLiteral("The teacher's login is stored in %1\n").arg(stored->fileName()));
    return 0;
}

}  // namespace bsql::cli
