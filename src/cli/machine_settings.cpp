#include "machine_settings.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "command.h"
#include "common/settings_keys.h"
#include "common/trusted_file.h"

namespace bsql::cli {

namespace {

QString cannotWrite(const QString& command, const QString& file, const QString& why) {
    return QStringLiteral(
               "%1 %2: cannot write the settings of the whole machine, %3 (%4). Run the command "
               "as an administrator, for example with sudo. Nothing was changed.\n")
        .arg(kProgram, command, file, why);
}

}  // namespace

std::unique_ptr<QSettings> openMachineSettingsForWriting(const QString& command,
                                                         const QString& what) {
    // The machine's settings only: a value stored in a user's own settings would be one any
    // student could set.
    auto stored = settings::openSystemSettings();
    const QString file = QDir::toNativeSeparators(stored->fileName());
    if (stored->status() != QSettings::NoError) {
        err(cannotWrite(command, file, QStringLiteral("the file cannot be read")));
        return nullptr;
    }
    // The desktop program reads these keys only from a file that the administrator alone can
    // have written; one written anywhere else would be ignored, so none is.
    if (::geteuid() != 0) {
        err(cannotWrite(command, file,
                        QStringLiteral("only the administrator, root, may write %1").arg(what)));
        return nullptr;
    }
    if (const auto why = trust::whyUntrustedPlace(stored->fileName(), trust::Owners::Root)) {
        err(QStringLiteral(
                "%1 %2: will not write %3 to %4: %5. The desktop program reads it only from a "
                "file that, like every folder above it, belongs to root and that no one else may "
                "change, and would ignore this one. Nothing was changed.\n")
                .arg(kProgram, command, what, file, *why));
        return nullptr;
    }
    return stored;
}

bool writeMachineSettings(QSettings& stored, const QString& command,
                          const std::function<void(QSettings&)>& store) {
    const QString file = QDir::toNativeSeparators(stored.fileName());
    // Folders made here are the administrator's alone to change, whatever the umask.
    const QString settingsFolder = QFileInfo(stored.fileName()).absolutePath();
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
    store(stored);
    stored.sync();
    if (stored.status() != QSettings::NoError) {
        const QFileInfo folder(QFileInfo(stored.fileName()).absolutePath());
        err(cannotWrite(command, file,
                        folder.isDir() ? QStringLiteral("permission denied")
                                       : QStringLiteral("its folder cannot be made")));
        return false;
    }
    // Every user's program reads the file, so it must be readable by all; one that also holds
    // the download password stays its owner's alone.
    if (stored.contains(settings::kDownloadPasswordKey)) {
        settings::keepSecretsPrivate(stored.fileName());
        err(QStringLiteral("%1 %2: %3 also holds the download password, so only its owner may "
                           "read it and the desktop program of other users cannot read it; "
                           "keep downloadPassword in each user's own settings.\n")
                .arg(kProgram, command, file));
    } else {
        QFile::setPermissions(stored.fileName(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

}  // namespace bsql::cli
