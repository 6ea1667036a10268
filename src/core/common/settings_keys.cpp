/*
 * Narrows a settings file that holds the download password to owner read and write; a missing,
 * secret-free or already private file counts as private.
 */
#include "common/settings_keys.h"

#include <unistd.h>

#include <QFileInfo>

namespace bsql::settings {

bool keepSecretsPrivate(const QString& settingsFile) {
    const QFileInfo file(settingsFile);
    if (!file.isFile()) return true;
    const QSettings stored(settingsFile, QSettings::IniFormat);
    if (!stored.contains(kDownloadPasswordKey)) return true;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Any group or other bit, even execute, means the file must be narrowed.
    if (!(file.permissions() & others)) return true;
    // Another user's file cannot be changed here and reports not private.
    if (file.ownerId() != ::geteuid()) return false;
    return QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace bsql::settings
