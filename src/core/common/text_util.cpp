/*
 * Text helpers that count positions from 1, cut text at a separator, and turn control characters,
 * direction marks and typographic characters into forms that show plainly or fit in Latin-1. The
 * functions share no state and can be called in any order. Only isolatedName calls another of
 * them: it relies on visibleControls for the escaping and adds the isolation around the result.
 */
#include "common/text_util.h"

namespace bsql::text {

QStringList cut(const QString& text, const QString& sep) {
    // An empty separator would match at every position, so the whole text comes back as one piece.
    if (sep.isEmpty()) return {text};
    // Looking for the separator's first character and then comparing is several times faster
    // than the library's substring search for the short separators of the question records,
    // which are cut many times for every answer marked.
    const QStringView all(text), separator(sep);
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype at = all.indexOf(separator.front()); at >= 0;
         at = all.indexOf(separator.front(), at)) {
        // A first-character hit that does not start the full separator moves the search on by one
        // character.
        if (!all.sliced(at).startsWith(separator)) {
            ++at;
            continue;
        }
        // Example: cut("a,,b", ",") gives pieces "a", then "" (separators at 1 and 2 are
        // adjacent), then "b" from the final append.
        pieces << text.mid(start, at - start);
        // Jumping past the whole separator means occurrences never overlap: cut("aaa", "aa") gives
        // "" and "a".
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
    // Each character is read as a whole code point, so a right-to-left letter beyond the 16-bit
    // range is still recognised.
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
    // The marks are escaped in the result, yet a right-to-left letter stays as it is, which is why
    // the decision rests on the original name.
    const QString shown = visibleControls(name);
    if (!turns) return shown;
    return QChar(0x2068) + shown + QChar(0x2069);
}

QString replaced(QString text, const QString& find, const QString& with) {
    // An empty find leaves the text as it was given.
    if (find.isEmpty()) return text;
    return text.replace(find, with, Qt::CaseSensitive);
}

int positionOf(const QString& text, const QString& what, int fromPosition) {
    if (fromPosition < 1) fromPosition = 1;
    // With a from position one past the end, the search still runs; anything further gives 0
    // without searching. Example: positionOf("abcabc", "bc", 3) searches from index 2, finds 4 and
    // returns 5.
    if (fromPosition > text.size() + 1) return 0;
    qsizetype at = text.indexOf(what, fromPosition - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString fromPosition(const QString& text, int position) {
    if (position < 1) position = 1;
    // Position 0 counts as 1 and returns the whole text; position size returns only the last
    // character.
    if (position > text.size()) return {};
    return text.mid(position - 1);
}

QString substringAt(const QString& text, int position, int length) {
    if (length <= 0) return {};
    if (position < 1) position = 1;
    if (position > text.size()) return {};
    // mid clips a length that runs past the end, so substringAt("abc", 2, 5) gives "bc".
    return text.mid(position - 1, length);
}

QString beforeFirst(const QString& text, const QString& sep) {
    qsizetype at = text.indexOf(sep, 0, Qt::CaseSensitive);
    return at < 0 ? text : text.left(at);
}

QString trimBlanks(const QString& text) {
    // Only U+0020 is trimmed, so "  a\t " becomes "a\t".
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
    return text.mid(begin, end - begin);
}

QString plainTypography(const QString& text) {
    QString plain;
    // One character can become three (the ellipsis) or none (zero-width characters), so the
    // result's size can differ from the input's.
    plain.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
            case 0x2018:  // left and right single quotes, the low and reversed ones
            case 0x2019:
            case 0x201A:
            case 0x201B:
            case 0x2032:  // prime
            case 0x02BC:  // modifier letter apostrophe
                plain += u'\'';
                break;
            case 0x201C:  // left and right double quotes, the low and reversed ones
            case 0x201D:
            case 0x201E:
            case 0x201F:
            case 0x2033:  // double prime
                plain += u'"';
                break;
            case 0x2010:  // hyphen, non-breaking hyphen, figure dash, en and em dash, bar, minus
            case 0x2011:
            case 0x2012:
            case 0x2013:
            case 0x2014:
            case 0x2015:
            case 0x2212:
                plain += u'-';
                break;
            case 0x2026:
                plain += QStringLiteral("...");
                break;
            case 0x2002:  // en, em, thin, hair, narrow and figure spaces
            case 0x2003:
            case 0x2007:
            case 0x2008:
            case 0x2009:
            case 0x200A:
            case 0x202F:
                plain += u' ';
                break;
            case 0x200B:  // zero-width space and joiners: nothing to see
            case 0x200C:
            case 0x200D:
            case 0x2060:
            case 0xFEFF:
                break;
            case 0xFB00:
                plain += QStringLiteral("ff");
                break;
            case 0xFB01:
                plain += QStringLiteral("fi");
                break;
            case 0xFB02:
                plain += QStringLiteral("fl");
                break;
            default:
                plain += c;
        }
    }
    return plain;
}

int firstBeyondLatin1(const QString& text) {
    // The count is in 16-bit units, as in the other helpers: "aé€" gives 3, and a character beyond
    // the 16-bit range is reported at its first unit.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() > 0xFF) return int(i) + 1;
    return 0;
}

}  // namespace bsql::text
