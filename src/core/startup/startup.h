#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "brenvals_core_export.h"
#include "common/prompts.h"

class QLockFile;
class QTemporaryDir;

namespace bsql {

inline const QString kDataSourceFileName = QStringLiteral("DataSource.dsn");
inline const QString kMasterFileName = QStringLiteral("taxreg000.mdb");
inline const QString kWorkingFileName = QStringLiteral("taxreg001.mdb");

// The files of the program directory.
struct BRENVALS_CORE_EXPORT ProgramFiles {
    QString directory;
    QString dataSource;
    QString master;
    QString working;
};
BRENVALS_CORE_EXPORT ProgramFiles programFiles(const QString& directory);

// The program directory. An uninstalled build (the master beside the executable, in a writable
// directory) keeps its files there; an installed program keeps them in the per-user data
// directory, which is seeded with the installed master when it has none, so nothing is ever
// written beside the executable or into the installed data.
BRENVALS_CORE_EXPORT QString programDirectory(const QString& executableDirectory);

// The program directory both programs use: the one chosen (a --program-dir option, empty when
// none), else the environment variable BRENVALS_PROGRAM_DIR (so a test can run on a copy), else
// programDirectory() of the running executable. A chosen directory is returned as given.
BRENVALS_CORE_EXPORT QString resolveProgramDirectory(const QString& chosen);

// The per-user data directory of an installed program, the same for both programs.
BRENVALS_CORE_EXPORT QString userDataDirectory();

// The master an installation supplies, or empty: beside the executable, then in
// share/brenvals-sql of the executable's prefix, then in brenvals-sql of the standard data
// locations ($XDG_DATA_HOME, $XDG_DATA_DIRS).
BRENVALS_CORE_EXPORT QString installedMaster(const QString& executableDirectory);

// The fourteen lines of the data source file, each ended by CR LF.
BRENVALS_CORE_EXPORT QString dataSourceText(const QString& directory);

// The working copy one run of the desktop program works on. The first copy of the program in a
// folder holds the folder's working copy for as long as it runs (a lock beside it, the working
// copy's name + ".lock"), so that no copy started beside it replaces the database it works on.
// A copy started while another holds it works on a working copy of its own instead: a data
// source file and a working copy in a folder of its own, removed when the hold ends.
class BRENVALS_CORE_EXPORT WorkingCopyHold {
public:
    WorkingCopyHold();
    ~WorkingCopyHold();
    WorkingCopyHold(const WorkingCopyHold&) = delete;
    WorkingCopyHold& operator=(const WorkingCopyHold&) = delete;

    // Takes the working copy of folder, or makes a folder of this run's own when another
    // running copy holds it. False (with why) when that folder cannot be made.
    bool take(const ProgramFiles& folder, QString* why);
    // The files the run works on: the folder's own, or the data source and working copy of
    // the run's own folder (the master and the program directory stay the folder's).
    const ProgramFiles& files() const { return files_; }
    // Whether the run works on a copy of its own.
    bool ownCopy() const { return own_ != nullptr; }

private:
    ProgramFiles files_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QTemporaryDir> own_;
};

enum class StartupOutcome {
    Ready,     // the working copy is fresh; the mode dialog comes next
    Declined,  // the master was missing and the user chose to stop
    Failed,    // a file error was reported; the program ends
};

struct BRENVALS_CORE_EXPORT StartupContext {
    QString directory;  // the program directory
    Prompts* prompts = nullptr;
    // Shows the download dialog modally; called when the master is missing and the user agrees.
    std::function<void()> download;
    // Logs the teacher out: a run starts with no one logged in.
    std::function<void()> logOutTeacher;
    // The run's hold on its working copy (the desktop program's): the working copy renewed is
    // the one the hold gives, and a copy of its own is said to the user. Without a hold the
    // folder's working copy is renewed as it is.
    WorkingCopyHold* hold = nullptr;
};

// The start-up sequence: the data source file when missing (and a check that it names the
// working copy), the master check, and a fresh working copy of the master.
BRENVALS_CORE_EXPORT StartupOutcome runStartup(const StartupContext& context);

// Replaces the working copy by a copy of the master. The old copy is removed first, so the disk
// needs room for one copy only; the new one is written under a temporary name in the working
// copy's folder and renamed when complete, so a failed copy leaves no working copy rather than
// half of one.
BRENVALS_CORE_EXPORT bool copyMasterOverWorking(const ProgramFiles& files, QString* error);

}  // namespace bsql
