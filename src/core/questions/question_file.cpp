#include "questions/question_file.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>

#include "common/text_file.h"
#include "common/text_util.h"
#include "questions/question_bank.h"

namespace bsql {

namespace {

constexpr int kRecordFields = 9;
constexpr int kLongestShownValue = 40;

QString tr(const char* text) {
    return QCoreApplication::translate("bsql::QuestionFile", text);
}

// A field as a reason quotes it: control characters visible and a long one cut short.
QString shown(const QString& value) {
    QString cut = value.size() > kLongestShownValue
                      ? value.left(kLongestShownValue) + QStringLiteral("...")
                      : value;
    return u'"' + text::visibleControls(cut) + u'"';
}

bool isDigitIn(const QString& field, QChar from, QChar to) {
    return field.size() == 1 && field[0] >= from && field[0] <= to;
}

bool holdsControl(const QString& line) {
    return std::any_of(line.begin(), line.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f;
    });
}

bool passedOver(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(u'#');
}

// A record whose question text came from a word processor (’ – “ ”): the text in the plain
// forms an answer file can hold, so the question is shown, logged and marked as written. Only
// characters beyond Latin-1 change, which no answer file could ever have held.
QString withPlainText(const QString& line) {
    QStringList fields = recordFields(line);
    if (fields.size() < 3 || !text::firstBeyondLatin1(fields[2])) return line;
    fields[2] = text::plainTypography(fields[2]);
    return fields.join(QStringLiteral("::"));
}

// One line of a file: its text, or nullopt when its bytes are not UTF-8.
using FileLine = std::optional<QString>;

QuestionFile parseLines(const std::vector<FileLine>& lines) {
    QuestionFile file;
    int recordLines = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        if (!lines[i]) {
            ++recordLines;
            file.faults.push_back({lineNumber, tr("the line is not UTF-8 text")});
            continue;
        }
        const QString& line = *lines[i];
        if (passedOver(line)) {
            if (!line.trimmed().isEmpty()) file.comments << line;
            continue;
        }
        ++recordLines;
        if (recordLines > kMaxSchoolQuestions) {
            file.faults.push_back(
                {lineNumber, tr("a file holds at most %1 questions; this is question %2")
                                 .arg(kMaxSchoolQuestions)
                                 .arg(recordLines)});
            continue;
        }
        const QString record = withPlainText(line);
        const QStringList faults = recordFormatFaults(record);
        for (const QString& reason : faults) file.faults.push_back({lineNumber, reason});
        if (!faults.isEmpty()) continue;
        file.records << record;
        file.lines.push_back(lineNumber);
    }
    return file;
}

// Lines cut at LF; a CR before the LF belongs to the line end.
template <typename Text, typename Sep>
std::vector<Text> cutLines(const Text& text, Sep lf) {
    std::vector<Text> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(lf, start);
        if (end < 0) end = text.size();
        Text line = text.mid(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

QStringList recordFormatFaults(const QString& record) {
    QStringList faults;
    if (holdsControl(record)) faults << tr("the line holds a control character");
    // The text is logged to the answer file, the statement typed against the rest: a character
    // Latin-1 has no room for would be logged as "?" and the test could not be marked.
    if (const int at = text::firstBeyondLatin1(record)) {
        const QString character = record.mid(at - 1, record[at - 1].isHighSurrogate() ? 2 : 1);
        faults << tr("the line holds %1 (U+%2) at character %3, which an answer file cannot hold")
                      .arg(character, QString::number(character.toUcs4().value(0), 16)
                                          .toUpper()
                                          .rightJustified(4, u'0'))
                      .arg(at);
    }
    const QStringList fields = recordFields(record);
    if (fields.size() != kRecordFields) {
        faults << tr("a record has %1 fields cut at \"::\"; this one has %2")
                      .arg(kRecordFields)
                      .arg(fields.size());
        return faults;
    }
    if (!isDigitIn(fields[0], u'0', u'6'))
        faults
            << tr("the category must be a whole number from 0 to 6, not %1").arg(shown(fields[0]));
    if (!isDigitIn(fields[1], u'1', u'9'))
        faults << tr("the points must be a whole number from 1 to 9, not %1").arg(shown(fields[1]));
    if (text::trimBlanks(fields[2]).isEmpty()) faults << tr("the question's text is empty");
    static const QStringList kKinds = {QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                       QStringLiteral("UPDATE"), QStringLiteral("DELETE")};
    if (!kKinds.contains(fields[3]))
        faults << tr("the kind must be SELECT, INSERT, UPDATE or DELETE, not %1")
                      .arg(shown(fields[3]));
    return faults;
}

QuestionFile parseQuestionFile(const QString& text) {
    std::vector<FileLine> lines;
    for (const QString& line : cutLines(text, u'\n')) lines.emplace_back(line);
    return parseLines(lines);
}

std::optional<QuestionFile> readQuestionFile(const QString& path, QString* error) {
    QString why;
    std::optional<QByteArray> bytes = textfile::readUpTo(path, kMaxQuestionFileBytes, &why);
    if (!bytes) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (bytes->startsWith("\xEF\xBB\xBF")) bytes->remove(0, 3);
    std::vector<FileLine> lines;
    for (const QByteArray& raw : cutLines(*bytes, '\n')) {
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString line = strict.decode(raw);
        if (strict.hasError())
            lines.emplace_back(std::nullopt);
        else
            lines.emplace_back(std::move(line));
    }
    return parseLines(lines);
}

QString questionFileText(const QStringList& records, const QStringList& comments) {
    QString text;
    for (const QString& comment : comments) text += comment + u'\n';
    for (const QString& record : records) text += record + u'\n';
    return text;
}

}  // namespace bsql
