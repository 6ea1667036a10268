#include "program/translations.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <functional>
#include <iostream>

#include "compiled_translation.h"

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

// Writes data as the program's German translation in folder.
void writeGerman(const QString& folder, const QByteArray& data) {
    QFile file(folder + QStringLiteral("/brenvals-sql_de.qm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

QString logOutText() {
    return QCoreApplication::translate("bsql::MainWindow", "&Log out");
}

// A damaged translation beside the program is checked before Qt reads it and passed over with
// the reason: Qt would take its offsets and lengths as they stand (dividing by a table size of
// zero, copying a text of a length that runs back before it, loading other files it names).
TEST(Translations, ADamagedTranslationIsPassedOverAndSaidSo) {
    using testing::compiledTranslation;
    QByteArray dependency;  // names ../../x, which Qt would load as a further translation
    {
        QDataStream stream(&dependency, QIODevice::WriteOnly);
        stream << QStringLiteral("../../x");
    }
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"a context table of no slots",
         testing::withSection(compiledTranslation(), 0x2f, QByteArray("\x00\x00", 2))},
        {"a translation whose length runs back",
         testing::with32(compiledTranslation(), testing::kQmMessagesData + 1, 0xfffffff0U)},
        {"other files to load", testing::withSection(compiledTranslation(), 0x96, dependency)},
        {"cut short", compiledTranslation().left(200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        writeGerman(folder.path(), c.data);
        QStringList refused;
        const auto german = installTranslations(*QCoreApplication::instance(),
                                                QLocale(QLocale::German, QLocale::Germany),
                                                folder.path(), &refused);
        EXPECT_EQ(german.size(), 1u) << "Qt's own only";
        EXPECT_EQ(logOutText(), QStringLiteral("&Log out"));
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused[0].contains(QStringLiteral("brenvals-sql_de.qm is not loaded")))
            << refused[0].toStdString();
        removeAll(german);
    }
}

// The program's own translation is code of a kind: what the windows say. It is taken only from a
// file that, like every folder above it, belongs to the administrator or the user and that no
// one else may change.
TEST(Translations, TheProgramsOwnIsTakenOnlyFromAFileNoOneElseMayChange) {
    struct Case {
        const char* name;
        bool needsRoot;
        mode_t fileMode, folderMode;
        bool otherOwner;
        bool installed;
    };
    const Case cases[] = {
        {"a file only its owner may change", false, 0644, 0755, false, true},
        {"a file its group may change", false, 0664, 0755, false, false},
        {"in a folder anyone may change", false, 0644, 0777, false, false},
        {"a file of another user", true, 0644, 0755, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "skipped (needs root): " << c.name << "\n";
            continue;
        }
        QTemporaryDir folder;
        writeGerman(folder.path(), testing::compiledTranslation());
        const QByteArray file = QFile::encodeName(folder.path() + "/brenvals-sql_de.qm");
        ASSERT_EQ(::chmod(file.constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), c.folderMode), 0);
        if (c.otherOwner) {
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_EQ(::chown(file.constData(), nobody ? nobody->pw_uid : 65534, gid_t(-1)), 0);
        }
        QStringList refused;
        const auto german = installTranslations(*QCoreApplication::instance(),
                                                QLocale(QLocale::German, QLocale::Germany),
                                                folder.path(), &refused);
        EXPECT_EQ(german.size(), c.installed ? 2u : 1u);
        EXPECT_EQ(logOutText(),
                  c.installed ? QStringLiteral("&Abmelden") : QStringLiteral("&Log out"));
        EXPECT_EQ(refused.size(), c.installed ? 0 : 1) << refused.join('\n').toStdString();
        removeAll(german);
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    }
}

}  // namespace
}  // namespace bsql
