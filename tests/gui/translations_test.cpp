#include "program/translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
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

// A school's translation, made from the template as a translator makes it (lrelease), is loaded
// for the system's language beside Qt's own.
TEST(Translations, TheProgramsOwnTranslationIsLoadedFromItsFolder) {
    QTemporaryDir folder;
    const QString ts = folder.filePath(QStringLiteral("brenvals-sql_de.ts"));
    {
        QFile file(ts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>bsql::MainWindow</name>
    <message>
        <source>E&amp;xamine answers</source>
        <translation>Antworten &amp;pr&#xfc;fen</translation>
    </message>
</context>
</TS>
)");
    }
    QProcess lrelease;
    lrelease.start(QStringLiteral(BRENVALS_LRELEASE), {QStringLiteral("-silent"), ts});
    ASSERT_TRUE(lrelease.waitForFinished(60000));
    ASSERT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().toStdString();

    const auto german = installTranslations(
        *QCoreApplication::instance(), QLocale(QLocale::German, QLocale::Germany), folder.path());
    EXPECT_EQ(german.size(), 2u);
    EXPECT_EQ(QCoreApplication::translate("bsql::MainWindow", "E&xamine answers"),
              QStringLiteral("Antworten &pr\u00fcfen"));
    // A text the translation lacks stays as the source has it.
    EXPECT_EQ(QCoreApplication::translate("bsql::MainWindow", "&Log out"),
              QStringLiteral("&Log out"));
    removeAll(german);
    EXPECT_EQ(QCoreApplication::translate("bsql::MainWindow", "E&xamine answers"),
              QStringLiteral("E&xamine answers"));
}

}  // namespace
}  // namespace bsql
