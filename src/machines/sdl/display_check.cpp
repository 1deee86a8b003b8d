/*
 * Words a complaint when the driver that started is one of three listed as having no display,
 * working only from the strings handed in.
 */
#include "machines/sdl/display_check.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zarn::machines::sdl {

namespace {

constexpr std::array<std::string_view, 3> kDriversWithoutDisplay = {"offscreen", "dummy", "evdev"};

bool is_set(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> missing_display(const DisplayChoice& choice) {
  // A driver asked for by name is accepted, even a listed one; a null started driver leaves no
  // name to compare.
  if (is_set(choice.requested_driver) || choice.started_driver == nullptr) return std::nullopt;
  if (std::ranges::find(kDriversWithoutDisplay, std::string_view(choice.started_driver)) ==
      kDriversWithoutDisplay.end()) {
    return std::nullopt;
  }

  std::string cause = "no display to open the window on: ";
  if (!is_set(choice.x11_display) && !is_set(choice.wayland_display)) {
    return cause + "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  cause += "cannot connect to ";
  if (is_set(choice.x11_display)) cause += std::string("DISPLAY=") + choice.x11_display;
  // With ":0" and "wayland-0" the text ends in "DISPLAY=:0 or WAYLAND_DISPLAY=wayland-0"; with one
  // set, the joining word is left out.
  if (is_set(choice.x11_display) && is_set(choice.wayland_display)) cause += " or ";
  if (is_set(choice.wayland_display)) {
    cause += std::string("WAYLAND_DISPLAY=") + choice.wayland_display;
  }
  return cause;
}

}  // namespace zarn::machines::sdl
