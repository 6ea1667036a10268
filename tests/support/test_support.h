#pragma once

#include <sys/resource.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <deque>
#include <string>
#include <vector>

#include "common/prompts.h"

namespace bsql::testing {

// The master database built from data/taxreg.sql.
QString masterPath();

// Copies the master into dir under the given name and returns the copy's path.
QString copyMaster(const QTemporaryDir& dir, const QString& name = QStringLiteral("taxreg001.mdb"));

// Makes every write of this process past the given file size fail with EFBIG ("File too large"),
// as a full disk would, for as long as the object lives: the soft limit on the size of a written
// file is lowered and SIGXFSZ, which would otherwise end the process, is ignored. Unlike a
// small mounted file system this needs no root. Both are put back when the object goes. Keep
// the scope short: any regular file the process writes meanwhile is held to the limit too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set; why() then says why.
    bool active() const { return active_; }
    const std::string& why() const { return why_; }

private:
    rlimit previous_{};
    struct sigaction previousAction_ {};
    bool active_ = false;
    std::string why_;
};

// A small file system of its own (a tmpfs of the given size mounted on directory), so a test can
// meet a full disk: ENOSPC, "No space left on device". Needs root or CAP_SYS_ADMIN; mounted()
// says whether it worked, why() why not. Unmounted when the object goes.
class SmallDisk {
public:
    SmallDisk(const QString& directory, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    QByteArray directory_;
    bool mounted_ = false;
    std::string why_;
};

// Answers message boxes from a script and records every box shown.
class ScriptedPrompts : public Prompts {
public:
    explicit ScriptedPrompts(std::deque<PromptAnswer> answers = {})
        : answers_(std::move(answers)) {}
    PromptAnswer ask(const PromptRequest& request) override;

    std::vector<PromptRequest> shown;

private:
    std::deque<PromptAnswer> answers_;
};

// What a program run by a test printed and how it ended.
struct ProcessRun {
    int exitCode = -1;
    QByteArray out, err;
};

// Runs a program with settings of its own (one empty folder for the whole test program), so a
// value stored by another test or by the user cannot change what it does, and with no program
// directory taken from the environment.
ProcessRun runIsolated(const QString& program, const QStringList& args, int timeoutMs = 120000);

}  // namespace bsql::testing
