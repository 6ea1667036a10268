#include "startup/startup.h"

#include <signal.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <system_error>

#include "common/held_lock.h"
#include "common/settings_keys.h"
#include "common/text_file.h"
#include "database/working_database.h"
#include "download/master_check.h"
#include "startup/data_source.h"

namespace bsql {

ProgramFiles programFiles(const QString& directory) {
    QDir dir(directory);
    return {directory, dir.filePath(kDataSourceFileName), dir.filePath(kMasterFileName),
            dir.filePath(kWorkingFileName)};
}

QString userDataDirectory() {
    // Named here rather than taken from the application's name, which differs between the two
    // programs; the place is the one earlier versions used.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + settings::kOrganizationName + QLatin1Char('/') +
           settings::kApplicationName;
}

QString installedMaster(const QString& executableDirectory) {
    const QDir executable(executableDirectory);
    QStringList candidates{
        executable.filePath(kMasterFileName),
        executable.filePath(QStringLiteral("../share/brenvals-sql/") + kMasterFileName),
    };
    candidates += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                            QStringLiteral("brenvals-sql/") + kMasterFileName);
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    return {};
}

QString programDirectory(const QString& executableDirectory) {
    const QFileInfo executable(executableDirectory);
    if (executable.isDir() && executable.isWritable() &&
        QFileInfo(QDir(executableDirectory).filePath(kMasterFileName)).isFile())
        return executableDirectory;

    const QString data = userDataDirectory();
    QDir().mkpath(data);
    const QString seeded = QDir(data).filePath(kMasterFileName);
    if (!QFileInfo::exists(seeded)) {
        const QString installed = installedMaster(executableDirectory);
        // The library copies under a temporary name and renames, so a failed copy leaves no
        // half master; the start-up then reports the master missing.
        if (!installed.isEmpty() && QFile::copy(installed, seeded))
            QFile::setPermissions(seeded, QFile::ReadOwner | QFile::WriteOwner);
    }
    return data;
}

QString resolveProgramDirectory(const QString& chosen) {
    if (!chosen.isEmpty()) return chosen;
    const QString environment = qEnvironmentVariable("BRENVALS_PROGRAM_DIR");
    if (!environment.isEmpty()) return environment;
    return programDirectory(QCoreApplication::applicationDirPath());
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
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    const fs::path master = files.master.toStdString();
    const fs::path working = files.working.toStdString();
    // Only a readable file is worth throwing the old copy away for.
    if (!fs::is_regular_file(master, ec))
        return fail(QCoreApplication::translate("bsql::Startup",
                                                "The master database is not a readable file."));
    // Opened as it is looked at, so that a pipe or a device is refused, not waited on; and no
    // larger than a working copy may grow, so never copied without end.
    QFile source;
    QString why;
    qint64 size = 0;
    if (!textfile::openRegular(source, files.master, &why, &size)) return fail(why);
    if (size > limits::kDatabaseBytes)
        return fail(QCoreApplication::translate(
                        "bsql::Startup",
                        "The master database is %1, larger than the %2 the program can work "
                        "with.")
                        .arg(textfile::sizeText(size), textfile::sizeText(limits::kDatabaseBytes)));
    // The old copy goes first, so the disk never needs room for two; its journal files belong
    // to it and must not be replayed onto the new one. Parts left by an interrupted renewal go
    // too.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path old = working;
        old += suffix;
        if (!fs::remove(old, ec) && ec)
            return fail(QCoreApplication::translate("bsql::Startup",
                                                    "The old working copy cannot be removed: %1")
                            .arg(QString::fromStdString(ec.message())));
    }
    // Only parts whose writer has ended: a copy of the program starting beside this one may be
    // writing its own, and taking it away would fail that start.
    static const QRegularExpression kWorkingPart(
        QStringLiteral("^taxreg001-(?:(\\d+)-)?[A-Za-z0-9]+\\.part$"));
    const QString folder = QFileInfo(files.working).absolutePath();
    textfile::removeStaleParts(folder, kWorkingPart);

    // The copy is written under another name and renamed when complete, so a working copy is
    // never half a database.
    QTemporaryFile temp(QDir(folder).filePath(
        QStringLiteral("taxreg001-%1-XXXXXX.part").arg(QCoreApplication::applicationPid())));
    if (!temp.open()) return fail(temp.errorString());
    temp.close();
    // Copied by hand, unbuffered, so that a full disk is reported as such (the library's copy
    // calls it an input/output error).
    QFile target(temp.fileName());
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(target.errorString());
    QByteArray block;
    qint64 copied = 0;
    while (!(block = source.read(64 * 1024)).isEmpty()) {
        // A file that grows while it is copied stops at the bound all the same.
        copied += block.size();
        if (copied > limits::kDatabaseBytes)
            return fail(QCoreApplication::translate("bsql::Startup",
                                                    "The master database is larger than the %1 "
                                                    "the program can work with.")
                            .arg(textfile::sizeText(limits::kDatabaseBytes)));
        // A short write is no error yet; the next one says why the disk took no more.
        for (qsizetype done = 0; done < block.size();) {
            const qint64 written = target.write(block.constData() + done, block.size() - done);
            if (written <= 0) return fail(target.errorString());
            done += written;
        }
    }
    if (source.error() != QFileDevice::NoError) return fail(source.errorString());
    target.close();
    const fs::path part = temp.fileName().toStdString();
    fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    if (!ec) fs::rename(part, working, ec);
    if (ec) return fail(QString::fromStdString(ec.message()));
    temp.setAutoRemove(false);
    return true;
}

namespace {

// The folder a copy started beside a running one works in: its process id, then a random part.
const QString kOwnFolderPrefix = QStringLiteral("brenvals-sql-");

// Removes the own folders of copies that ended without removing theirs (a crash, a kill).
void removeOwnFoldersLeftBehind(const QDir& temp) {
    static const QRegularExpression kOwnFolder(
        QStringLiteral("^brenvals-sql-(\\d+)-[A-Za-z0-9]+$"));
    for (const QFileInfo& entry :
         temp.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden)) {
        const QRegularExpressionMatch match = kOwnFolder.match(entry.fileName());
        if (!match.hasMatch() || !entry.isWritable()) continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        // kill with signal 0 only asks whether the process is there.
        if (ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
            pid != QCoreApplication::applicationPid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
            errno == ESRCH)
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

}  // namespace

WorkingCopyHold::WorkingCopyHold() = default;
WorkingCopyHold::~WorkingCopyHold() = default;

bool WorkingCopyHold::take(const ProgramFiles& folder, QString* why) {
    files_ = folder;
    LockAttempt attempt;
    lock_ = takeLock(folder.working + QStringLiteral(".lock"), &attempt);
    // A lock that cannot be made (a folder that may not be written) keeps no one out; renewing
    // the working copy then says what is wrong with the folder.
    if (lock_ || !attempt.heldElsewhere) return true;
    removeOwnFoldersLeftBehind(QDir::temp());
    own_ = std::make_unique<QTemporaryDir>(QDir::temp().filePath(
        kOwnFolderPrefix + QString::number(QCoreApplication::applicationPid()) +
        QStringLiteral("-XXXXXX")));
    if (!own_->isValid()) {
        if (why) *why = own_->errorString();
        own_.reset();
        return false;
    }
    const ProgramFiles own = programFiles(own_->path());
    if (!textfile::writeWhole(own.dataSource, dataSourceText(own.directory), why)) {
        own_.reset();
        return false;
    }
    files_.dataSource = own.dataSource;
    files_.working = own.working;
    return true;
}

namespace {

// The start-up's report of a data source file that leads elsewhere than the working copy.
QString dataSourceProblemText(const DataSourceCheck& check, const QString& directory) {
    const QString dsn = QDir::toNativeSeparators(check.dataSource);
    QString what;
    switch (check.problem) {
        case DataSourceCheck::Problem::Unreadable:
            what = QCoreApplication::translate("bsql::Startup",
                                               "The data source file\n%1\ncannot be read: %2.")
                       .arg(dsn, check.reason);
            break;
        case DataSourceCheck::Problem::NoDatabase:
            what = QStringLiteral(
                       "The data source file\n%1\nnames no database (it has no DBQ "
                       "line).")
                       .arg(dsn);
            break;
        case DataSourceCheck::Problem::OtherDatabase:
            what = QStringLiteral(
                       "The data source file\n%1\nnames the database\n%2\ninstead of "
                       "the working copy of this program folder\n%3\n\nThis happens "
                       "when the program folder has been copied or moved, or when the "
                       "file has been edited. Statements are run only on the working "
                       "copy, never on another database.")
                       .arg(dsn, QDir::toNativeSeparators(check.named),
                            QDir::toNativeSeparators(check.workingCopy));
            break;
        case DataSourceCheck::Problem::None:
            return {};
    }
    return what + QStringLiteral(
                      "\n\nThe data source file is written only when it is missing. "
                      "To renew it, delete %1 in the folder\n%2\nand start the "
                      "program again.")
                      .arg(kDataSourceFileName, QDir::toNativeSeparators(directory));
}

}  // namespace

StartupOutcome runStartup(const StartupContext& context) {
    if (context.logOutTeacher) context.logOutTeacher();
    const ProgramFiles files = programFiles(context.directory);
    const QString cannotStart = QCoreApplication::translate("bsql::Startup", "Cannot start");

    if (!QFileInfo::exists(files.dataSource)) {
        QString why;
        // A link that leads nowhere counts as missing; the file is written in its place, in the
        // program folder, never through it to wherever it points.
        if (QFileInfo(files.dataSource).isSymLink() && !QFile::remove(files.dataSource))
            why = QStringLiteral(
                "It is a link to a missing file, and the link cannot be "
                "removed.");
        if (!why.isEmpty() ||
            !textfile::writeWhole(files.dataSource, dataSourceText(files.directory), &why)) {
            context.prompts->ask(
                {QCoreApplication::translate("bsql::Startup",
                                             "Could not create the data source file\n%1\n\n%2")
                     .arg(QDir::toNativeSeparators(files.dataSource), why),
                 cannotStart, PromptIcon::Critical, PromptButtons::Ok});
            return StartupOutcome::Failed;
        }
    }
    const DataSourceCheck dataSource = checkDataSource(files.dataSource);
    if (dataSource.problem != DataSourceCheck::Problem::None) {
        context.prompts->ask({dataSourceProblemText(dataSource, files.directory), cannotStart,
                              PromptIcon::Critical, PromptButtons::Ok});
        return StartupOutcome::Failed;
    }

    if (!QFileInfo::exists(files.master)) {
        PromptAnswer answer =
            context.prompts->ask({QCoreApplication::translate("bsql::Startup", "Database missing"),
                                  cannotStart, PromptIcon::Critical, PromptButtons::OkCancel});
        if (answer != PromptAnswer::Ok) {
            context.prompts->ask({QStringLiteral("OK Bye!"), cannotStart, PromptIcon::Critical,
                                  PromptButtons::OkCancel});
            return StartupOutcome::Declined;
        }
        if (context.download) context.download();
    }

    if (!QFileInfo::exists(files.master)) {
        context.prompts->ask(
            {QCoreApplication::translate(
                 "bsql::Startup",
                 "The master database is missing, so the program cannot start.\n\n%1\n\n"
                 "It is not in the program folder and could not be downloaded. Put a "
                 "copy of %2 there, or set the download server, and start the "
                 "program again.")
                 .arg(QDir::toNativeSeparators(files.master), kMasterFileName),
             cannotStart, PromptIcon::Critical, PromptButtons::Ok});
        return StartupOutcome::Failed;
    }
    // The master is checked much as a download is before it may become one: a file that is no
    // database, or one without the tables, would fail every statement later.
    QString problem;
    if (!isSoundMaster(files.master, &problem, MasterCheckDepth::Shape)) {
        context.prompts->ask(
            {QCoreApplication::translate(
                 "bsql::Startup",
                 "The master database\n%1\ncannot be used: %2\n\nPut a sound copy of "
                 "%3 in the program folder, or delete it and start the program again "
                 "to download one.")
                 .arg(QDir::toNativeSeparators(files.master), problem, kMasterFileName),
             cannotStart, PromptIcon::Critical, PromptButtons::Ok});
        return StartupOutcome::Failed;
    }
    QString why;
    ProgramFiles target = files;
    if (context.hold) {
        if (!context.hold->take(files, &why)) {
            context.prompts->ask(
                {QCoreApplication::translate(
                     "bsql::Startup",
                     "Another copy of the program is running on the working copy\n%1\nand "
                     "this copy cannot make one of its own: %2")
                     .arg(QDir::toNativeSeparators(files.working), why),
                 cannotStart, PromptIcon::Critical, PromptButtons::Ok});
            return StartupOutcome::Failed;
        }
        target = context.hold->files();
        if (context.hold->ownCopy())
            context.prompts->ask(
                {QCoreApplication::translate(
                     "bsql::Startup",
                     "Another copy of the program is running on the working copy\n%1\nso "
                     "this copy leaves it as it is and works on a working copy of its own:\n"
                     "%2\n\nWhat this copy changes in the database is removed when it "
                     "ends.")
                     .arg(QDir::toNativeSeparators(files.working),
                          QDir::toNativeSeparators(target.working)),
                 QCoreApplication::translate("bsql::Startup", "Second copy"),
                 PromptIcon::Information, PromptButtons::Ok});
    }
    if (!copyMasterOverWorking(target, &why)) {
        context.prompts->ask(
            {QCoreApplication::translate(
                 "bsql::Startup",
                 "Could not copy the master database\n%1\nto the working copy\n%2\n\n%3")
                 .arg(QDir::toNativeSeparators(files.master),
                      QDir::toNativeSeparators(target.working), why),
             cannotStart, PromptIcon::Critical, PromptButtons::Ok});
        return StartupOutcome::Failed;
    }
    return StartupOutcome::Ready;
}

}  // namespace bsql
