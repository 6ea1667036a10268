#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "brenvals_core_export.h"

class QLockFile;

namespace bsql {

// Where a session writes its answer log: answers.txt for the desktop program, a string for the
// grader.
class BRENVALS_CORE_EXPORT AnswerLogWriter {
public:
    virtual ~AnswerLogWriter() = default;
    // How the log is named in a message.
    virtual QString name() const = 0;
    // Replaces the whole log.
    virtual bool rewrite(const QString& content, QString* why) = 0;
    // Adds to the end of the log; a log that does not exist is not made.
    virtual bool append(const QString& text, QString* why) = 0;

    // What a test finds before it starts over the log. The log's text; nullopt with an empty why
    // when there is no log, with the reason when it cannot be read.
    virtual std::optional<QString> read(QString* why) const = 0;
    // Moves the log aside, beside itself, under a name that says when it was last written and
    // that no other file has; returns where it went.
    virtual std::optional<QString> keepAside(QString* why) = 0;
    // Moves a log kept aside by keepAside() back in place of the log, which goes.
    virtual bool putBack(const QString& kept, QString* why) = 0;
    // Notes that the log as it stands now has been handed in; handedIn() says whether the log
    // still is what was handed in.
    virtual bool noteHandedIn(QString* why) = 0;
    virtual bool handedIn() const = 0;
    // Holds the log for the test of this program; false when another copy of the program holds
    // it (holder: which, when that can be told). Held until releaseForTest() or the end of the
    // writer. A lock in the way that no copy of the program made is moved aside first, and
    // notice then says so.
    virtual bool holdForTest(QString* holder, QString* notice) = 0;
    virtual void releaseForTest() = 0;
};

// The log as a file, written through the text-file rules: whole-file replacement, and appends
// that never create a missing file. Beside it lie the lock of a running test (name + ".lock")
// and the note of what was handed in (name + ".handed-in").
class BRENVALS_CORE_EXPORT AnswerLogFile : public AnswerLogWriter {
public:
    explicit AnswerLogFile(QString path);
    ~AnswerLogFile() override;
    AnswerLogFile(const AnswerLogFile&) = delete;
    AnswerLogFile& operator=(const AnswerLogFile&) = delete;

    bool rewrite(const QString& content, QString* why) override;
    bool append(const QString& text, QString* why) override;
    QString name() const override { return path_; }
    const QString& path() const { return path_; }

    std::optional<QString> read(QString* why) const override;
    std::optional<QString> keepAside(QString* why) override;
    bool putBack(const QString& kept, QString* why) override;
    bool noteHandedIn(QString* why) override;
    bool handedIn() const override;
    bool holdForTest(QString* holder, QString* notice) override;
    void releaseForTest() override;

    QString lockPath() const { return path_ + QStringLiteral(".lock"); }
    QString handedInPath() const { return path_ + QStringLiteral(".handed-in"); }
    // The name the log is kept under when it was last written at the given time:
    // answers-2026-12-13-0852.txt, with "-2", "-3", ... added when that name is taken.
    static QString keptName(const QString& path, const QDateTime& written, int attempt);

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// The log kept in memory.
class BRENVALS_CORE_EXPORT AnswerLogText : public AnswerLogWriter {
public:
    QString name() const override { return QStringLiteral("in memory"); }
    bool rewrite(const QString& content, QString*) override {
        text_ = content;
        exists_ = true;
        return true;
    }
    bool append(const QString& text, QString*) override {
        text_ += text;
        return true;
    }
    const QString& text() const { return text_; }

    std::optional<QString> read(QString*) const override {
        return exists_ ? std::optional<QString>(text_) : std::nullopt;
    }
    std::optional<QString> keepAside(QString*) override {
        kept_ = text_;
        text_.clear();
        exists_ = false;
        return QStringLiteral("kept in memory");
    }
    bool putBack(const QString&, QString*) override {
        text_ = kept_;
        exists_ = true;
        return true;
    }
    bool noteHandedIn(QString*) override {
        handedIn_ = text_;
        return true;
    }
    bool handedIn() const override { return handedIn_ && *handedIn_ == text_; }
    bool holdForTest(QString*, QString*) override { return true; }
    void releaseForTest() override {}
    const QString& kept() const { return kept_; }

private:
    QString text_;
    QString kept_;
    bool exists_ = false;
    std::optional<QString> handedIn_;
};

}  // namespace bsql
