#pragma once

#include <QString>

namespace bsql {

// Where a session writes its answer log: answers.txt for the desktop program, a string for the
// grader.
class AnswerLogWriter {
public:
    virtual ~AnswerLogWriter() = default;
    // How the log is named in a message.
    virtual QString name() const = 0;
    // Replaces the whole log.
    virtual bool rewrite(const QString& content, QString* why) = 0;
    // Adds to the end of the log; a log that does not exist is not made.
    virtual bool append(const QString& text, QString* why) = 0;
};

// The log as a file, written through the text-file rules: whole-file replacement, and appends
// that never create a missing file.
class AnswerLogFile : public AnswerLogWriter {
public:
    explicit AnswerLogFile(QString path) : path_(std::move(path)) {}
    bool rewrite(const QString& content, QString* why) override;
    bool append(const QString& text, QString* why) override;
    QString name() const override { return path_; }
    const QString& path() const { return path_; }

private:
    QString path_;
};

// The log kept in memory.
class AnswerLogText : public AnswerLogWriter {
public:
    QString name() const override { return QStringLiteral("in memory"); }
    bool rewrite(const QString& content, QString*) override {
        text_ = content;
        return true;
    }
    bool append(const QString& text, QString*) override {
        text_ += text;
        return true;
    }
    const QString& text() const { return text_; }

private:
    QString text_;
};

}  // namespace bsql
