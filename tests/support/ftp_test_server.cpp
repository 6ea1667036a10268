/*
 * Runs a Python FTP server script as a child process for one test and reports the port it listens
 * on. The constructor passes root, user, stall mode and stall threshold as arguments and writes
 * the password to the process's standard input, then closes it. It then waits up to 20 seconds for
 * a "port N" line; a port of zero or less is reported as a failure together with the server's
 * standard error. config points a DownloadConfig at that port, and stop or the destructor kill the
 * process. unusedPort finds a loopback port where nothing listens.
 */
#include "ftp_test_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>

namespace bsql::testing {

FtpTestServer::FtpTestServer(Options options) : options_(std::move(options)) {
    // Indexed by the Stall value, so this array must keep the enum's order: None, Greeting,
    // Transfer, Trickle.
    const char* stall[] = {"none", "greeting", "transfer", "trickle"};
    QStringList arguments{QStringLiteral(BRENVALS_SOURCE_DIR "/tests/support/ftp_server.py"),
                          QStringLiteral("--root"),
                          options_.root,
                          QStringLiteral("--user"),
                          options_.user,
                          QStringLiteral("--stall"),
                          QString::fromLatin1(stall[static_cast<int>(options_.stall)]),
                          QStringLiteral("--stall-after"),
                          QString::number(options_.stallAfter)};
    if (options_.endless) arguments << QStringLiteral("--endless");
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start the FTP server: " << process_.errorString().toStdString();
        return;
    }
    // The password goes over standard input rather than on the command line. Closing the write
    // channel marks its end.
    process_.write(options_.password.toUtf8() + '\n');
    process_.closeWriteChannel();
    // The server prints "port N" once it listens.
    QDeadlineTimer deadline(20000);
    // Polls in 200 ms steps until a whole line can be read, 20 seconds have passed, or the process
    // is no longer running.
    while (!process_.canReadLine() && !deadline.hasExpired() &&
           process_.state() == QProcess::Running)
        process_.waitForReadyRead(200);
    const QByteArray line = process_.readLine().trimmed();
    // Any line other than "port " followed by a number leaves port_ at 0, so started() stays
    // false.
    if (line.startsWith("port ")) port_ = line.mid(5).toInt();
    if (port_ <= 0)
        ADD_FAILURE() << "the FTP server did not start: "
                      << process_.readAllStandardError().toStdString();
}

FtpTestServer::~FtpTestServer() {
    stop();
}

void FtpTestServer::stop() {
    if (process_.state() != QProcess::NotRunning) {
        // Kills the process rather than asking it to end, then waits for it to finish before the
        // QProcess goes away.
        process_.kill();
        process_.waitForFinished(10000);
    }
}

DownloadConfig FtpTestServer::config() const {
    DownloadConfig c;
    c.host = QStringLiteral("127.0.0.1");
    c.port = port_;
    c.user = options_.user;
    c.password = options_.password;
    // The timeout is fixed at 20 seconds whatever the options say.
    c.timeoutSeconds = 20;
    return c;
}

// Binding to loopback port 0 lets the system pick a free port, which getsockname reads back before
// the socket is closed. If bind or getsockname fails, 0 is returned.
int unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);  // never listened on, so a connection is refused
    return port;
}

}  // namespace bsql::testing
