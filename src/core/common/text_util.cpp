#include "common/text_util.h"

namespace bsql::text {

QStringList cut(const QString& text, const QString& sep) {
    if (sep.isEmpty()) return {text};
    // Looking for the separator's first character and then comparing is several times faster
    // than the library's substring search for the short separators of the question records,
    // which are cut many times for every answer marked.
    const QStringView all(text), separator(sep);
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype at = all.indexOf(separator.front()); at >= 0;
         at = all.indexOf(separator.front(), at)) {
        if (!all.sliced(at).startsWith(separator)) {
            ++at;
            continue;
        }
        pieces << text.mid(start, at - start);
        at += separator.size();
        start = at;
    }
    pieces << text.mid(start);
    return pieces;
}

QString visibleControls(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const bool turnsDirection = code == 0x061C || code == 0x200E || code == 0x200F ||
                                    (code >= 0x202A && code <= 0x202E) ||
                                    (code >= 0x2066 && code <= 0x2069);
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            shown += QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
        else if (turnsDirection)
            shown += QStringLiteral("\\u") +
                     QString::number(int(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString isolatedName(const QString& name) {
    bool turns = false;
    for (const char32_t c : name.toUcs4()) {
        switch (QChar::direction(c)) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirPDF:
            case QChar::DirRLI:
            case QChar::DirLRI:
            case QChar::DirFSI:
            case QChar::DirPDI:
                turns = true;
                break;
            default:
                break;
        }
        // The left-to-right mark is a letter of its own direction, yet still a mark.
        turns |= c == 0x200E;
    }
    const QString shown = visibleControls(name);
    if (!turns) return shown;
    return QChar(0x2068) + shown + QChar(0x2069);
}

QString replaced(QString text, const QString& find, const QString& with) {
    if (find.isEmpty()) return text;
    return text.replace(find, with, Qt::CaseSensitive);
}

int positionOf(const QString& text, const QString& what, int fromPosition) {
    if (fromPosition < 1) fromPosition = 1;
    if (fromPosition > text.size() + 1) return 0;
    qsizetype at = text.indexOf(what, fromPosition - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString fromPosition(const QString& text, int position) {
    if (position < 1) position = 1;
    if (position > text.size()) return {};
    return text.mid(position - 1);
}

QString substringAt(const QString& text, int position, int length) {
    if (length <= 0) return {};
    if (position < 1) position = 1;
    if (position > text.size()) return {};
    return text.mid(position - 1, length);
}

QString beforeFirst(const QString& text, const QString& sep) {
    qsizetype at = text.indexOf(sep, 0, Qt::CaseSensitive);
    return at < 0 ? text : text.left(at);
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

}  // namespace bsql::text
