#pragma once

#include "brenvals_core_export.h"

// The program's settings: where QSettings keeps them, every key, and the value a missing key
// stands for. The README's settings table lists the same keys and defaults.
#include <QSettings>
#include <QString>
#include <memory>

namespace bsql::settings {

// On Linux the file ~/.config/Brenvals/Brenvals SQL.conf, shared by both programs.
inline const QString kOrganizationName = QStringLiteral("Brenvals");
inline const QString kApplicationName = QStringLiteral("Brenvals SQL");

// Named explicitly rather than taken from the application, so the command-line tool, which
// names itself otherwise, reads and writes the desktop program's settings.
inline std::unique_ptr<QSettings> openSettings() {
    return std::make_unique<QSettings>(kOrganizationName, kApplicationName);
}

// The settings of the whole machine, which only an administrator can write: on Linux the file
// Brenvals/Brenvals SQL.conf in the first folder of $XDG_CONFIG_DIRS, /etc/xdg when unset. The
// teacher's login is read from here alone, so a student cannot set it in their own settings.
inline std::unique_ptr<QSettings> openSystemSettings() {
    return std::make_unique<QSettings>(QSettings::SystemScope, kOrganizationName, kApplicationName);
}

// A statement running longer is stopped; 0 or less: never.
inline const QString kQueryTimeLimitSecondsKey = QStringLiteral("queryTimeLimitSeconds");
inline constexpr int kQueryTimeLimitSecondsDefault = 10;

// The home page is a placeholder on a reserved domain until the product has a site.
inline const QString kHomepageUrlKey = QStringLiteral("homepageUrl");
inline const QString kHomepageUrlDefault = QStringLiteral("https://brenvals.example/sql/");
inline const QString kReferenceUrlKey = QStringLiteral("referenceUrl");
inline const QString kReferenceUrlDefault = QStringLiteral("https://www.w3schools.com/sql/");

// Empty: the user's documents folder.
inline const QString kAnswersDirectoryKey = QStringLiteral("answersDirectory");
// Read from the system settings only (openSystemSettings).
inline const QString kTeacherUserNameKey = QStringLiteral("teacherUserName");
inline const QString kTeacherUserNameDefault = QStringLiteral("rek");
// The hash of the password the program has always shipped with; a school replaces it with its
// own (see the README). That password is no secret: the README, teacher-login --help and the
// login dialog name it so that a new teacher can log in; only its hash is checked.
inline const QString kBuiltInTeacherPassword = QStringLiteral("lintmoss");
inline const QString kTeacherPasswordHashKey = QStringLiteral("teacherPasswordHash");
inline const QString kTeacherPasswordHashDefault = QStringLiteral(
    "$argon2id$v=19$m=65536,t=2,p=1$Ln0w+R1jnQ518GvSdkV7Kg$"
    "jmQcts72mW471+BiLyptT6IKbW7G/mqgPP4+yKET0iE");

// Read from the system settings only, like the login: a school's own questions (a question file;
// empty: none) and how many of them a test draws (0 to kSchoolQuestionsInTestMax).
inline const QString kSchoolQuestionsFileKey = QStringLiteral("schoolQuestionsFile");
inline const QString kSchoolQuestionsInTestKey = QStringLiteral("schoolQuestionsInTest");
inline constexpr int kSchoolQuestionsInTestDefault = 0;
inline constexpr int kSchoolQuestionsInTestMax = 10;

// Empty: no server is set, and a download fails at once.
inline const QString kDownloadHostKey = QStringLiteral("downloadHost");
inline const QString kDownloadPortKey = QStringLiteral("downloadPort");
inline constexpr int kDownloadPortDefault = 21;
inline const QString kDownloadPathKey = QStringLiteral("downloadPath");
inline const QString kDownloadPathDefault = QStringLiteral("/brenvalSQL/taxreg000.mdb");
inline const QString kDownloadUserKey = QStringLiteral("downloadUser");
inline const QString kDownloadUserDefault = QStringLiteral("brenvalSQL");
inline const QString kDownloadPasswordKey = QStringLiteral("downloadPassword");
inline const QString kDownloadPasswordDefault = QStringLiteral("7kq41m");
inline const QString kDownloadTlsKey = QStringLiteral("downloadTls");
inline constexpr bool kDownloadTlsDefault = false;
inline const QString kDownloadTimeoutSecondsKey = QStringLiteral("downloadTimeoutSeconds");
inline constexpr int kDownloadTimeoutSecondsDefault = 60;
// A file on the server larger than this is not fetched; the master is a few dozen kilobytes.
inline const QString kDownloadMaxMegabytesKey = QStringLiteral("downloadMaxMegabytes");
inline constexpr int kDownloadMaxMegabytesDefault = 64;

// A settings file that holds a secret (the download password) readable by its owner alone;
// true when it already was or now is. A file without the secret, or another user's, is left
// as it is.
BRENVALS_CORE_EXPORT bool keepSecretsPrivate(const QString& settingsFile);

}  // namespace bsql::settings
