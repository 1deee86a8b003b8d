#pragma once

#include <cstdint>

#include "machine/palette.h"

namespace zarn::machine {

// 0xAARRGGBB of a PC colour.
std::uint32_t argb_of(PcColour colour);

}  // namespace zarn::machine
