#pragma once

#include <cstdint>
#include <span>

#include "machine/video_memory.h"

namespace zarn::machine::sdl {

// 0xAARRGGBB of a PC colour.
std::uint32_t argb_of(PcColour colour);

// Maps every colour number of the canvas through the colours in force, into 320x200 ARGB.
void convert_frame(const Frame& frame, std::span<std::uint32_t, kCanvasWidth * kCanvasHeight> out);

}  // namespace zarn::machine::sdl
