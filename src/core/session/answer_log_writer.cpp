#include "session/answer_log_writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "answerlog/answer_log.h"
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

bool AnswerLogFile::holdForTest(QString* why) {
    if (lock_ && lock_->isLocked()) return true;
    lock_ = std::make_unique<QLockFile>(lockPath());
    // A test runs for as long as it runs; only a lock whose program has gone is stale.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return true;
    if (lock_->error() != QLockFile::LockFailedError) {
        // The lock cannot be made here (a read-only folder): the log itself will say why it
        // cannot be written, and a lock that cannot be made keeps no other copy out either.
        return true;
    }
    if (why) {
        qint64 pid = 0;
        QString host, application;
        if (lock_->getLockInfo(&pid, &host, &application))
            *why = QStringLiteral("process %1 on %2").arg(pid).arg(host);
    }
    lock_.reset();
    return false;
}

void AnswerLogFile::releaseForTest() {
    lock_.reset();
}

}  // namespace bsql
