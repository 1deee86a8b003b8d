#pragma once

#include <optional>
#include <string>

namespace zarn::machines::window {

// What decides whether the video driver SDL started on is a display a player can see.
struct DisplayChoice {
  const char* started_driver;    // SDL's current video driver
  const char* requested_driver;  // SDL_VIDEODRIVER as the user set it, or null
  const char* x11_display;       // DISPLAY, or null
  const char* wayland_display;   // WAYLAND_DISPLAY, or null
};

// SDL falls back to drivers that draw nowhere (offscreen, dummy) when no display answers: the
// game would wait for keys nobody can type into a window nobody can see. Returns why there is
// no display when that happened without the user asking for such a driver.
std::optional<std::string> missing_display(const DisplayChoice& choice);

// Why there is no display when the one named accepted the connection but never answered (an X
// server that is stopped, say): the same words as for one that cannot be reached.
std::string unanswered_display(const char* x11_display, const char* wayland_display);

// SDL gives no window surface on a screen whose pixels it does not know (0 bits a pixel), which
// on X11 is any of 8 bits or fewer (a colour map): the window would stay one colour, without a
// word. Returns why such a screen is refused.
std::optional<std::string> unsupported_depth(int bits_per_pixel, bool indexed);

}  // namespace zarn::machines::window
