#include "database/dialect.h"

#include <QRegularExpression>
#include <string_view>

namespace bsql {

namespace {

// Splits a statement into words outside quotes, brackets and comments, upper-cased.
QStringList keywords(const QString& s) {
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty()) words << word.toUpper();
        word.clear();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            c == QLatin1Char('[')) {
            flush();
            QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype end = s.indexOf(close, i + 1);
            i = end < 0 ? s.size() : end;
            words << QStringLiteral("''");
        } else if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
            flush();
            qsizetype end = s.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            flush();
            qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? s.size() : end + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            word += c;
        } else {
            flush();
        }
    }
    flush();
    return words;
}

// #yyyy-mm-dd#, #m/d/yyyy#, optionally with a time, as ISO text.
QString dateLiteral(const QString& inner, bool* ok) {
    static const QRegularExpression kIsoDate(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?))?\\s*$"));
    static const QRegularExpression kUsDate(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2,4})(?:\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?))?\\s*$"));
    int y = 0, m = 0, d = 0;
    QString time;
    if (auto mi = kIsoDate.match(inner); mi.hasMatch()) {
        y = mi.captured(1).toInt(), m = mi.captured(2).toInt(), d = mi.captured(3).toInt();
        time = mi.captured(4);
    } else if (auto mu = kUsDate.match(inner); mu.hasMatch()) {
        m = mu.captured(1).toInt(), d = mu.captured(2).toInt(), y = mu.captured(3).toInt();
        if (mu.captured(3).size() == 2) y += y < 30 ? 2000 : 1900;
        time = mu.captured(4);
    } else {
        *ok = false;
        return {};
    }
    *ok = m >= 1 && m <= 12 && d >= 1 && d <= 31;
    QString out = QStringLiteral("'%1-%2-%3")
                      .arg(y, 4, 10, QLatin1Char('0'))
                      .arg(m, 2, 10, QLatin1Char('0'))
                      .arg(d, 2, 10, QLatin1Char('0'));
    if (!time.isEmpty()) {
        if (time.count(QLatin1Char(':')) == 1) time += QStringLiteral(":00");
        if (time.indexOf(QLatin1Char(':')) == 1) time.prepend(QLatin1Char('0'));
        out += QLatin1Char(' ') + time;
    }
    return out + QLatin1Char('\'');
}

// True when text holds word (lower-case ASCII) in any mix of letter case. Only ASCII letters
// fold to ASCII letters here, so a plain scan tells whether a statement can hold a form at all,
// far faster than a search that folds every character.
bool mentions(const QString& text, std::string_view word) {
    const qsizetype n = qsizetype(word.size());
    for (qsizetype i = 0; i + n <= text.size(); ++i) {
        qsizetype k = 0;
        while (k < n && (text[i + k].unicode() | 0x20) == char16_t(word[k])) ++k;
        if (k == n) return true;
    }
    return false;
}

QString withIsoDates(const QString& statement) {
    QString out;
    out.reserve(statement.size());
    for (qsizetype i = 0; i < statement.size(); ++i) {
        QChar c = statement[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype end = statement.indexOf(close, i + 1);
            if (end < 0) end = statement.size() - 1;
            out += statement.mid(i, end - i + 1);
            i = end;
        } else if (c == QLatin1Char('#')) {
            qsizetype end = statement.indexOf(QLatin1Char('#'), i + 1);
            bool ok = false;
            QString literal =
                end > i ? dateLiteral(statement.mid(i + 1, end - i - 1), &ok) : QString();
            if (ok) {
                out += literal;
                i = end;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString toEngineDialect(const QString& statement) {
    QString out = statement.contains(QLatin1Char('#')) ? withIsoDates(statement) : statement;
    if (!mentions(out, "delete")) return out;
    // DELETE * FROM t and DELETE t.* FROM t delete from t. Another qualifier (DELETE u.* FROM t)
    // is no such form: it goes to the engine as written, which refuses it.
    static const QRegularExpression kDeleteForm(
        QStringLiteral("^(\\s*DELETE)\\s+(?:\\*|(\\[[^\\]]*\\]|[\\w$]+)\\s*\\.\\s*\\*)\\s*(FROM\\b)"
                       "\\s*(\\[[^\\]]*\\]|[\\w$]+)?"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch form = kDeleteForm.match(out);
    if (form.hasMatch()) {
        auto bare = [](QString name) {
            if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
                name = name.mid(1, name.size() - 2);
            return name;
        };
        const QString qualifier = form.captured(2);
        if (qualifier.isEmpty() ||
            bare(qualifier).compare(bare(form.captured(4)), Qt::CaseInsensitive) == 0)
            out.replace(form.capturedStart(0), form.capturedEnd(3) - form.capturedStart(0),
                        form.captured(1) + QLatin1Char(' ') + form.captured(3));
    }
    return out;
}

bool isRefusedStatement(const QString& statement) {
    // Every statement passes here; most hold no VACUUM at all and need no cutting into words.
    if (!mentions(statement, "vacuum")) return false;
    QStringList words = keywords(statement);
    // VACUUM INTO writes a copy of the database to any path; a plain VACUUM stays allowed.
    for (qsizetype i = 0; i < words.size(); ++i)
        if (words[i] == QLatin1String("VACUUM") &&
            words.mid(i + 1).contains(QStringLiteral("INTO")))
            return true;
    return false;
}

}  // namespace bsql
