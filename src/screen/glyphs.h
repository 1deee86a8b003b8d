#pragma once

#include <array>
#include <cstdint>

namespace zarn::screen {

inline constexpr int kGlyphSize = 8;

// Eight rows of eight pixels, the top row first, the leftmost pixel in the high bit.
using Glyph = std::array<std::uint8_t, kGlyphSize>;
using GlyphTable = std::array<Glyph, 256>;

// The code page 437 character set, generated from the system's console fonts.
extern const GlyphTable kGlyphs;

}  // namespace zarn::screen
