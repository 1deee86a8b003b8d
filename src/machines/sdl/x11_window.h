#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

namespace zarn::machines::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
// The X11 connection and window under an SDL window.
struct X11Window {
  Display* display = nullptr;
  ::Window window = 0;
};

// Nothing where SDL shows the window through another display server.
std::optional<X11Window> x11_window(SDL_Window* window);
#endif

}  // namespace zarn::machines::sdl
