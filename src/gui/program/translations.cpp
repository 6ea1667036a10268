#include "program/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "common/translation_file.h"
#include "common/trusted_file.h"

namespace bsql {
namespace {

// A translator that keeps the bytes it was loaded from: QTranslator reads them in place, so what
// was checked is what is used, whatever happens to the file afterwards.
class CheckedTranslator : public QTranslator {
public:
    CheckedTranslator(QByteArray data, QObject* parent)
        : QTranslator(parent), data_(std::move(data)) {}

    bool loadChecked() {
        return load(reinterpret_cast<const uchar*>(data_.constData()),
                    static_cast<int>(data_.size()));
    }

private:
    QByteArray data_;
};

// The files of the program's own translation for locale, as Qt looks for them: each of the
// locale's languages ("de_DE", and in small letters), then each shortened ("de").
QStringList ownTranslationFiles(const QLocale& locale, const QString& directory) {
    QStringList languages;
    for (QString language : locale.uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        for (const QString& form : {language, language.toLower()})
            if (!languages.contains(form)) languages.append(form);
    }
    QStringList shortened;
    for (QString language : languages)
        for (qsizetype cut = language.lastIndexOf(QLatin1Char('_')); cut > 0;
             cut = language.lastIndexOf(QLatin1Char('_'))) {
            language.truncate(cut);
            if (!languages.contains(language) && !shortened.contains(language))
                shortened.append(language);
        }
    QStringList files;
    for (const QString& language : languages + shortened)
        files.append(QDir(directory).filePath(QStringLiteral("brenvals-sql_%1.qm").arg(language)));
    return files;
}

// The program's own translation for locale, checked, or nullptr; why says why a file found was
// not taken.
QTranslator* loadOwnTranslation(QCoreApplication& app, const QLocale& locale,
                                const QString& directory, QString* why) {
    for (const QString& path : ownTranslationFiles(locale, directory)) {
        if (!QFileInfo::exists(path)) continue;
        const QString name = QDir::toNativeSeparators(path);
        if (const auto untrusted = trust::whyUntrusted(path, trust::Owners::RootOrThisUser)) {
            *why = QStringLiteral("%1 is not loaded: %2").arg(name, *untrusted);
            return nullptr;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString());
            return nullptr;
        }
        if (file.size() > translationfile::kMaxBytes) {
            *why = QStringLiteral("%1 is not loaded: the file is too large").arg(name);
            return nullptr;
        }
        QByteArray data = file.read(translationfile::kMaxBytes + 1);
        if (const auto unsound = translationfile::whyUnsound(data)) {
            *why = QStringLiteral("%1 is not loaded: %2").arg(name, *unsound);
            return nullptr;
        }
        auto* translator = new CheckedTranslator(std::move(data), &app);
        if (!translator->loadChecked()) {
            delete translator;
            *why = QStringLiteral("%1 is not loaded: Qt cannot read it").arg(name);
            return nullptr;
        }
        return translator;
    }
    return nullptr;
}

}  // namespace

std::vector<QTranslator*> installTranslations(QCoreApplication& app, const QLocale& locale,
                                              const QString& ownDirectory, QStringList* refused) {
    std::vector<QTranslator*> installed;
    auto* qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt)) {
        installed.push_back(qt);
    } else {
        delete qt;
    }
    QString why;
    QTranslator* own = loadOwnTranslation(app, locale, ownDirectory, &why);
    if (own && QCoreApplication::installTranslator(own))
        installed.push_back(own);
    else
        delete own;
    if (!why.isEmpty() && refused) refused->append(why);
    return installed;
}

}  // namespace bsql
