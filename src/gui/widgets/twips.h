#pragma once

namespace bsql {

// The windows were designed in twips: 15 twips make a pixel at 96 dpi, and Qt scales for
// screens with more.
constexpr int px(int twips) {
    return (twips + 7) / 15;
}

}  // namespace bsql
