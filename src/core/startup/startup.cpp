#include "startup/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "common/text_file.h"

namespace bsql {

ProgramFiles programFiles(const QString& directory) {
    QDir dir(directory);
    return {directory, dir.filePath(kDataSourceFileName), dir.filePath(kMasterFileName),
            dir.filePath(kWorkingFileName)};
}

QString programDirectory(const QString& executableDirectory) {
    QFileInfo info(executableDirectory);
    if (info.isDir() && info.isWritable()) return executableDirectory;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    QString installed = QDir(executableDirectory).filePath(kMasterFileName);
    QString seeded = QDir(data).filePath(kMasterFileName);
    if (!QFile::exists(seeded) && QFile::exists(installed)) {
        QFile::copy(installed, seeded);
        QFile::setPermissions(seeded, QFile::ReadOwner | QFile::WriteOwner);
    }
    return data;
}

QString dataSourceText(const QString& directory) {
    const QString dir = QDir::toNativeSeparators(directory);
    const QStringList lines = {
        QStringLiteral("[ODBC]"),
        QStringLiteral("DRIVER=Microsoft Access Driver (*.mdb)"),
        QStringLiteral("UID = admin"),
        QStringLiteral("UserCommitSync = Yes"),
        QStringLiteral("Threads = 3"),
        QStringLiteral("SafeTransactions = 0"),
        QStringLiteral("PageTimeout = 5"),
        QStringLiteral("MaxScanRows = 8"),
        QStringLiteral("MaxBufferSize = 512"),
        QStringLiteral("ImplicitCommitSync = Yes"),
        QStringLiteral("FIL=MS Access"),
        QStringLiteral("DriverId = 25"),
        QStringLiteral("DefaultDir=") + dir,
        QStringLiteral("DBQ=") + dir + QDir::separator() + kWorkingFileName,
    };
    QString text;
    for (const QString& line : lines) text += line + textfile::kCrLf;
    return text;
}

bool copyMasterOverWorking(const ProgramFiles& files, QString* error) {
    namespace fs = std::filesystem;
    QTemporaryFile temp(QDir(files.directory).filePath(QStringLiteral("taxreg001-XXXXXX.part")));
    if (!temp.open()) {
        if (error) *error = temp.errorString();
        return false;
    }
    temp.close();
    std::error_code ec;
    const fs::path master = files.master.toStdString();
    const fs::path part = temp.fileName().toStdString();
    const fs::path working = files.working.toStdString();
    fs::copy_file(master, part, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        ec);
    if (ec) {
        if (error) *error = QString::fromStdString(ec.message());
        return false;
    }
    // Journal files left by an earlier run belong to the old copy and must not be replayed
    // onto the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = working;
        side += suffix;
        fs::remove(side, ec);
    }
    fs::rename(part, working, ec);
    if (ec) {
        if (error) *error = QString::fromStdString(ec.message());
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}

StartupOutcome Main(const StartupContext& context) {
    if (context.TeacherLoggedIn) *context.TeacherLoggedIn = false;
    const ProgramFiles files = programFiles(context.directory);
    const QString cannotStart = QStringLiteral("Cannot start");

    if (!QFileInfo::exists(files.dataSource)) {
        QString why;
        if (!textfile::writeWhole(files.dataSource, dataSourceText(files.directory), &why)) {
            context.prompts->ask({QStringLiteral("Could not create the data source file\n%1\n\n%2")
                                      .arg(QDir::toNativeSeparators(files.dataSource), why),
                                  cannotStart, PromptIcon::Critical, PromptButtons::Ok});
            return StartupOutcome::Failed;
        }
    }

    if (!QFileInfo::exists(files.master)) {
        PromptAnswer answer = context.prompts->ask({QStringLiteral("Database missing"), cannotStart,
                                                    PromptIcon::Critical, PromptButtons::OkCancel});
        if (answer != PromptAnswer::Ok) {
            context.prompts->ask({QStringLiteral("OK Bye!"), cannotStart, PromptIcon::Critical,
                                  PromptButtons::OkCancel});
            return StartupOutcome::Declined;
        }
        if (context.download) context.download();
    }

    if (!QFileInfo::exists(files.master)) {
        context.prompts->ask(
            {QStringLiteral("The master database is missing, so the program cannot start.\n\n%1\n\n"
                            "It is not in the program folder and could not be downloaded. Put a "
                            "copy of %2 there, or set the download server, and start the "
                            "program again.")
                 .arg(QDir::toNativeSeparators(files.master), kMasterFileName),
             cannotStart, PromptIcon::Critical, PromptButtons::Ok});
        return StartupOutcome::Failed;
    }
    QString why;
    if (!copyMasterOverWorking(files, &why)) {
        context.prompts->ask(
            {QStringLiteral("Could not copy the master database\n%1\nto the working copy\n%2\n\n%3")
                 .arg(QDir::toNativeSeparators(files.master),
                      QDir::toNativeSeparators(files.working), why),
             cannotStart, PromptIcon::Critical, PromptButtons::Ok});
        return StartupOutcome::Failed;
    }
    return StartupOutcome::Ready;
}

}  // namespace bsql
