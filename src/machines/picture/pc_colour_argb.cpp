/*
 * Packs a PC colour's red, green and blue into one pixel with full alpha.
 */
#include "machines/picture/pc_colour_argb.h"

namespace zarn::machines::picture {

std::uint32_t argb_of(pc::PcColour colour) {
  const pc::Rgb rgb = pc::rgb_of(colour);
  return 0xFF000000u | (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) |
         std::uint32_t{rgb.blue};
}

}  // namespace zarn::machines::picture
