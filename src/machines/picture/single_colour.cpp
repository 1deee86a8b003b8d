/*
 * Tells whether a frame is one flat colour by comparing the colours its pixels show, not their
 * numbers.
 */
#include "machines/picture/single_colour.h"

#include <algorithm>
#include <array>

#include "machines/picture/pc_colour_argb.h"

namespace zarn::machines::picture {

std::optional<std::uint32_t> single_colour(const pc::Frame& frame) {
  // The border shows colour number 0; every colour number that looks the same may appear.
  const std::uint32_t border = argb_of(pc::shown_colour(frame.colours, 0));
  std::array<bool, 4> same{};
  for (std::size_t number = 0; number < same.size(); ++number) {
    same[number] =
        argb_of(pc::shown_colour(frame.colours, static_cast<std::uint8_t>(number))) == border;
  }
  const auto& pixels = frame.canvas.pixels;
  // Only the low two bits pick the entry: a pixel of 6 is looked up as 2. With no pixels the test
  // holds and the border's colour is returned.
  const bool single = std::all_of(pixels.begin(), pixels.end(),
                                  [&same](std::uint8_t pixel) { return same[pixel & 3u]; });
  if (!single) return std::nullopt;
  return border;
}

}  // namespace zarn::machines::picture
