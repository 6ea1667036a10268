#include "session/answer_log_writer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <filesystem>
#include <system_error>

#include "answerlog/answer_log.h"
#include "common/held_lock.h"
#include "common/text_file.h"

namespace bsql {

AnswerLogFile::AnswerLogFile(QString path) : path_(std::move(path)) {}

AnswerLogFile::~AnswerLogFile() = default;

bool AnswerLogFile::rewrite(const QString& content, QString* why) {
    return textfile::writeWhole(path_, content, why);
}

bool AnswerLogFile::append(const QString& text, QString* why) {
    return textfile::append(path_, text, why);
}

namespace {

// The log and its note are read no further than an answer file may be long, and a pipe or a
// device in their place is refused, not waited on or read without end.
std::optional<QByteArray> bytesOf(const QString& path, QString* why) {
    if (!QFile::exists(path)) return std::nullopt;
    return textfile::readUpTo(path, answerlog::kMaxAnswerFileBytes, why);
}

QByteArray fingerprint(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

}  // namespace

std::optional<QString> AnswerLogFile::read(QString* why) const {
    const auto bytes = bytesOf(path_, why);
    if (!bytes) return std::nullopt;
    return textfile::decode(*bytes);
}

QString AnswerLogFile::keptName(const QString& path, const QDateTime& written, int attempt) {
    const QFileInfo info(path);
    QString name = info.completeBaseName() + QLatin1Char('-') +
                   written.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    if (attempt > 1) name += QLatin1Char('-') + QString::number(attempt);
    if (!info.suffix().isEmpty()) name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

std::optional<QString> AnswerLogFile::keepAside(QString* why) {
    QFile log(path_);
    const QDateTime written = QFileInfo(path_).lastModified();
    // A rename never replaces a file that is there already, so an earlier kept log survives.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString kept = keptName(path_, written, attempt);
        if (QFileInfo::exists(kept)) continue;
        if (log.rename(kept)) return kept;
        if (QFileInfo::exists(kept)) continue;
        if (why) *why = log.errorString();
        return std::nullopt;
    }
    if (why) *why = QStringLiteral("every name for the kept file is taken");
    return std::nullopt;
}

bool AnswerLogFile::putBack(const QString& kept, QString* why) {
    // One rename, which replaces the log in a single step: there is never no log at all.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(kept).toStdString(),
                            QFile::encodeName(path_).toStdString(), ec);
    if (ec && why) *why = QString::fromStdString(ec.message());
    return !ec;
}

bool AnswerLogFile::noteHandedIn(QString* why) {
    const auto bytes = bytesOf(path_, why);
    if (!bytes) {
        if (why && why->isEmpty()) *why = QStringLiteral("File not found");
        return false;
    }
    return textfile::writeWhole(handedInPath(), QString::fromLatin1(fingerprint(*bytes)), why);
}

bool AnswerLogFile::handedIn() const {
    const auto note = bytesOf(handedInPath(), nullptr);
    const auto bytes = bytesOf(path_, nullptr);
    return note && bytes && *note == fingerprint(*bytes);
}

bool AnswerLogFile::holdForTest(QString* holder, QString* notice) {
    if (lock_ && lock_->isLocked()) return true;
    LockAttempt attempt;
    lock_ = takeLock(lockPath(), &attempt);
    if (notice && !attempt.movedAside.isEmpty())
        *notice = QCoreApplication::translate(
                      "bsql::ExerciseSession",
                      "The lock %1 beside the answer log was not a file that a copy of the "
                      "program makes, so it held no test. It has been moved aside to %2.")
                      .arg(QDir::toNativeSeparators(lockPath()),
                           QDir::toNativeSeparators(attempt.movedAside));
    if (lock_) return true;
    // The lock cannot be made here (a read-only folder): the log itself will say why it cannot
    // be written, and a lock that cannot be made keeps no other copy out either.
    if (attempt.cannotMake) return true;
    if (holder) *holder = attempt.holder;
    if (holder && holder->isEmpty() && !attempt.why.isEmpty())
        *holder = QCoreApplication::translate("bsql::ExerciseSession",
                                              "the lock %1 is not a file, and %2")
                      .arg(QDir::toNativeSeparators(lockPath()), attempt.why);
    return false;
}

void AnswerLogFile::releaseForTest() {
    lock_.reset();
}

}  // namespace bsql
