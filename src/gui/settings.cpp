/*
 * Builds the settings from their defaults and lets each value found in the application's QSettings
 * store replace its default; the download and test sections read from that same store.
 */
#include "settings.h"

#include <QSettings>

namespace bsql {

AppSettings AppSettings::load() {
    AppSettings s;
    QSettings stored(QStringLiteral("Brenvals"), QStringLiteral("Brenvals SQL"));
    bool ok = false;
    // A missing key gives an invalid QVariant, whose toInt also clears ok, so one check covers
    // both cases.
    const int limit = stored.value(QStringLiteral("queryTimeLimitSeconds")).toInt(&ok);
    if (ok) s.queryTimeLimitSeconds = limit;
    if (stored.contains(QStringLiteral("homepageUrl")))
        s.homepageUrl = stored.value(QStringLiteral("homepageUrl")).toString();
    if (stored.contains(QStringLiteral("referenceUrl")))
        s.referenceUrl = stored.value(QStringLiteral("referenceUrl")).toString();
    s.download = DownloadConfig::load(stored);
    s.test = TestSettings::load(stored);
    return s;
}

}  // namespace bsql
