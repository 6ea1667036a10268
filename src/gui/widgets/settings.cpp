/*
 * Fills the program's settings from the stored values, each key read over the default that
 * AppSettings already holds.
 */
#include "widgets/settings.h"

namespace bsql {

AppSettings AppSettings::load() {
    AppSettings s;
    const auto stored = settings::openSettings();
    bool ok = false;
    // toInt with ok rejects text that is not a number, which would otherwise read as 0, meaning no
    // limit.
    const int limit = stored->value(settings::kQueryTimeLimitSecondsKey).toInt(&ok);
    if (ok) s.queryTimeLimitSeconds = limit;
    if (stored->contains(settings::kHomepageUrlKey))
        s.homepageUrl = stored->value(settings::kHomepageUrlKey).toString();
    if (stored->contains(settings::kReferenceUrlKey))
        s.referenceUrl = stored->value(settings::kReferenceUrlKey).toString();
    s.download = DownloadConfig::load(*stored);
    s.test = ExamSettings::load(*stored);
    return s;
}

}  // namespace bsql
