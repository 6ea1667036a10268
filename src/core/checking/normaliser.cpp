#include "checking/normaliser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace bsql {

namespace {

struct Replacement {
    QStringView find;
    QStringView with;
    // Letters of find match in either case; the bounds keep a word's end from matching inside a
    // longer word (a column "Tempsum" before a bracket, "=NULLIF(").
    bool anyCase = false;
    bool wordStart = false;
    bool wordEnd = false;
    // Not in the assignments of an UPDATE: SET x=NULL empties x and is no comparison.
    bool notAssignment = false;
};

// Spacing before the token rebuild. Blanks around every comparison are taken away as around "=",
// so that a value after "<" stands right behind it like one after "=". Aggregates are closed up
// here in any case, so that no empty word is left between the name and its bracket, and the
// translation finds the call whole. A comparison with NULL is written one way.
constexpr std::array<Replacement, 21> kBeforeRebuild{{
    {u"(", u" ("},
    {u"  ", u" "},
    {u", ", u","},
    {u" ,", u","},
    {u"( ", u"("},
    {u" )", u")"},
    {u"= ", u"="},
    {u" =", u"="},
    {u"< ", u"<"},
    {u" <", u"<"},
    {u"> ", u">"},
    {u" >", u">"},
    {u")FROM", u") FROM"},
    {.find = u"AVG (", .with = u"AVG(", .anyCase = true, .wordStart = true},
    {.find = u"MAX (", .with = u"MAX(", .anyCase = true, .wordStart = true},
    {.find = u"MIN (", .with = u"MIN(", .anyCase = true, .wordStart = true},
    {.find = u"SUM (", .with = u"SUM(", .anyCase = true, .wordStart = true},
    {.find = u"COUNT (", .with = u"COUNT(", .anyCase = true, .wordStart = true},
    {.find = u"<>NULL",
     .with = u" IS NOT NULL",
     .anyCase = true,
     .wordEnd = true,
     .notAssignment = true},
    {.find = u"= NULL",
     .with = u" IS NULL",
     .anyCase = true,
     .wordEnd = true,
     .notAssignment = true},
    {.find = u"=NULL",
     .with = u" IS NULL",
     .anyCase = true,
     .wordEnd = true,
     .notAssignment = true},
}};

// A run of blanks typed before an aggregate's bracket is only halved before the rebuild; the
// rebuild has set the name in capitals by now.
constexpr std::array<Replacement, 15> kAfterRebuild{{
    {u"  ", u" "},
    {u", ", u","},
    {u"( ", u"("},
    {u" )", u")"},
    {u"= ", u"="},
    {u" =", u"="},
    {u" <", u"<"},
    {u" >", u">"},
    {u"< ", u"<"},
    {u"> ", u">"},
    {.find = u"AVG (", .with = u"AVG(", .wordStart = true},
    {.find = u"MAX (", .with = u"MAX(", .wordStart = true},
    {.find = u"MIN (", .with = u"MIN(", .wordStart = true},
    {.find = u"SUM (", .with = u"SUM(", .wordStart = true},
    {.find = u"COUNT (", .with = u"COUNT(", .wordStart = true},
}};

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where word last stands before end as a whole word, in any case; -1 when it does not.
qsizetype lastWordBefore(QStringView text, QStringView word, qsizetype end) {
    for (qsizetype at = text.left(end).lastIndexOf(word, -1, Qt::CaseInsensitive); at >= 0;
         at = at > 0 ? text.left(at).lastIndexOf(word, -1, Qt::CaseInsensitive) : -1) {
        const qsizetype after = at + word.size();
        if ((at == 0 || !isWordCharacter(text[at - 1])) &&
            (after >= text.size() || !isWordCharacter(text[after])))
            return at;
    }
    return -1;
}

// Between SET and the WHERE that ends the assignments.
bool inAssignments(QStringView text, qsizetype at) {
    const qsizetype set = lastWordBefore(text, u"SET", at);
    return set >= 0 && set > lastWordBefore(text, u"WHERE", at);
}

QChar foldedCase(QChar c, bool anyCase) {
    return anyCase ? c.toUpper() : c;
}

// Leftmost occurrence of find at or after from. Blanks are common in a statement, so the scan
// looks for the first character of find that is not a blank (a fast single-character search)
// and then checks the rest around it.
qsizetype findFrom(QStringView text, const Replacement& r, qsizetype from) {
    const QStringView find = r.find;
    const qsizetype n = find.size();
    qsizetype anchor = 0;
    while (anchor < n - 1 && find[anchor] == QLatin1Char(' ')) ++anchor;
    const QChar key = find[anchor];
    const Qt::CaseSensitivity sensitivity = r.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype last = text.size() - n;
    for (qsizetype at = text.indexOf(key, from + anchor, sensitivity); at >= 0;
         at = text.indexOf(key, at + 1, sensitivity)) {
        const qsizetype start = at - anchor;
        if (start > last) return -1;
        qsizetype k = 0;
        while (k < n && foldedCase(text[start + k], r.anyCase) == foldedCase(find[k], r.anyCase))
            ++k;
        if (k < n) continue;
        if (r.wordStart && start > 0 && isWordCharacter(text[start - 1])) continue;
        if (r.wordEnd && start + n < text.size() && isWordCharacter(text[start + n])) continue;
        if (r.notAssignment && inAssignments(text, start)) continue;
        return start;
    }
    return -1;
}

// The caret and the selection's anchor, carried through every rewrite of the text. A position
// stands after the character before it; when a rewrite drops that character, the position moves
// back to after the nearest character that stays.
struct Positions {
    std::array<qsizetype, 2> at{};
};

// Where a position inside a replaced occurrence goes: the characters that find and with share at
// their start and at their end are the same typed characters, the rest of find is dropped and the
// rest of with is new.
qsizetype positionInReplacement(qsizetype offset, QStringView find, QStringView with) {
    const qsizetype shortest = std::min(find.size(), with.size());
    qsizetype prefix = 0;
    while (prefix < shortest && find[prefix] == with[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (prefix + suffix < shortest &&
           find[find.size() - 1 - suffix] == with[with.size() - 1 - suffix])
        ++suffix;
    if (offset > find.size() - suffix) return with.size() - (find.size() - offset);
    return std::min(offset, prefix);
}

// One left-to-right pass that never rescans what it inserted; scratch is reused between passes
// so a run allocates only when a pass actually changes the text.
bool replaceAll(QString& text, const Replacement& r, QString& scratch, Positions& positions) {
    QStringView view(text);
    qsizetype at = findFrom(view, r, 0);
    if (at < 0) return false;
    std::array<qsizetype, 2> moved{-1, -1};
    scratch.resize(0);
    qsizetype from = 0;
    while (at >= 0) {
        for (std::size_t i = 0; i < moved.size(); ++i) {
            const qsizetype p = positions.at[i];
            if (moved[i] < 0 && p >= from && p <= at) moved[i] = scratch.size() + (p - from);
        }
        scratch.append(view.sliced(from, at - from));
        for (std::size_t i = 0; i < moved.size(); ++i) {
            const qsizetype p = positions.at[i];
            if (moved[i] < 0 && p > at && p <= at + r.find.size())
                moved[i] = scratch.size() + positionInReplacement(p - at, r.find, r.with);
        }
        scratch.append(r.with);
        from = at + r.find.size();
        at = findFrom(view, r, from);
    }
    for (std::size_t i = 0; i < moved.size(); ++i)
        if (moved[i] < 0) moved[i] = scratch.size() + (positions.at[i] - from);
    scratch.append(view.sliced(from));
    text.swap(scratch);
    positions.at = moved;
    return true;
}

// The pairs of adjacent ASCII characters of a text. A find text whose first two characters never
// stand side by side cannot occur, so most passes end without scanning the statement.
class PairSet {
public:
    void fill(QStringView text) {
        bits_.fill(0);
        for (qsizetype i = 1; i < text.size(); ++i) add(text[i - 1].unicode(), text[i].unicode());
    }

    bool mayContain(const Replacement& r) const {
        const QStringView find = r.find;
        if (find.size() < 2 || r.anyCase) return true;
        const char16_t a = find[0].unicode(), b = find[1].unicode();
        if ((a | b) >= 0x80) return true;
        const unsigned k = a * 128u + b;
        return (bits_[k / 64] >> (k % 64)) & 1u;
    }

private:
    void add(char16_t a, char16_t b) {
        if ((a | b) >= 0x80) return;
        const unsigned k = a * 128u + b;
        bits_[k / 64] |= std::uint64_t{1} << (k % 64);
    }

    std::array<std::uint64_t, 128 * 128 / 64> bits_{};
};

template <std::size_t N>
void applyAll(QString& text, const std::array<Replacement, N>& table, QString& scratch,
              PairSet& pairs, Positions& positions) {
    pairs.fill(text);
    for (const Replacement& r : table) {
        if (!pairs.mayContain(r)) continue;
        if (replaceAll(text, r, scratch, positions)) pairs.fill(text);
    }
}

bool isSeparator(char16_t c) {
    switch (c) {
        case u' ':
        case u';':
        case u'.':
        case u',':
        case u'(':
        case u')':
        case u'[':
        case u']':
        case u'=':
        case u'>':
        case u'<':
            return true;
        default:
            return false;
    }
}

std::uint32_t hashOf(QStringView s) {
    std::uint32_t h = 2166136261u;
    for (QChar c : s) h = (h ^ c.unicode()) * 16777619u;
    return h;
}

// The known words in capitals, each with what a match appends: the spelling of every slot that
// has that capital form, in slot order (an empty key stands for the empty slots and adds nothing).
class KnownWords {
public:
    bool sameSource(const NameList& names) const {
        if (!built_) return false;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const QString& a = names[i];
            const QString& b = source_[i];
            // Unchanged slots share their data with the copy taken when the table was built.
            if (a.size() != b.size()) return false;
            if (a.constData() != b.constData() && a != b) return false;
        }
        return true;
    }

    void build(const NameList& names) {
        source_ = names;
        built_ = true;
        entries_.clear();
        std::fill(buckets_.begin(), buckets_.end(), -1);
        for (const QString& name : names) {
            QString key = name.toUpper();
            std::int16_t* bucket = findBucket(key);
            if (*bucket < 0) {
                *bucket = static_cast<std::int16_t>(entries_.size());
                entries_.push_back({std::move(key), name});
            } else {
                entries_[*bucket].spelling += name;
            }
        }
    }

    // The spelling to append for a word already in capitals, or nullptr when no slot matches.
    const QString* lookup(QStringView upper) const {
        std::int16_t index = *findBucket(upper);
        return index < 0 ? nullptr : &entries_[index].spelling;
    }

private:
    struct Entry {
        QString key;
        QString spelling;
    };

    // Open addressing; more than twice as many buckets as slots, so probing always ends.
    static constexpr std::size_t kBuckets = 256;

    std::int16_t* findBucket(QStringView key) {
        return const_cast<std::int16_t*>(std::as_const(*this).findBucket(key));
    }
    const std::int16_t* findBucket(QStringView key) const {
        std::size_t i = hashOf(key) & (kBuckets - 1);
        while (buckets_[i] >= 0 && QStringView(entries_[buckets_[i]].key) != key)
            i = (i + 1) & (kBuckets - 1);
        return &buckets_[i];
    }

    NameList source_;
    bool built_ = false;
    std::vector<Entry> entries_;
    std::array<std::int16_t, kBuckets> buckets_{};
};

// Capitals of a word. Plain ASCII is done in a reused buffer; anything else goes through
// QString's full case mapping, the same as the known words had.
QStringView upperOf(QStringView word, QString& buffer) {
    bool ascii = true;
    bool changes = false;
    for (QChar c : word) {
        char16_t u = c.unicode();
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        if (u >= u'a' && u <= u'z') changes = true;
    }
    if (!ascii) {
        buffer = word.toString().toUpper();
        return buffer;
    }
    if (!changes) return word;
    buffer.resize(word.size());
    QChar* out = buffer.data();
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t u = word[i].unicode();
        out[i] = QChar(u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u);
    }
    return buffer;
}

bool isApostropheAt(QStringView token, qsizetype i) {
    return i >= 0 && i < token.size() && token[i] == QLatin1Char('\'');
}

// Words are compared without regard to case: the student may type the keyword in any case, and
// what follows it is excused all the same.
template <std::size_t N>
bool is(QStringView token, const char16_t (&word)[N]) {
    return token.size() == static_cast<qsizetype>(N - 1) &&
           std::equal(word, word + N - 1, token.utf16(), [](char16_t a, char16_t b) {
               return a == (b >= u'a' && b <= u'z' ? char16_t(b - (u'a' - u'A')) : b);
           });
}

bool isNumber(QStringView token) {
    return !token.isEmpty() &&
           std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); });
}

bool isComparison(QChar c) {
    return c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>');
}

// A tab or any other blank character is one blank; line breaks are the session's to keep.
void blanksToSpaces(QString& text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u != u'\r' && u != u'\n' && u != u' ' && c.isSpace()) c = QLatin1Char(' ');
    }
}

// Characters missing from a short token are simply not apostrophes.
bool nextInLiteral(QStringView token, bool inLiteral) {
    if (is(token, u"VALUES") || is(token, u"IN") || is(token, u"BETWEEN") || is(token, u"["))
        return true;
    if (isApostropheAt(token, 0) || isApostropheAt(token, 1)) return true;
    if (isApostropheAt(token, token.size() - 1) || isApostropheAt(token, token.size() - 2))
        return false;
    if (is(token, u")") || is(token, u"]") || is(token, u"ORDER")) return false;
    return inLiteral;
}

// Appends into a text sized ahead, growing it only when spellings overrun the estimate.
class Builder {
public:
    Builder(QString& target, qsizetype estimate) : text_(target) { text_.resize(estimate); }

    void put(QStringView piece) {
        if (length_ + piece.size() > text_.size())
            text_.resize(std::max(2 * text_.size(), length_ + piece.size()));
        std::copy(piece.begin(), piece.end(), text_.data() + length_);
        length_ += piece.size();
    }

    void finish() { text_.resize(length_); }
    qsizetype length() const { return length_; }

private:
    QString& text_;
    qsizetype length_ = 0;
};

struct Workspace {
    KnownWords known;
    QString scratch;
    QString upper;
    PairSet pairs;
};

}  // namespace

NormaliseResult normaliseStatement(const QString& text, int caret, const NameList& displayNames,
                                   bool spelling) {
    return normaliseStatement(text, caret, caret, displayNames, spelling);
}

NormaliseResult normaliseStatement(const QString& text, int caret, int anchor,
                                   const NameList& displayNames, bool spelling) {
    // The known-word table and buffers survive between runs; the list of names changes only
    // when a vocabulary is drawn or a view is registered.
    thread_local Workspace work;
    if (!work.known.sameSource(displayNames)) work.known.build(displayNames);

    Positions positions;
    positions.at = {std::clamp<qsizetype>(caret, 0, text.size()),
                    std::clamp<qsizetype>(anchor, 0, text.size())};

    QString typed = text;
    blanksToSpaces(typed);
    applyAll(typed, kBeforeRebuild, work.scratch, work.pairs, positions);
    // A carriage return is neither a separator nor part of a word.
    if (typed.contains(QLatin1Char('\r'))) {
        for (qsizetype& p : positions.at) p -= QStringView(typed).left(p).count(QLatin1Char('\r'));
        typed.remove(QLatin1Char('\r'));
    }

    NormaliseResult result;
    QString& rebuilt = result.text;
    Builder out(rebuilt, typed.size() + 16);

    QStringView previous;
    QStringView beforePrevious;
    bool inLiteral = false;
    std::array<qsizetype, 2> rebuiltAt{0, 0};  // a position at the very start stays there

    // next is the separator that follows the token, or a null character.
    auto takeToken = [&](qsizetype start, QStringView token, QChar next) {
        const qsizetype outStart = out.length();
        if (const QString* known = work.known.lookup(upperOf(token, work.upper))) {
            out.put(*known);
        } else {
            const bool excused = inLiteral || is(previous, u"=") || is(previous, u"<") ||
                                 is(previous, u">") || is(beforePrevious, u"LIKE") ||
                                 is(beforePrevious, u"VIEW") || is(beforePrevious, u"AS") ||
                                 (isComparison(next) && isNumber(token));
            if (spelling && !excused) {
                result.error += QLatin1Char('"');
                result.error += token;
                result.error += QLatin1String("\" is not correct or not supported!\r\n");
            }
            out.put(token);
        }
        // A known word comes out in its own spelling, normally as long as the word typed; when a
        // case mapping changed the length, a position inside it keeps its offset where it can.
        const qsizetype written = out.length() - outStart;
        for (std::size_t i = 0; i < rebuiltAt.size(); ++i) {
            const qsizetype offset = positions.at[i] - start;
            if (offset <= 0 || offset > token.size()) continue;
            rebuiltAt[i] =
                outStart + (offset == token.size() ? written : std::min(offset, written));
        }
        beforePrevious = previous;
        previous = token;
        inLiteral = nextInLiteral(token, inLiteral);
    };

    const QStringView all(typed);
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!isSeparator(all[i].unicode())) continue;
        takeToken(wordStart, all.sliced(wordStart, i - wordStart), all[i]);
        takeToken(i, all.sliced(i, 1), QChar());
        wordStart = i + 1;
    }
    takeToken(wordStart, all.sliced(wordStart), QChar());
    out.finish();
    positions.at = rebuiltAt;

    applyAll(rebuilt, kAfterRebuild, work.scratch, work.pairs, positions);
    qsizetype lead = 0;
    while (lead < rebuilt.size() && rebuilt[lead] == QLatin1Char(' ')) ++lead;
    if (lead > 0) rebuilt.remove(0, lead);

    auto place = [&](qsizetype p) {
        return static_cast<int>(std::clamp<qsizetype>(p - lead, 0, rebuilt.size()));
    };
    result.caret = place(positions.at[0]);
    result.anchor = place(positions.at[1]);
    return result;
}

}  // namespace bsql
