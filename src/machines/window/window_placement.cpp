#include "machines/window/window_placement.h"

#include <algorithm>

namespace zarn::machines::window {

namespace {

// The overlap of [a, a + a_size) and [b, b + b_size), in 64 bits so that no sum overflows.
long long overlap(long long a, long long a_size, long long b, long long b_size) {
  return std::max(0LL, std::min(a + a_size, b + b_size) - std::max(a, b));
}

bool size_shows(const WindowPlacement& wanted, std::span<const DesktopRect> screens) {
  if (wanted.width < kSmallestWindowWidth || wanted.height < kSmallestWindowHeight) return false;
  return std::any_of(screens.begin(), screens.end(), [&](const DesktopRect& screen) {
    return wanted.width <= screen.width && wanted.height <= screen.height;
  });
}

bool place_shows(const WindowPlacement& wanted, std::span<const DesktopRect> screens) {
  return std::any_of(screens.begin(), screens.end(), [&](const DesktopRect& screen) {
    return overlap(wanted.position->x, wanted.width, screen.x, screen.width) >= kLeastOnScreen &&
           overlap(wanted.position->y, wanted.height, screen.y, screen.height) >= kLeastOnScreen;
  });
}

}  // namespace

WindowPlacement placement_on(const WindowPlacement& wanted, std::span<const DesktopRect> screens) {
  if (!size_shows(wanted, screens)) return {};
  if (wanted.position && !place_shows(wanted, screens)) return {};
  return wanted;
}

}  // namespace zarn::machines::window
