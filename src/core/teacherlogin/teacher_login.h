#pragma once

#include <QSettings>
#include <QString>
#include <optional>

#include "brenvals_core_export.h"
#include "common/settings_keys.h"

namespace bsql {

// What a school sets for its tests: the teacher's login and where students save their answers.
struct BRENVALS_CORE_EXPORT ExamSettings {
    QString teacherUserName = settings::kTeacherUserNameDefault;
    QString teacherPasswordHash = settings::kTeacherPasswordHashDefault;
    QString answersDirectory;  // empty: the user's documents folder
    // The machine's settings name no password, so the one the program ships with holds.
    bool builtInPassword = true;
    // The machine's settings exist but cannot be read: no login is accepted, as the built-in
    // password must not come back because a file is unreadable.
    bool teacherLoginUnreadable = false;
    // The teacher has been told this run that the built-in password is in use.
    bool builtInPasswordToldOnce = false;

    // The answers directory from the user's settings; the teacher's login from the machine's
    // (settings::openSystemSettings()), never from the user's, which any student can edit.
    static ExamSettings load(QSettings& stored);
    static ExamSettings load(QSettings& stored, QSettings& machine);
    // The answers directory to use: the setting, or the documents folder when it is empty.
    QString answersDirectoryPath() const;
};

// The login rule: the user name without regard to case, the password exactly (checked against
// its stored hash).
BRENVALS_CORE_EXPORT bool teacherLoginAccepted(const ExamSettings& settings,
                                               const QString& userName, const QString& password);

struct BRENVALS_CORE_EXPORT TeacherLogin {
    bool accepted = false;
    // Show builtInPasswordNotice(): the login used the password the program ships with, and the
    // teacher has not been told so yet this run.
    bool tellBuiltInPassword = false;
};

// A login attempt: the rule above, and whether to tell the teacher (once a run) that the
// password everyone can look up is still in use.
BRENVALS_CORE_EXPORT TeacherLogin logInTeacher(ExamSettings& settings, const QString& userName,
                                               const QString& password);

// What the teacher is told after a login with the built-in password.
BRENVALS_CORE_EXPORT QString builtInPasswordNotice();

// A hash of password to store as the teacherPasswordHash setting; nullopt when hashing fails.
BRENVALS_CORE_EXPORT std::optional<QString> hashTeacherPassword(const QString& password);

}  // namespace bsql
