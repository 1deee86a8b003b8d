/*
 * Decides from plain values, without calling SDL, whether a display is usable, and words the
 * reason when it is not. An empty optional means no objection. When a display variable is set but
 * SDL still started on a driver that draws nowhere, missing_display takes its message from
 * unanswered_display, which can also be called directly.
 */
#include "machines/window/display_check.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zarn::machines::window {

namespace {

constexpr std::string_view kNoDisplay = "no display to open the window on: ";
// 15-bit and 16-bit screens take the picture converted from 32 bits; fewer bits are a colour map.
constexpr int kLeastBitsPerPixel = 15;
constexpr std::array<std::string_view, 3> kDriversWithoutDisplay = {"offscreen", "dummy", "evdev"};

// A variable set to an empty string counts as not set.
bool is_set(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> missing_display(const DisplayChoice& choice) {
  // A driver the user asked for is accepted even if it draws nowhere. A null started driver has to
  // leave here, before a string_view is made from it.
  if (is_set(choice.requested_driver) || choice.started_driver == nullptr) return std::nullopt;
  if (std::ranges::find(kDriversWithoutDisplay, std::string_view(choice.started_driver)) ==
      kDriversWithoutDisplay.end()) {
    return std::nullopt;
  }

  if (!is_set(choice.x11_display) && !is_set(choice.wayland_display)) {
    return std::string(kNoDisplay) + "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  return unanswered_display(choice.x11_display, choice.wayland_display);
}

std::string unanswered_display(const char* x11_display, const char* wayland_display) {
  std::string cause = std::string(kNoDisplay) + "cannot connect to ";
  if (is_set(x11_display)) cause += std::string("DISPLAY=") + x11_display;
  if (is_set(x11_display) && is_set(wayland_display)) cause += " or ";
  if (is_set(wayland_display)) cause += std::string("WAYLAND_DISPLAY=") + wayland_display;
  // With neither variable set the sentence still needs something to name.
  if (!is_set(x11_display) && !is_set(wayland_display)) cause += "the display";
  return cause;
}

std::optional<std::string> unsupported_depth(int bits_per_pixel, bool indexed) {
  // A colour map is refused at any depth; otherwise 15 bits pass, while 14 or 0 do not.
  if (!indexed && bits_per_pixel >= kLeastBitsPerPixel) return std::nullopt;
  return "the display's depth is not supported: the game needs " +
         std::to_string(kLeastBitsPerPixel) + " bits a pixel or more";
}

}  // namespace zarn::machines::window
