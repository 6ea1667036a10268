#pragma once

#include <QString>

class QSettings;

namespace bsql {

// Where a new master database comes from and how to log in. The defaults are the ones the
// program has always used; the server itself must be named by the site.
struct DownloadConfig {
    static inline const QString kDefaultRemotePath = QStringLiteral("/brenvalSQL/taxreg000.mdb");
    static inline const QString kDefaultUser = QStringLiteral("brenvalSQL");
    static inline const QString kDefaultPassword = QStringLiteral("7kq41m");
    static constexpr int kDefaultPort = 21;
    static constexpr int kDefaultTimeoutSeconds = 60;

    QString host;  // empty: no server is set, and a download fails at once
    int port = kDefaultPort;
    QString remotePath = kDefaultRemotePath;  // a leading "/" starts at the server's root
    QString user = kDefaultUser;
    QString password = kDefaultPassword;
    bool tls = false;  // FTP over TLS: the login and the file travel encrypted, or not at all
    // The longest wait for the server to connect, answer or send more of the file.
    int timeoutSeconds = kDefaultTimeoutSeconds;

    // The stored values (keys downloadHost, downloadPort, downloadPath, downloadUser,
    // downloadPassword, downloadTls, downloadTimeoutSeconds). A missing key keeps its default,
    // and so does a port outside 1..65535 or a time-out that is not a positive number.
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
