/*
 * Checks AppSettings::load against a settings store redirected into a temporary folder. Each test
 * writes keys directly with QSettings under the organisation and application names that load is
 * expected to read. The table test clears the store for each case and writes only the non-null
 * values. It then syncs, loads and compares each field with what the case expects.
 */
#include "widgets/settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace bsql {
namespace {

TEST(AppSettings, StoredValuesReplaceTheDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the native-format, user-scope store at the temporary folder, so the QSettings objects
    // made after this call use it instead of the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings stored(QStringLiteral("Brenvals"), QStringLiteral("Brenvals SQL"));

    struct Case {
        const char* name;
        // A null QVariant means the key is not written at all. An empty string is written, and it
        // differs from a missing key.
        QVariant limit, homepage, reference;  // null: the key is missing
        int expectedLimit;
        QString expectedHomepage, expectedReference;
    };
    // Nothing stored gives the defaults, with a limit of 10. A stored 0 stays 0 and is not
    // replaced. An empty reference string stays empty, while the missing homepage still takes its
    // default. The non-numeric limit "soon" falls back to 10.
    const std::vector<Case> cases = {
        {"nothing stored",
         {},
         {},
         {},
         10,
         settings::kHomepageUrlDefault,
         settings::kReferenceUrlDefault},
        {"all stored", 25, "https://school.test/", "https://sql.test/", 25, "https://school.test/",
         "https://sql.test/"},
        {"no limit", 0, {}, "", 0, settings::kHomepageUrlDefault, ""},
        {"limit not a number",
         "soon",
         {},
         {},
         10,
         settings::kHomepageUrlDefault,
         settings::kReferenceUrlDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored.clear();
        if (!c.limit.isNull()) stored.setValue(QStringLiteral("queryTimeLimitSeconds"), c.limit);
        if (!c.homepage.isNull()) stored.setValue(QStringLiteral("homepageUrl"), c.homepage);
        if (!c.reference.isNull()) stored.setValue(QStringLiteral("referenceUrl"), c.reference);
        // Writes the values out before load reads the store.
        stored.sync();
        const AppSettings s = AppSettings::load();
        EXPECT_EQ(s.queryTimeLimitSeconds, c.expectedLimit);
        EXPECT_EQ(s.homepageUrl, c.expectedHomepage);
        EXPECT_EQ(s.referenceUrl, c.expectedReference);
    }
}

// The desktop program reads the download settings from the same store as the command-line tool.
TEST(AppSettings, DownloadSettingsComeFromTheSameStore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings stored(QStringLiteral("Brenvals"), QStringLiteral("Brenvals SQL"));
    stored.clear();
    // With nothing stored, the download host is empty.
    EXPECT_TRUE(AppSettings::load().download.host.isEmpty()) << "no server until a site sets one";
    stored.setValue(QStringLiteral("downloadHost"), QStringLiteral("ftp.school.test"));
    stored.setValue(QStringLiteral("downloadTimeoutSeconds"), 5);
    stored.sync();
    const AppSettings s = AppSettings::load();
    EXPECT_EQ(s.download.host, QStringLiteral("ftp.school.test"));
    EXPECT_EQ(s.download.timeoutSeconds, 5);
    // The password was not stored, so it takes its default, while host and timeout come from the
    // store.
    EXPECT_EQ(s.download.password, settings::kDownloadPasswordDefault);
}

}  // namespace
}  // namespace bsql
