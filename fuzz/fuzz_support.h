#pragma once

// Shared by the fuzz targets: the layout of an input (a few header bytes, then UTF-8 text) and
// the vocabularies the statements are written in.

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/name_lists.h"
#include "common/random.h"
#include "schema/vocabulary.h"

// An invariant that must hold whatever the input; a break aborts, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace bsql::fuzz {

// Header bytes first; an input shorter than its header reads as zeros there.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }

    // Invalid sequences become U+FFFD; four-byte sequences give surrogate pairs.
    QString restAsText() const {
        if (position_ >= size_) return {};
        return QString::fromUtf8(reinterpret_cast<const char*>(data_ + position_),
                                 static_cast<qsizetype>(size_ - position_));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Which vocabulary an input uses: the low two bits of its flags byte.
enum VocabularyKind : std::uint8_t {
    kDrawn = 0,    // drawVocabulary with a fixed seed (values 0 and 3 both)
    kBlanks = 1,   // plausible names, every one holding a blank
    kHostile = 2,  // names a vocabulary file could hold: overlaps, keywords, markers, non-ASCII
};

struct Vocabulary {
    NameList displayNames;
    NameList schemaNames;
    bool drawn = false;  // only a drawn vocabulary promises that the model answers check correct
};

inline Vocabulary makeVocabulary(std::uint8_t flags, std::uint16_t seed) {
    using namespace Qt::StringLiterals;
    static const std::array<QString, kVocabularySlots> blanks{
        u"tbl Company"_s,        u"Company Id"_s,
        u"Company Name"_s,       u"tbl Annual pay"_s,
        u"Annual payPay"_s,      u"Annual payTaxYear"_s,
        u"tbl Member"_s,         u"Member SocSecNo"_s,
        u"Member GivenName"_s,   u"Member SurName"_s,
        u"Member MarriedTo"_s,   u"Member LastTaxRaid"_s,
        u"tbl Rural district"_s, u"Rural districtTaxDistrictId"_s,
        u"Rural districtName"_s, u"Rural districtPercentage"_s,
    };
    static const std::array<QString, kVocabularySlots> hostile{
        u"Co"_s,         u"CoId"_s, u"Name"_s,   u"tblSalary"_s, u"select"_s, u"Year Year"_s,
        u"[Person]"_s,   u"$1"_s,   u"Straße"_s, u"ÿ"_s,         QString(),   u"A B  C"_s,
        u"tblTaxArea"_s, u" Id"_s,  u"Name"_s,   u"*"_s,
    };

    Vocabulary v;
    switch (flags & 3) {
        case kBlanks:
        case kHostile: {
            const auto& names = (flags & 3) == kBlanks ? blanks : hostile;
            for (int nameIndex = 0; nameIndex < kVocabularySlots; ++nameIndex)
                v.displayNames[nameIndex] = names[nameIndex];
            applyVocabulary(v.displayNames, v.schemaNames);
            break;
        }
        default: {
            SeededRandom random(seed);
            drawVocabulary(v.displayNames, v.schemaNames, random);
            v.drawn = true;
            break;
        }
    }
    return v;
}

}  // namespace bsql::fuzz
