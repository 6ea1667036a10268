#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "brenvals_core_export.h"
#include "download/download_config.h"
#include "download/download_result.h"

namespace bsql {

// The transfer itself, with libcurl. It is built into the library brenvals_transfer, which only
// brenvals-sql-cli (and the tests of the transfer) link: the desktop program runs
// `brenvals-sql-cli download` for a download, so libcurl and the libraries it brings are never
// loaded at its start.
//
// Fetches a new master database and puts it in place of the old one. What arrives is written to
// a private temporary file beside the master, checked, and only then renamed over the master, so
// the master is at every moment either the old one or the new one, whole. A failure or a cancel
// leaves the old master as it was and removes the temporary file.
//
// The transfer advances only inside poll(), so a window can poll it from a timer and stay
// responsive, and a command-line tool can poll it in a loop.
class BRENVALS_CORE_EXPORT MasterDownload {
public:
    MasterDownload(DownloadConfig config, QString masterPath);
    ~MasterDownload();
    MasterDownload(const MasterDownload&) = delete;
    MasterDownload& operator=(const MasterDownload&) = delete;

    // Begins the transfer. False when it ended at once; result() then says why.
    bool start();
    // Moves the transfer on, waiting at most waitMs for the server; true while it runs. When the
    // file has arrived, the check and the replacement happen inside this call.
    bool poll(int waitMs = 0);
    // Stops the transfer; a cancelled download is a failed one.
    void cancel();

    bool running() const;
    qint64 bytesReceived() const;
    qint64 bytesExpected() const;  // -1 while the server has not told the size
    const DownloadResult& result() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Runs a whole download, calling progress(received, expected) now and then.
DownloadResult downloadMaster(const DownloadConfig& config, const QString& masterPath,
                              const std::function<void(qint64, qint64)>& progress = {});

}  // namespace bsql
