#pragma once

#include <QSettings>
#include <QString>
#include <optional>

namespace bsql {

// What a school sets for its tests: the teacher's login and where students save their answers.
struct TestSettings {
    static inline const QString kDefaultTeacherUserName = QStringLiteral("rek");
    // The hash of the password the program has always shipped with; a school replaces it with
    // its own (see the README). The password itself is stored nowhere.
    static inline const QString kDefaultTeacherPasswordHash = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$Ln0w+R1jnQ518GvSdkV7Kg$"
        "jmQcts72mW471+BiLyptT6IKbW7G/mqgPP4+yKET0iE");

    QString teacherUserName = kDefaultTeacherUserName;
    QString teacherPasswordHash = kDefaultTeacherPasswordHash;
    QString answersDirectory;  // empty: the user's documents folder

    static TestSettings load(QSettings& stored);
    // The answers directory to use: the setting, or the documents folder when it is empty.
    QString answersDirectoryPath() const;
};

// The login rule: the user name without regard to case, the password exactly (checked against
// its stored hash).
bool teacherLoginAccepted(const TestSettings& settings, const QString& userName,
                          const QString& password);

// A hash of password to store as the teacherPasswordHash setting; nullopt when hashing fails.
std::optional<QString> hashTeacherPassword(const QString& password);

}  // namespace bsql
