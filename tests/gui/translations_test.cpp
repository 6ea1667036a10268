#include "translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>

namespace bsql {
namespace {

QString cancelText() {
    // The caption Qt gives a message box's Cancel button.
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

void removeAll(const std::vector<QTranslator*>& translators) {
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

TEST(Translations, QtsOwnButtonsSpeakTheSystemsLanguage) {
    QTemporaryDir none;  // the program has no translation of its own there
    const auto german = installTranslations(
        *QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Germany), none.path());
    ASSERT_EQ(german.size(), 1u) << "Qt's German translation (qt6-translations-l10n) is missing";
    EXPECT_EQ(cancelText(), QStringLiteral("Abbrechen"));
    removeAll(german);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

TEST(Translations, ALanguageWithoutATranslationKeepsTheTexts) {
    QTemporaryDir none;
    // Qt has no translation for Latin; nothing is installed and the texts stay as they are.
    const auto latin =
        installTranslations(*QCoreApplication::instance(), QLocale(QLocale::Latin), none.path());
    EXPECT_TRUE(latin.empty());
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    removeAll(latin);
}

}  // namespace
}  // namespace bsql
