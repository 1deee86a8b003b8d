#pragma once

#include <cstdint>
#include <optional>

#include "pc/video_memory.h"

namespace zarn::machines::picture {

// The one colour (0xAARRGGBB) a frame shows everywhere, its border included, as the start-up
// display and a cleared screen do; nothing when it shows two or more. Such a picture needs no
// scaling: any size of it is that colour.
std::optional<std::uint32_t> single_colour(const pc::Frame& frame);

}  // namespace zarn::machines::picture
