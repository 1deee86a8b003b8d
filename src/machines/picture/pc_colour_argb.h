#pragma once

#include <cstdint>

#include "pc/palette.h"

namespace zarn::machines::picture {

// 0xAARRGGBB of a PC colour.
std::uint32_t argb_of(pc::PcColour colour);

}  // namespace zarn::machines::picture
