#pragma once

#include <QSettings>
#include <QString>
#include <optional>

#include "common/settings_keys.h"

namespace bsql {

// What a school sets for its tests: the teacher's login and where students save their answers.
struct TestSettings {
    QString teacherUserName = settings::kTeacherUserNameDefault;
    QString teacherPasswordHash = settings::kTeacherPasswordHashDefault;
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
