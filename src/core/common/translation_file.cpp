#include "common/translation_file.h"

#include <QSet>
#include <array>
#include <cstdint>

namespace bsql::translationfile {
namespace {

// The file's layout: a magic number, then sections of a tag byte, a 32-bit big-endian length
// and that many bytes.
constexpr std::array<std::uint8_t, 16> kMagic = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                                 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
enum Section : std::uint8_t {
    Contexts = 0x2f,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xa7,
};
// The fields of a message; each but End and Obsolete1 is a 32-bit length and that many bytes.
enum Field : std::uint8_t {
    End = 1,
    Translation = 3,
    Obsolete1 = 5,  // four bytes
    SourceText = 6,
    Context = 7,
    Comment = 8,
};
// A translation of no text at all is written with this length and no bytes.
constexpr std::uint32_t kNullTranslation = 0xffffffffU;

std::uint32_t read32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint16_t read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Walks the messages one after another; each must end with End inside the section. Their
// starts go to starts.
std::optional<QString> checkMessages(Bytes messages, QSet<std::uint32_t>& starts) {
    std::size_t at = 0;
    while (at < messages.size) {
        starts.insert(static_cast<std::uint32_t>(at));
        for (;;) {
            if (at >= messages.size) return QStringLiteral("a message runs past its section");
            const std::uint8_t field = messages.data[at++];
            if (field == End) break;
            const std::size_t left = messages.size - at;
            if (field == Obsolete1) {
                if (left < 4) return QStringLiteral("a message runs past its section");
                at += 4;
                continue;
            }
            if (field != Translation && field != SourceText && field != Context && field != Comment)
                return QStringLiteral("a message holds an unknown field %1").arg(field);
            if (left < 4) return QStringLiteral("a message runs past its section");
            const std::uint32_t length = read32(messages.data + at);
            at += 4;
            if (field == Translation && length == kNullTranslation) continue;
            if (field == Translation && length % 2 != 0)
                return QStringLiteral("a translation has an odd length");
            if (length > left - 4) return QStringLiteral("a message text runs past its section");
            at += length;
        }
    }
    return std::nullopt;
}

// Pairs of a hash and an offset into the messages, sorted by hash for the binary search.
std::optional<QString> checkHashes(Bytes hashes, const QSet<std::uint32_t>& starts) {
    if (hashes.size % 8 != 0) return QStringLiteral("the message index is cut short");
    std::uint32_t previous = 0;
    for (std::size_t at = 0; at < hashes.size; at += 8) {
        const std::uint32_t hash = read32(hashes.data + at);
        if (at > 0 && hash < previous) return QStringLiteral("the message index is out of order");
        previous = hash;
        if (!starts.contains(read32(hashes.data + at + 4)))
            return QStringLiteral("the message index points outside the messages");
    }
    return std::nullopt;
}

// A hash table of 16-bit offsets, then the context names in lists of length-prefixed names,
// each list ending with a zero length.
std::optional<QString> checkContexts(Bytes contexts) {
    if (contexts.size < 2) return QStringLiteral("the context table is cut short");
    const std::size_t tableSize = read16(contexts.data);
    if (tableSize == 0) return QStringLiteral("the context table is empty");
    const std::size_t poolStart = 2 + 2 * tableSize;
    if (poolStart > contexts.size) return QStringLiteral("the context table is cut short");
    for (std::size_t slot = 0; slot < tableSize; ++slot) {
        const std::size_t offset = read16(contexts.data + 2 + 2 * slot);
        if (offset == 0) continue;
        std::size_t at = poolStart + 2 * offset;
        for (;;) {
            if (at >= contexts.size) return QStringLiteral("a context list runs past its section");
            const std::size_t length = contexts.data[at++];
            if (length == 0) break;
            if (length > contexts.size - at)
                return QStringLiteral("a context name runs past its section");
            at += length;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> whyUnsound(QByteArrayView data) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    const std::size_t size = static_cast<std::size_t>(data.size());
    if (data.size() > kMaxBytes) return QStringLiteral("the file is too large");
    if (size < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes))
        return QStringLiteral("the file is not a compiled translation");
    Bytes contexts, hashes, messages;
    QSet<std::uint8_t> seen;
    std::size_t at = kMagic.size();
    while (at < size) {
        if (size - at < 5) return QStringLiteral("a section header is cut short");
        const std::uint8_t tag = bytes[at];
        const std::uint32_t length = read32(bytes + at + 1);
        at += 5;
        if (length == 0) return QStringLiteral("a section is empty");
        if (length > size - at) return QStringLiteral("a section runs past the end of the file");
        if (seen.contains(tag)) return QStringLiteral("a section comes twice");
        seen.insert(tag);
        const Bytes section{bytes + at, length};
        switch (tag) {
            case Contexts:
                contexts = section;
                break;
            case Hashes:
                hashes = section;
                break;
            case Messages:
                messages = section;
                break;
            case NumerusRules:
            case Language:
                break;  // Qt checks the rules itself; the language is only a name
            case Dependencies:
                return QStringLiteral("the translation names other files to load");
            default:
                return QStringLiteral("the file holds an unknown section %1").arg(tag);
        }
        at += length;
    }
    QSet<std::uint32_t> starts;
    if (auto why = checkMessages(messages, starts)) return why;
    if (auto why = checkHashes(hashes, starts)) return why;
    if (contexts.data)
        if (auto why = checkContexts(contexts)) return why;
    return std::nullopt;
}

}  // namespace bsql::translationfile
