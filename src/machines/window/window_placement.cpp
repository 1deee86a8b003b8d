#include "machines/window/window_placement.h"

#include <algorithm>

namespace zarn::machines::window {

namespace {

// The overlap of [a, a + a_size) and [b, b + b_size), in 64 bits so that no sum overflows.
long long overlap(long long a, long long a_size, long long b, long long b_size) {
  return std::max(0LL, std::min(a + a_size, b + b_size) - std::max(a, b));
}

bool size_shows(const WindowPlacement& wanted, std::span<const Screen> screens) {
  if (wanted.width < kSmallestWindowWidth || wanted.height < kSmallestWindowHeight) return false;
  return std::any_of(screens.begin(), screens.end(), [&](const Screen& screen) {
    return wanted.width <= screen.bounds.width && wanted.height <= screen.bounds.height;
  });
}

long long horizontal_overlap(const WindowPlacement& wanted, const DesktopRect& rect) {
  return overlap(wanted.position->x, wanted.width, rect.x, rect.width);
}

long long vertical_overlap(const WindowPlacement& wanted, const DesktopRect& rect) {
  return overlap(wanted.position->y, wanted.height, rect.y, rect.height);
}

bool place_shows(const WindowPlacement& wanted, std::span<const Screen> screens) {
  return std::any_of(screens.begin(), screens.end(), [&](const Screen& screen) {
    return horizontal_overlap(wanted, screen.bounds) >= kLeastOnScreen &&
           vertical_overlap(wanted, screen.bounds) >= kLeastOnScreen;
  });
}

// The screen that shows most of a placed window.
const Screen& screen_showing_most(const WindowPlacement& wanted, std::span<const Screen> screens) {
  return *std::max_element(screens.begin(), screens.end(), [&](const Screen& a, const Screen& b) {
    return horizontal_overlap(wanted, a.bounds) * vertical_overlap(wanted, a.bounds) <
           horizontal_overlap(wanted, b.bounds) * vertical_overlap(wanted, b.bounds);
  });
}

// The rows where the window's top edge, its title bar's, can lie in a work area: no higher than
// its top, no lower than leaves the least of the window in it.
int lowest_title_bar_row(const DesktopRect& area) {
  return area.y + std::max(0, area.height - kLeastOnScreen);
}

bool title_bar_shows(const WindowPlacement& wanted, std::span<const Screen> screens) {
  return std::any_of(screens.begin(), screens.end(), [&](const Screen& screen) {
    const DesktopRect& area = screen.work_area;
    return horizontal_overlap(wanted, area) >= kLeastOnScreen && wanted.position->y >= area.y &&
           wanted.position->y <= lowest_title_bar_row(area);
  });
}

WindowPlacement fitted_default(std::span<const Screen> screens) {
  if (screens.empty()) return {};
  return fitted_window(screens.front().work_area);
}

bool fits_in(const WindowPlacement& wanted, const DesktopRect& area) {
  return wanted.width <= area.width && wanted.height <= area.height;
}

}  // namespace

WindowPlacement fitted_window(const DesktopRect& area, int frame_width, int frame_height) {
  // A whole number of 4x3 blocks, so that the picture fills the window without a border.
  constexpr int kMostBlocks = kDefaultWindowWidth / 4;
  const int blocks = std::clamp(
      std::min((area.width - frame_width) / 4, (area.height - frame_height) / 3), 0, kMostBlocks);
  WindowPlacement fitted;
  fitted.width = std::max(4 * blocks, kSmallestWindowWidth);
  fitted.height = std::max(3 * blocks, kSmallestWindowHeight);
  return fitted;
}

WindowPlacement placement_on(const WindowPlacement& wanted, std::span<const Screen> screens) {
  if (!size_shows(wanted, screens)) return fitted_default(screens);
  if (!wanted.position) {
    if (fits_in(wanted, screens.front().work_area)) return wanted;
    WindowPlacement fitted = fitted_default(screens);
    fitted.fullscreen = wanted.fullscreen;
    fitted.maximized = wanted.maximized;
    return fitted;
  }
  if (!place_shows(wanted, screens)) return fitted_default(screens);
  if (title_bar_shows(wanted, screens)) return wanted;
  WindowPlacement placed = wanted;
  const DesktopRect& area = screen_showing_most(wanted, screens).work_area;
  placed.position->y = std::clamp(wanted.position->y, area.y, lowest_title_bar_row(area));
  return placed;
}

}  // namespace zarn::machines::window
