/*
 * Reads the download settings into a DownloadConfig and builds from its host, port and remote path
 * the three forms of the FTP address the program needs. load keeps each default whose key is
 * missing, unreadable or out of range. All three address methods share one helper, authority,
 * which lets QUrl check the host in strict mode and write it as host:port, with brackets around an
 * IPv6 address. displayUrl falls back to the raw host so people still see what was typed.
 * serverAddress and requestUrl give nothing for a bad host, and requestUrl also checks and encodes
 * the path.
 */
#include "download/download_config.h"

#include <QSettings>
#include <QUrl>

namespace bsql {

// A missing key or one that is not a number leaves toInt's ok false, so the default stays; so does
// a number outside low..high. For example, a stored port of 70000 keeps the default port.
DownloadConfig DownloadConfig::load(const QSettings& stored) {
    DownloadConfig c;
    auto text = [&](const QString& key, QString& target) {
        if (stored.contains(key)) target = stored.value(key).toString();
    };
    auto number = [&](const QString& key, int& target, int low, int high) {
        bool ok = false;
        const int value = stored.value(key).toInt(&ok);
        if (ok && value >= low && value <= high) target = value;
    };
    text(settings::kDownloadHostKey, c.host);
    // Spaces typed around the host are dropped before the strict host check in authority sees it.
    c.host = c.host.trimmed();
    number(settings::kDownloadPortKey, c.port, 1, 65535);
    text(settings::kDownloadPathKey, c.remotePath);
    text(settings::kDownloadUserKey, c.user);
    text(settings::kDownloadPasswordKey, c.password);
    if (stored.contains(settings::kDownloadTlsKey))
        c.tls = stored.value(settings::kDownloadTlsKey).toBool();
    number(settings::kDownloadTimeoutSecondsKey, c.timeoutSeconds, 1, 24 * 60 * 60);
    int megabytes = settings::kDownloadMaxMegabytesDefault;
    number(settings::kDownloadMaxMegabytesKey, megabytes, 1, 4096);
    // The shift is done in 64 bits because 4096 << 20 is 4 294 967 296, past an int. For example,
    // 5 MB gives 5 242 880 bytes.
    c.maxBytes = qint64(megabytes) << 20;
    return c;
}

namespace {

// host:port, with brackets around an IPv6 address; empty when the host is no host name.
QString authority(const DownloadConfig& c) {
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(c.host, QUrl::StrictMode);
    // In strict mode QUrl leaves the host empty or the URL invalid when the text is no host name;
    // either way the result is empty.
    if (url.host().isEmpty() || !url.isValid()) return {};
    url.setPort(c.port);
    return url.authority(QUrl::FullyEncoded);
}

}  // namespace

QString DownloadConfig::displayUrl() const {
    QString where = authority(*this);
    // The raw host is shown when it is no host name, so a message still names what was set.
    if (where.isEmpty()) where = host;
    // A "/" is added only when the path has none of its own, so the result never holds "//" at
    // that point.
    return QStringLiteral("ftp://") + where + (remotePath.startsWith('/') ? "" : "/") + remotePath;
}

QString DownloadConfig::serverAddress() const {
    const QString where = authority(*this);
    return where.isEmpty() ? QString() : QStringLiteral("ftp://") + where + QLatin1Char('/');
}

QString DownloadConfig::requestUrl(QString* problem) const {
    const QString where = authority(*this);
    if (where.isEmpty()) {
        *problem = QStringLiteral("The server address \"%1\" is not a host name.").arg(host);
        return {};
    }
    bool control = false;
    // Control characters are 0x00 to 0x1F and 0x7F; any one of them rejects the path.
    for (QChar ch : remotePath) control |= ch.unicode() < 0x20 || ch.unicode() == 0x7f;
    // A path ending in "/" names a folder, not a file.
    if (remotePath.isEmpty() || remotePath.endsWith('/') || control) {
        *problem = QStringLiteral("The remote path \"%1\" does not name a file.").arg(remotePath);
        return {};
    }
    // The transfer asks for the path in one command; a leading "%2F" keeps it absolute, as the
    // first "/" of an FTP address only separates the path from the host.
    const bool absolute = remotePath.startsWith('/');
    const QByteArray path = QUrl::toPercentEncoding(absolute ? remotePath.mid(1) : remotePath, "/");
    return QStringLiteral("ftp://") + where + (absolute ? "/%2F" : "/") + QString::fromLatin1(path);
}

}  // namespace bsql
