#pragma once

#include <cstdint>
#include "errors/call_site.h"

#include "screen/screen.h"

namespace zarn::draw {

enum class BoxKind : std::uint8_t { outline = 1, filled = 2 };

// Every bit set: every pixel of an outline is drawn.
inline constexpr std::int16_t kSolidStyle = -1;

// A rectangle between two opposite corners, as an outline one pixel wide or filled, cut to the
// canvas. The outline's pixels follow the style mask, bit 15 first, carried from edge to edge.
void draw_box(screen::Screen& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2, std::uint8_t colour, std::int16_t style, BoxKind kind,
              const errors::CallSite& where = errors::CallSite::current());

// The same with the second corner as reals, rounded half to even.
void draw_box(screen::Screen& screen, std::int16_t x1, std::int16_t y1, float x2, float y2,
              std::uint8_t colour, std::int16_t style, BoxKind kind,
              const errors::CallSite& where = errors::CallSite::current());

}  // namespace zarn::draw
