#pragma once

#include <array>
#include <cstdint>

namespace zarn::pc {

inline constexpr int kCanvasWidth = 320;
inline constexpr int kCanvasHeight = 200;
// The text modes lay a grid of 8 x 8 cells over the canvas: 40 columns, 25 rows.
inline constexpr int kTextCellSize = 8;
inline constexpr int kTextColumns = kCanvasWidth / kTextCellSize;
inline constexpr int kTextRows = kCanvasHeight / kTextCellSize;

// One colour number (0 to 3) per pixel, row after row from the top left.
struct Canvas {
  std::array<std::uint8_t, kCanvasWidth * kCanvasHeight> pixels{};

  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * kCanvasWidth + x)]; }
  std::uint8_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * kCanvasWidth + x)];
  }
  std::uint8_t* row(int y) { return pixels.data() + static_cast<std::ptrdiff_t>(y) * kCanvasWidth; }
  const std::uint8_t* row(int y) const {
    return pixels.data() + static_cast<std::ptrdiff_t>(y) * kCanvasWidth;
  }
};

}  // namespace zarn::pc
