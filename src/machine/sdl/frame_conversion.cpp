/*
 * Turns a frame of colour numbers into ARGB pixels: the four possible numbers are resolved to
 * colours once, and each pixel is then a table lookup.
 */
#include "machine/sdl/frame_conversion.h"

#include <array>

namespace zarn::machine::sdl {

std::uint32_t argb_of(PcColour colour) {
  const Rgb rgb = rgb_of(colour);
  return 0xFF000000u | (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) |
         std::uint32_t{rgb.blue};
}

void convert_frame(const Frame& frame,
                   std::span<std::uint32_t, kCanvasWidth * kCanvasHeight> out) {
  std::array<std::uint32_t, 4> shown{};
  for (std::size_t number = 0; number < shown.size(); ++number) {
    shown[number] = argb_of(shown_colour(frame.colours, static_cast<std::uint8_t>(number)));
  }
  const auto& pixels = frame.canvas.pixels;
  // The mask keeps the index inside the four entries: 7 would show as 3.
  for (std::size_t i = 0; i < pixels.size(); ++i) out[i] = shown[pixels[i] & 3u];
}

}  // namespace zarn::machine::sdl
