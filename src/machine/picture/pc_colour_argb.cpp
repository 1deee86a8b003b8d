/*
 * Packs a PC colour's three channels into one opaque ARGB word, blue lowest.
 */
#include "machine/picture/pc_colour_argb.h"

namespace zarn::machine {

std::uint32_t argb_of(PcColour colour) {
  const Rgb rgb = rgb_of(colour);
  return 0xFF000000u | (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) |
         std::uint32_t{rgb.blue};
}

}  // namespace zarn::machine
