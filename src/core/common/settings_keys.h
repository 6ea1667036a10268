#pragma once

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
inline const QString kTeacherUserNameKey = QStringLiteral("teacherUserName");
inline const QString kTeacherUserNameDefault = QStringLiteral("rek");
// The hash of the password the program has always shipped with; a school replaces it with its
// own (see the README). The password itself is stored nowhere.
inline const QString kTeacherPasswordHashKey = QStringLiteral("teacherPasswordHash");
inline const QString kTeacherPasswordHashDefault = QStringLiteral(
    "$argon2id$v=19$m=65536,t=2,p=1$Ln0w+R1jnQ518GvSdkV7Kg$"
    "jmQcts72mW471+BiLyptT6IKbW7G/mqgPP4+yKET0iE");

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

}  // namespace bsql::settings
