// The check of a compiled translation before Qt reads it: a file lrelease writes passes, and a
// file damaged anywhere Qt would take an offset or a length on trust is refused.
#include "common/translation_file.h"

#include <gtest/gtest.h>

#include "compiled_translation.h"

namespace bsql {
namespace {

using testing::compiledTranslation;
using testing::with32;
using testing::withSection;
using translationfile::whyUnsound;

// A file lrelease writes must pass: whyUnsound gives std::nullopt for data it accepts and a text
// naming the fault for anything else.
TEST(TranslationFile, WhatLreleaseWritesIsSound) {
    EXPECT_EQ(whyUnsound(compiledTranslation()), std::nullopt);
    // A translation with no messages: the language and the plural rules alone.
    const QByteArray empty = compiledTranslation().left(testing::kQmHashesHeader) +
                             compiledTranslation().mid(testing::kQmNumerusHeader);
    // Splicing out the bytes from kQmHashesHeader up to kQmNumerusHeader drops everything between
    // those two offsets, and what remains must still pass.
    EXPECT_EQ(whyUnsound(empty), std::nullopt);
    // A context table that names its contexts within bounds.
    QByteArray contexts("\x00\x01\x00\x01\x00\x00\x03\x61\x62\x63\x00", 11);
    // Sound counterpart of the context-table cases refused below, so the check is shown to accept
    // a well-formed table and not only to refuse.
    EXPECT_EQ(whyUnsound(withSection(compiledTranslation(), 0x2f, contexts)), std::nullopt);
}

// Each case damages one part of the good file and gives a fragment the reason must contain;
// matching on a fragment lets the wording around it change.
TEST(TranslationFile, ADamagedFileIsRefusedWithItsFault) {
    const QByteArray good = compiledTranslation();
    // The two 8-byte entries at kQmHashesData trade places, so only the order of the index is
    // wrong, and the expected reason is the order fault.
    QByteArray swapped = good;  // the first two index entries change places
    swapped.replace(testing::kQmHashesData, 16,
                    good.mid(testing::kQmHashesData + 8, 8) + good.mid(testing::kQmHashesData, 8));
    QByteArray badMagic = good;
    // Changing only the first byte is enough for the file to be taken as another kind, with the
    // same reason as for no data at all.
    badMagic[0] = 'x';
    const struct {
        const char* name;
        QByteArray data;
        const char* fault;
    } cases[] = {
        {"nothing", {}, "not a compiled translation"},
        {"another kind of file", badMagic, "not a compiled translation"},
        {"cut inside the last section", good.left(good.size() - 1), "past the end of the file"},
        {"cut inside a section header", good.left(testing::kQmNumerusHeader + 3),
         "header is cut short"},
        {"a section longer than the file", with32(good, testing::kQmMessagesHeader + 1, 0xffff),
         "past the end of the file"},
        {"a section of no length", with32(good, testing::kQmMessagesHeader + 1, 0), "is empty"},
        {"a translation longer than its message",
         with32(good, testing::kQmMessagesData + 1, 0x7ffffff0), "runs past its section"},
        {"a translation of an odd length", with32(good, testing::kQmMessagesData + 1, 0x13),
         "odd length"},
        {"an unknown field in a message",
         [&] {
             QByteArray d = good;
             // The first byte of the message data is replaced with a value the check does not take
             // as a field, so the reason must be "unknown field".
             d[testing::kQmMessagesData] = '\x2a';
             return d;
         }(),
         "unknown field"},
        {"an index entry beyond the messages", with32(good, testing::kQmHashesData + 4, 0x1000),
         "points outside the messages"},
        {"an index entry inside a message", with32(good, testing::kQmHashesData + 4, 1),
         "points outside the messages"},
        {"an index out of order", swapped, "out of order"},
        {"an index cut short", withSection(good.left(16), 0x42, "abcd"), "cut short"},
        {"a context table of no slots", withSection(good, 0x2f, QByteArray("\x00\x00", 2)),
         "context table is empty"},
        {"a context list beyond its section",
         withSection(good, 0x2f, QByteArray("\x00\x01\x00\x05", 4)), "runs past its section"},
        {"a context name beyond its section",
         withSection(good, 0x2f, QByteArray("\x00\x01\x00\x01\x00\x00\x09\x61", 8)),
         "runs past its section"},
        {"a list of other files to load",
         withSection(good, 0x96, QByteArray("\x00\x00\x00\x04\x00\x78\x00\x78", 8)),
         "names other files"},
        {"an unknown section", withSection(good, 0x11, "x"), "unknown section"},
        {"a section twice", withSection(good, 0xa7, "de"), "comes twice"},
        {"too large", good + QByteArray(translationfile::kMaxBytes, '\0'), "too large"},
    };
    // SCOPED_TRACE names the case in any failure, since every case expects a different fragment.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto why = whyUnsound(c.data);
        // ASSERT_TRUE ends the whole test at the first accepted case, so why is never dereferenced
        // when it is empty.
        ASSERT_TRUE(why.has_value());
        EXPECT_TRUE(why->contains(QLatin1String(c.fault))) << why->toStdString();
    }
}

}  // namespace
}  // namespace bsql
