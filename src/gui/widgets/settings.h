#pragma once

#include <QString>

#include "common/settings_keys.h"
#include "download/download_config.h"
#include "teacherlogin/teacher_login.h"

namespace bsql {

// What a site may change without a new build (keys and defaults in common/settings_keys.h).
struct AppSettings {
    // A statement running longer is stopped; 0 or less: never.
    int queryTimeLimitSeconds = settings::kQueryTimeLimitSecondsDefault;
    QString homepageUrl = settings::kHomepageUrlDefault;    // "Home&page"
    QString referenceUrl = settings::kReferenceUrlDefault;  // "Re&ference", an SQL tutorial
    DownloadConfig download;  // where "&Update database" fetches a new master from
    ExamSettings test;        // the teacher's login and the answers directory

    // Reads the stored values; a missing key, or a time limit that is not a number, keeps its
    // default.
    static AppSettings load();
};

}  // namespace bsql
