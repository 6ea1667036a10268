#pragma once

#include <QString>

#include "brenvals_core_export.h"
#include "common/settings_keys.h"

class QSettings;

namespace bsql {

// Where a new master database comes from and how to log in. The defaults are the ones the
// program has always used; the server itself must be named by the site.
// A transfer slower than this for timeoutSeconds on end is stopped, so a server that sends a
// byte now and then cannot hold the download for ever.
inline constexpr long kDownloadMinimumBytesPerSecond = 1024;

struct BRENVALS_CORE_EXPORT DownloadConfig {
    QString host;  // empty: no server is set, and a download fails at once
    int port = settings::kDownloadPortDefault;
    QString remotePath = settings::kDownloadPathDefault;  // a leading "/" starts at the root
    QString user = settings::kDownloadUserDefault;
    QString password = settings::kDownloadPasswordDefault;
    // FTP over TLS: the login and the file travel encrypted, or not at all.
    bool tls = settings::kDownloadTlsDefault;
    // The longest wait for the server to connect, answer or send more of the file.
    int timeoutSeconds = settings::kDownloadTimeoutSecondsDefault;
    // A larger file is not fetched: the transfer stops when it is announced or passes the bound.
    qint64 maxBytes = qint64(settings::kDownloadMaxMegabytesDefault) << 20;

    // The stored values. A missing key keeps its default, and so does a port outside 1..65535, a
    // time-out that is not a positive number or a size bound outside 1..4096 MB.
    static DownloadConfig load(const QSettings& stored);

    // The address as people read it, "ftp://host:port/path"; never holds the login.
    QString displayUrl() const;
    // "ftp://host:port/" alone (an IPv6 address in brackets), or empty when the host is no host
    // name; never holds the login or the path.
    QString serverAddress() const;
    // The address handed to the transfer, or empty with *problem set when the host or the path
    // cannot form one.
    QString requestUrl(QString* problem) const;
};

}  // namespace bsql
