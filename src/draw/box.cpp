/*
 * Draws a rectangle on the canvas, filled row by row or as an outline whose pixels follow a 16-bit
 * mask. Everything is cut to the canvas before a pixel is written, so the corners may lie outside
 * it. One OutlinePen draws all four edges and keeps the turning mask between them, which makes the
 * order and direction of the edges part of the picture.
 */
#include "draw/box.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "errors/real_conversion.h"
#include "errors/run_time_error.h"

namespace zarn::draw {

namespace {

constexpr int kRight = pc::kCanvasWidth - 1;
constexpr int kBottom = pc::kCanvasHeight - 1;

// Draws the edges of an outline, each from its first end to its second, cut to the canvas.
class OutlinePen {
 public:
  OutlinePen(pc::Canvas& canvas, std::uint8_t colour, std::uint16_t style)
      : canvas_(canvas), colour_(colour), mask_(style) {}

  void horizontal(int y, int from_x, int to_x) { edge(Axis::horizontal, y, from_x, to_x); }
  void vertical(int x, int from_y, int to_y) { edge(Axis::vertical, x, from_y, to_y); }

 private:
  enum class Axis { horizontal, vertical };

  void edge(Axis axis, int fixed, int from, int to) {
    const bool across = axis == Axis::horizontal;
    const int last_along = across ? kRight : kBottom;
    const int last_fixed = across ? kBottom : kRight;
    // The mask turns only for pixels left after the cut: an edge from -5 to 3 uses four bits, for
    // 0 to 3, and one wholly outside uses none.
    if (fixed < 0 || fixed > last_fixed) return;
    if (std::max(from, to) < 0 || std::min(from, to) > last_along) return;
    from = std::clamp(from, 0, last_along);
    to = std::clamp(to, 0, last_along);
    if (across && mask_ == 0xFFFF) {  // a solid mask rotates into itself
      std::memset(canvas_.row(fixed) + std::min(from, to), colour_,
                  static_cast<std::size_t>(std::abs(to - from) + 1));
      return;
    }
    // The direction is kept because it decides which pixel gets which bit: from 5 to 2, the first
    // bit goes to pixel 5.
    const int step = to >= from ? 1 : -1;
    // Tested after the pixel, so that both ends are drawn and an edge of one pixel still gets it.
    for (int along = from;; along += step) {
      if (next_bit()) (across ? canvas_.at(along, fixed) : canvas_.at(fixed, along)) = colour_;
      if (along == to) break;
    }
  }

  // Gives the top bit and brings it back in at the bottom: 0x8001 gives true and becomes 0x0003.
  // After 16 calls the mask is as it began.
  bool next_bit() {
    const bool top = (mask_ & 0x8000u) != 0;
    mask_ = static_cast<std::uint16_t>((static_cast<unsigned>(mask_) << 1u) | (top ? 1u : 0u));
    return top;
  }

  pc::Canvas& canvas_;
  std::uint8_t colour_;
  std::uint16_t mask_;
};

void fill(pc::Canvas& canvas, int x1, int y1, int x2, int y2, std::uint8_t colour) {
  int left = std::min(x1, x2);
  int right = std::max(x1, x2);
  int top = std::min(y1, y2);
  int bottom = std::max(y1, y2);
  // Has to come before the cut: a box wholly to the left, with `right` at -3, would get `left` 0
  // and a width of -2, which as a size_t is enormous.
  if (right < 0 || left > kRight || bottom < 0 || top > kBottom) return;
  left = std::max(left, 0);
  right = std::min(right, kRight);
  top = std::max(top, 0);
  bottom = std::min(bottom, kBottom);
  const auto run = static_cast<std::size_t>(right - left + 1);
  for (int y = top; y <= bottom; ++y) std::memset(canvas.row(y) + left, colour, run);
}

}  // namespace

void draw_box(screen::Screen& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2,
              std::int16_t y2, std::uint8_t colour, std::int16_t style, BoxKind kind,
              const errors::CallSite& where) {
  if (!screen.in_four_colour_mode()) {
    errors::raise_error(errors::kIllegalFunctionCall, where);
  }
  // Only the two low bits count, so colour 5 draws as 1.
  const auto colour_number = static_cast<std::uint8_t>(colour & 3u);
  screen.video().draw([&](pc::Canvas& canvas) {
    if (kind == BoxKind::filled) {
      fill(canvas, x1, y1, x2, y2, colour_number);
      return;
    }
    // The cast keeps the bits, so kSolidStyle, -1, becomes 0xFFFF.
    OutlinePen pen(canvas, colour_number, static_cast<std::uint16_t>(style));
    // With a broken style another order would move the gaps. Each corner belongs to two edges and
    // is coloured if either one has its bit set there; a clear bit leaves the pixel as it was.
    pen.horizontal(y2, x1, x2);
    pen.horizontal(y1, x1, x2);
    pen.vertical(x2, y1, y2);
    pen.vertical(x1, y1, y2);
  });
}

void draw_box(screen::Screen& screen, std::int16_t x1, std::int16_t y1, float x2, float y2,
              std::uint8_t colour, std::int16_t style, BoxKind kind,
              const errors::CallSite& where) {
  // `where` is handed on so that an overflow is reported at the caller's place, not here. A corner
  // of 32767.5 rounds to 32768 and overflows.
  draw_box(screen, x1, y1, errors::to_int16(x2, where), errors::to_int16(y2, where), colour, style,
           kind, where);
}

}  // namespace zarn::draw
