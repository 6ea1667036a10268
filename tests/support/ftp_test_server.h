#pragma once

#include <QProcess>
#include <QString>

#include "download/download_config.h"

namespace bsql::testing {

// A real FTP server on 127.0.0.1 for one test (tests/support/ftp_server.py, run by Debian's
// Python, which has pyftpdlib). It serves the directory root to one user and stops when the
// object goes.
class FtpTestServer {
public:
    // Trickle: the file comes at 2 bytes a second.
    enum class Stall { None, Greeting, Transfer, Trickle };
    struct Options {
        QString root;
        QString user = QStringLiteral("student");
        QString password = QStringLiteral("Pw-4711-secret");
        Stall stall = Stall::None;
        int stallAfter = 4096;  // bytes sent before a stalling transfer hangs
        bool endless = false;   // every file is followed by zeros without end
    };

    explicit FtpTestServer(Options options);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    void stop();

    // Settings that reach this server with its user and password.
    DownloadConfig config() const;

private:
    Options options_;
    QProcess process_;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
int unusedPort();

}  // namespace bsql::testing
