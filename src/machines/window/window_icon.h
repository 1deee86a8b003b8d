#pragma once

#include <cstdint>
#include <span>

namespace zarn::machines::window {

// The window's icon, for task bars and window switchers: a square of 0xAARRGGBB pixels, row
// after row from the top left. Empty for none.
struct WindowIcon {
  int size = 0;
  std::span<const std::uint32_t> pixels;
};

}  // namespace zarn::machines::window
