#pragma once

// A compiled translation as lrelease writes it, for tests of the check that stands before Qt
// reads one: two messages of bsql::MainWindow ("E&xamine answers" -> "Antworten &prüfen",
// "&Log out" -> "&Abmelden") and one of bsql::Other ("Hello" -> "Hallo"), German.

#include <QByteArray>
#include <cstdint>

namespace bsql::testing {

// Where its parts lie.
inline constexpr int kQmHashesHeader = 26;  // tag 0x42, length 24: three hash/offset pairs
inline constexpr int kQmHashesData = 31;
inline constexpr int kQmMessagesHeader = 55;  // tag 0x69, length 197
inline constexpr int kQmMessagesData = 60;    // the first message: "&Log out"
inline constexpr int kQmNumerusHeader = 257;  // tag 0x88, length 2; the file's end

inline QByteArray compiledTranslation() {
    static const char bytes[] =
        "\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd\xa7\x00\x00\x00\x05\x64"
        "\x65\x5f\x44\x45\x42\x00\x00\x00\x18\x00\x4e\xc3\x2f\x00\x00\x00\x96\x00\x66\xe6\x03\x00"
        "\x00\x00\x3f\x03\x59\x74\x74\x00\x00\x00\x00\x69\x00\x00\x00\xc5\x03\x00\x00\x00\x12\x00"
        "\x26\x00\x41\x00\x62\x00\x6d\x00\x65\x00\x6c\x00\x64\x00\x65\x00\x6e\x08\x00\x00\x00\x00"
        "\x06\x00\x00\x00\x08\x26\x4c\x6f\x67\x20\x6f\x75\x74\x07\x00\x00\x00\x10\x62\x73\x71\x6c"
        "\x3a\x3a\x4d\x61\x69\x6e\x57\x69\x6e\x64\x6f\x77\x01\x03\x00\x00\x00\x22\x00\x41\x00\x6e"
        "\x00\x74\x00\x77\x00\x6f\x00\x72\x00\x74\x00\x65\x00\x6e\x00\x20\x00\x26\x00\x70\x00\x72"
        "\x00\xfc\x00\x66\x00\x65\x00\x6e\x08\x00\x00\x00\x00\x06\x00\x00\x00\x10\x45\x26\x78\x61"
        "\x6d\x69\x6e\x65\x20\x61\x6e\x73\x77\x65\x72\x73\x07\x00\x00\x00\x10\x62\x73\x71\x6c\x3a"
        "\x3a\x4d\x61\x69\x6e\x57\x69\x6e\x64\x6f\x77\x01\x03\x00\x00\x00\x0a\x00\x48\x00\x61\x00"
        "\x6c\x00\x6c\x00\x6f\x08\x00\x00\x00\x00\x06\x00\x00\x00\x05\x48\x65\x6c\x6c\x6f\x07\x00"
        "\x00\x00\x0b\x62\x73\x71\x6c\x3a\x3a\x4f\x74\x68\x65\x72\x01\x88\x00\x00\x00\x02\x01\x01";
    return QByteArray(bytes, sizeof bytes - 1);
}

// data with the 32-bit big-endian value at offset replaced.
inline QByteArray with32(QByteArray data, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<char>((value >> (8 * (3 - i))) & 0xff);
    return data;
}

// A section of tag appended to data.
inline QByteArray withSection(QByteArray data, std::uint8_t tag, const QByteArray& body) {
    data.append(static_cast<char>(tag));
    const int lengthAt = static_cast<int>(data.size());
    data.append(QByteArray(4, '\0'));
    return with32(data, lengthAt, static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace bsql::testing
