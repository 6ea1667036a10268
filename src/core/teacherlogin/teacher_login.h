#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "brenvals_core_export.h"
#include "common/settings_keys.h"

namespace bsql {

// A machine settings file that was passed over for the teacher's login, and why.
struct IgnoredLoginFile {
    QString path;
    QString why;
};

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
    // The machine's settings files the login is read from, first found first
    // (machineLoginFiles()); empty: none, the built-in login holds.
    QStringList loginFiles;
    // The file the login was read from; empty: the built-in login.
    QString loginFile;
    // Files of loginFiles that exist but that someone other than the administrator may have
    // written; they are ignored.
    std::vector<IgnoredLoginFile> ignoredLoginFiles;
    // The teacher has been told this run that a file was ignored.
    bool ignoredLoginFilesToldOnce = false;

    // The answers directory from the user's settings; the teacher's login from the machine's
    // (machineLoginFiles()), never from the user's, which any student can edit.
    static ExamSettings load(QSettings& stored);
    static ExamSettings load(QSettings& stored, const QStringList& loginFiles);
    // Reads the teacher's login afresh from loginFiles: the first that exists and that only the
    // administrator can have written (see trust::whyUntrusted); those others may have written
    // are noted in ignoredLoginFiles and passed over. A file that is there but cannot be read
    // accepts no login.
    void readLogin();
    // The answers directory to use: the setting, or the documents folder when it is empty.
    QString answersDirectoryPath() const;
};

// Where the teacher's login may be: the machine's settings file Qt names
// (settings::openSystemSettings(), in the first folder of $XDG_CONFIG_DIRS), then the one in
// /etc/xdg, so that a folder named in the environment cannot hide the school's login.
BRENVALS_CORE_EXPORT QStringList machineLoginFiles();

// The login rule: the user name without regard to case, the password exactly (checked against
// its stored hash).
BRENVALS_CORE_EXPORT bool teacherLoginAccepted(const ExamSettings& settings,
                                               const QString& userName, const QString& password);

struct BRENVALS_CORE_EXPORT TeacherLogin {
    bool accepted = false;
    // Show builtInPasswordNotice(): the login used the password the program ships with, and the
    // teacher has not been told so yet this run.
    bool tellBuiltInPassword = false;
    // Not empty: show it, once a run; the machine settings files that were ignored, and why.
    QString ignoredFilesNotice;
};

// A login attempt: the machine's login read afresh (a password set while the program runs holds
// at once), the rule above, and whether to tell the teacher (once a run) that the password
// everyone can look up is still in use or that a settings file was ignored.
BRENVALS_CORE_EXPORT TeacherLogin logInTeacher(ExamSettings& settings, const QString& userName,
                                               const QString& password);

// What the teacher is told after a login with the built-in password.
BRENVALS_CORE_EXPORT QString builtInPasswordNotice();

// What the teacher is told about machine settings files that were ignored.
BRENVALS_CORE_EXPORT QString ignoredLoginFilesNotice(const std::vector<IgnoredLoginFile>& files);

// A hash of password to store as the teacherPasswordHash setting; nullopt when hashing fails.
BRENVALS_CORE_EXPORT std::optional<QString> hashTeacherPassword(const QString& password);

}  // namespace bsql
