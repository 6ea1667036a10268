#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

#include "brenvals_core_export.h"
#include "download/download_config.h"

namespace bsql {

// How a download of a new master database ended. These types need no transfer library: the
// desktop program leaves the transfer to brenvals-sql-cli and only reads how it ended.
enum class DownloadOutcome {
    Replaced,        // a checked new master is in place
    NoServer,        // no server address is set
    BadSetting,      // the address or the remote path cannot form a request
    Cancelled,       // stopped by the user
    Unreachable,     // no connection to the server
    LoginRefused,    // the server refused the user name or password
    RemoteMissing,   // the server has no such file
    TimedOut,        // the server stopped answering or sending, or sent too slowly
    TooLarge,        // the file is larger than the setting downloadMaxMegabytes allows
    TransferFailed,  // any other failure of the transfer
    NotAMaster,      // what arrived is not a sound database with the four tables
    FileError,       // the program directory could not take the new master
    NoHelper,        // the desktop program cannot run brenvals-sql-cli, which does the transfer
};

struct BRENVALS_CORE_EXPORT DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::TransferFailed;
    QString reason;  // for people; never holds the password
    bool succeeded() const { return outcome == DownloadOutcome::Replaced; }
};

// The warning after any failed download, in the program's language (a translation is looked up
// under the context "bsql::Download").
inline constexpr const char* kDownloadWarningSource = QT_TRANSLATE_NOOP(
    "bsql::Download",
    "Could not download! Either the remote\r\nserver is down or this version is out\r\nof date");
inline QString downloadWarning() {
    return QCoreApplication::translate("bsql::Download", kDownloadWarningSource);
}

// The failure of a download that cannot begin with these settings (no server is set, or the
// host or the remote path cannot form an address), found without any connection; otherwise none.
BRENVALS_CORE_EXPORT std::optional<DownloadResult> settingsFailure(const DownloadConfig& config);

// The text with every occurrence of the secret masked, for anything shown to people.
BRENVALS_CORE_EXPORT QString withoutSecret(QString text, const QString& secret);

}  // namespace bsql
