// download: a new master database from the FTP server, checked and put in place.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

#include "command.h"
#include "download/download_config.h"
#include "download/master_download.h"
#include "startup/startup.h"

namespace bsql::cli {

namespace {

// Server, port and path from an ftp:// address; the login has options of its own.
bool applyUrl(const QString& text, DownloadConfig& config, QString* error) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("ftp") || url.host().isEmpty()) {
        *error = QStringLiteral("--url must be ftp://HOST:PORT/PATH");
        return false;
    }
    // Login details inside the address would show in the process list, which --password-file is
    // there to avoid, so they are refused rather than used.
    if (!url.userInfo().isEmpty()) {
        *error = QStringLiteral(
            "--url must not hold a user name or password; use --user and "
            "--password-file");
        return false;
    }
    // The path is read fully decoded below, so a ? or # in the file name can only arrive
    // percent-encoded: "/a%3Fb.mdb" becomes the path "/a?b.mdb".
    if (url.hasQuery() || url.hasFragment()) {
        *error = QStringLiteral("--url must not hold ? or # (write them as %3F and %23)");
        return false;
    }
    config.host = url.host();
    config.port = url.port(settings::kDownloadPortDefault);
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.isEmpty() && path != QLatin1String("/")) config.remotePath = path;
    return true;
}

}  // namespace

// Builds the configuration in layers (stored settings, then --url, then the other options), checks
// every option and path before reading the password, then runs the download while a signal can
// interrupt it. Returns 0, 1 or 2 as the help text states, unless a pending signal ends the
// program first.
int commandDownload(const QStringList& args) {
    Command command(
        QStringLiteral("download"), {},
        QStringLiteral(
            "Fetches a new master database from the FTP server, checks it and puts it in place "
            "of taxreg000.mdb in the program directory, as \"&Update database\" does (the "
            "desktop program runs this command for it); the old master stays whenever anything "
            "goes wrong. The server, user name and password come from the program's settings; "
            "the options override them for this run.\nProgress goes to standard error. SIGINT "
            "or SIGTERM stops the download: the old master stays, the temporary file is "
            "removed, and the command then ends by the signal.\nExit status: 0 a new master is "
            "in place, 1 the download failed, 2 bad usage."));
    command.addOption(QStringLiteral("program-dir"),
                      QStringLiteral("The program directory (default: the one the desktop "
                                     "program uses)."),
                      QStringLiteral("DIR"));
    command.addCommonOption(CommonOption::Master);
    command.addOption(QStringLiteral("url"),
                      QStringLiteral("The server and the file, ftp://HOST:PORT/PATH; the port "
                                     "defaults to 21."),
                      QStringLiteral("URL"));
    command.addOption(QStringLiteral("path"),
                      QStringLiteral("The file on the server, as the setting downloadPath: a "
                                     "leading / starts at the server's root, otherwise at the "
                                     "login folder. Overrides the path of --url."),
                      QStringLiteral("PATH"));
    command.addOption(QStringLiteral("user"), QStringLiteral("The user name on the server."),
                      QStringLiteral("NAME"));
    command.addOption(QStringLiteral("password-file"),
                      QStringLiteral("Read the password from the first line of FILE; - reads "
                                     "standard input. The password is never an argument, as "
                                     "other users could see it in the process list."),
                      QStringLiteral("FILE"));
    command.addOption(QStringLiteral("tls"),
                      QStringLiteral("Use FTP over TLS: no login or file travels in the clear."));
    command.addOption(QStringLiteral("no-tls"),
                      QStringLiteral("Use plain FTP, even where the settings ask for TLS."));
    command.addOption(QStringLiteral("timeout"),
                      QStringLiteral("The longest wait, in seconds, for the server to connect, "
                                     "answer or send more of the file (as the setting "
                                     "downloadTimeoutSeconds)."),
                      QStringLiteral("SECONDS"));
    // A value here means --help was printed or the options were bad, and that value is the exit
    // status.
    if (auto done = command.parse(args)) return *done;
    if (!command.positional().isEmpty())
        return command.usageError(QStringLiteral("unexpected argument ") + command.positional()[0]);

    // The settings are loaded before any option is looked at, so each option given replaces the
    // stored value for this run only.
    const auto stored = settings::openSettings();
    DownloadConfig config = DownloadConfig::load(*stored);
    // The settings file may hold the site's FTP password: only its owner may read it.
    if (!settings::keepSecretsPrivate(stored->fileName()))
        err(QStringLiteral("%1 download: %2 holds the download password and others may read it; "
                           "make it readable by its owner alone (chmod 600)\n")
                .arg(kProgram, QDir::toNativeSeparators(stored->fileName())));
    QString error;
    // --url is applied before --path, so a --path given alongside it replaces the path that the
    // address set.
    if (command.isSet(QStringLiteral("url")) &&
        !applyUrl(command.value(QStringLiteral("url")), config, &error))
        return command.usageError(error);
    if (command.isSet(QStringLiteral("path"))) {
        config.remotePath = command.value(QStringLiteral("path"));
        // An empty --path is bad usage; it does not fall back to the stored path.
        if (config.remotePath.isEmpty())
            return command.usageError(QStringLiteral("--path needs the file on the server"));
    }
    if (command.isSet(QStringLiteral("user"))) config.user = command.value(QStringLiteral("user"));
    // Both flags are checked before either is applied; otherwise the last one applied would
    // silently win.
    if (command.isSet(QStringLiteral("tls")) && command.isSet(QStringLiteral("no-tls")))
        return command.usageError(QStringLiteral("--tls and --no-tls exclude each other"));
    if (command.isSet(QStringLiteral("tls"))) config.tls = true;
    if (command.isSet(QStringLiteral("no-tls"))) config.tls = false;
    if (command.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        config.timeoutSeconds = command.value(QStringLiteral("timeout")).toInt(&ok);
        // Values outside 1 to 86400 (24 * 60 * 60, one day) are refused, as is text that is not a
        // number, such as "5s".
        if (!ok || config.timeoutSeconds < 1 || config.timeoutSeconds > 24 * 60 * 60)
            return command.usageError(
                QStringLiteral("--timeout must be a whole number of seconds, 1 to 86400"));
    }

    const QString directory = resolveProgramDirectory(command.value(QStringLiteral("program-dir")));
    if (!QFileInfo(directory).isDir())
        return command.usageError(QStringLiteral("no program directory ") + directory);
    // The default master is the one in the program directory. A --master path only needs an
    // existing folder, because the file itself is put in place by the download.
    QString master = programFiles(QDir(directory).absolutePath()).master;
    if (command.isSet(QStringLiteral("master"))) {
        master = QFileInfo(command.value(QStringLiteral("master"))).absoluteFilePath();
        if (!QFileInfo(QFileInfo(master).absolutePath()).isDir())
            return command.usageError(QStringLiteral("no folder for the master ") + master);
    }
    // Read last, so a mistake in the options is reported before anything waits on the input.
    if (command.isSet(QStringLiteral("password-file"))) {
        auto password = readPassword(command.value(QStringLiteral("password-file")), &error);
        if (!password) return command.usageError(error);
        config.password = *password;
    }

    // The "fetching" line is printed only when a server is known.
    if (!config.host.isEmpty()) err(QStringLiteral("fetching %1\n").arg(config.displayUrl()));
    QElapsedTimer sinceReport;
    sinceReport.start();
    // Starts at -1 so that the first non-zero count is always reported.
    qint64 reported = -1;
    // Reports at most once every 500 ms, except for the count that reaches the expected size. With
    // 10000 bytes expected, 4096 received at 300 ms is skipped, 6000 at 600 ms is printed and
    // restarts the timer, and 10000 is printed at once. Zero and repeated counts are never
    // printed.
    auto progress = [&](qint64 received, qint64 expected) {
        if (received == 0 || received == reported ||
            (sinceReport.elapsed() < 500 && received != expected))
            return;
        sinceReport.restart();
        reported = received;
        err(expected > 0 ? QStringLiteral("received %1 of %2 bytes\n").arg(received).arg(expected)
                         : QStringLiteral("received %1 bytes\n").arg(received));
    };
    // SIGINT and SIGTERM (the desktop program's Cancel) stop the transfer instead of the program,
    // so the temporary file is removed and the old master stays; the program then ends as the
    // signal asked. A signal that comes once the new master is in place changes nothing.
    StopSignals stopSignals;
    // Declared outside the block so that the result outlives the MasterDownload, which is
    // destroyed, with its temporary file, at the closing brace.
    DownloadResult result;
    {
        MasterDownload download(config, master);
        // A signal caught before the download starts skips start(). The else branch cancels the
        // download when a signal is pending and the transfer was not started.
        if (!StopSignals::pending() && download.start()) {
            // The loop ends when poll returns false or a signal is pending; in the second case the
            // transfer may still be running and is cancelled just below.
            while (!StopSignals::pending() && download.poll(200))
                progress(download.bytesReceived(), download.bytesExpected());
            if (download.running()) download.cancel();
            // One last report, so the final count is shown even when it came within 500 ms of the
            // one before; a count already printed is skipped.
            progress(download.bytesReceived(), download.bytesExpected());
        } else if (StopSignals::pending()) {
            download.cancel();
        }
        // Taken before the download is destroyed, because the destructor removes the temporary
        // file.
        result = download.result();
    }  // the temporary file is gone here
    // Only a failed run ends by a caught signal; after a success the signal is ignored and the run
    // exits 0.
    if (!result.succeeded()) {
        err(QStringLiteral("%1 download: the download failed, the master is unchanged: %2\n")
                .arg(kProgram, result.reason));
        // Flushed first, because endAsAsked may end the program by the signal, and then the reason
        // would otherwise never reach standard error.
        std::fflush(stderr);
        stopSignals.endAsAsked();
        return 1;
    }
    // Reached only when the result reports success, so the new master is already in place at this
    // path.
    err(QStringLiteral("new master database in place: %1\n").arg(QDir::toNativeSeparators(master)));
    return 0;
}

}  // namespace bsql::cli
