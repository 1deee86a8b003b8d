/*
 * Looks up the X11 connection and window under an SDL window.
 */
#include "machines/sdl/x11_window.h"

namespace zarn::machines::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
std::optional<X11Window> x11_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills `info`, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return X11Window{info.info.x11.display, info.info.x11.window};
}
#endif

}  // namespace zarn::machines::sdl
