#pragma once

#include <QString>

#include "answerlog/teacher_login.h"
#include "download/download_config.h"

namespace bsql {

// What a site may change without a new build, kept with QSettings (organization "Brenvals",
// application "Brenvals SQL").
struct AppSettings {
    // The home page is a placeholder on a reserved domain until the product has a site.
    static inline const QString kDefaultHomepageUrl =
        QStringLiteral("https://brenvals.example/sql/");
    static inline const QString kDefaultReferenceUrl =
        QStringLiteral("https://www.w3schools.com/sql/");

    int queryTimeLimitSeconds = 10;  // a statement running longer is stopped; 0 or less: never
    QString homepageUrl = kDefaultHomepageUrl;    // "Home&page"
    QString referenceUrl = kDefaultReferenceUrl;  // "Re&ference", an SQL tutorial
    DownloadConfig download;  // where "&Update database" fetches a new master from
    TestSettings test;        // the teacher's login and the answers directory

    // Reads the stored values; a missing key, or a time limit that is not a number, keeps its
    // default.
    static AppSettings load();
};

}  // namespace bsql
