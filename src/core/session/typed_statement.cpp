#include "session/typed_statement.h"

#include <QStringView>

namespace bsql {

QString lineBreaksToBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            out += QLatin1Char(' ');
        } else if (c == u'\n' || c == u'\u2028' || c == u'\u2029') {
            out += QLatin1Char(' ');
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// The plain form of a character that stands in for one, or nullptr.
const char* plainFormOf(char16_t c) {
    switch (c) {
        case u'\u2018':  // ‘
        case u'\u2019':  // ’
        case u'\u201A':  // ‚
        case u'\u201B':  // ‛
        case u'\u2032':  // ′
        case u'\u2039':  // ‹
        case u'\u203A':  // ›
            return "'";
        case u'\u201C':  // “
        case u'\u201D':  // ”
        case u'\u201E':  // „
        case u'\u201F':  // ‟
        case u'\u2033':  // ″
            return "\"";
        case u'\u2010':  // hyphen
        case u'\u2011':  // non-breaking hyphen
        case u'\u2012':  // figure dash
        case u'\u2013':  // –
        case u'\u2014':  // —
        case u'\u2015':  // horizontal bar
        case u'\u2212':  // minus sign
            return "-";
        case u'\u2026':  // …
            return "...";
        case u'\u2002':  // en space
        case u'\u2003':  // em space
        case u'\u2009':  // thin space
        case u'\u202F':  // narrow no-break space
            return " ";
        default:
            return nullptr;
    }
}

}  // namespace

PlainStatement plainStatement(const QString& text) {
    PlainStatement result;
    result.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() <= 0xFF) {
            result.text += c;
            continue;
        }
        if (const char* plain = plainFormOf(c.unicode())) {
            result.text += QLatin1String(plain);
            continue;
        }
        // A character beyond the first plane is two halves; it is named whole.
        const qsizetype length =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(text).sliced(i, length);
        result.text += character;
        if (!result.outsideLatin1.contains(character)) result.outsideLatin1 += character;
        i += length - 1;
    }
    return result;
}

}  // namespace bsql
