#include "machines/sdl/window_fill.h"

#include <SDL_syswm.h>

namespace zarn::machines::sdl {

bool fill_window(SDL_Window* window, std::uint32_t argb) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  // The window's pixels as SDL found the screen's visual; a colour map (8 bits) is refused
  // before any window opens.
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_GetWindowPixelFormat(window));
  if (format == nullptr || format->BytesPerPixel < 2) {
    SDL_FreeFormat(format);
    return false;
  }
  const Uint32 pixel = SDL_MapRGB(format, static_cast<Uint8>(argb >> 16),
                                  static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb));
  SDL_FreeFormat(format);
  Display* display = info.info.x11.display;
  const ::Window x_window = info.info.x11.window;
  XSetWindowBackground(display, x_window, pixel);
  XClearWindow(display, x_window);
  XFlush(display);
  return true;
#else
  (void)window;
  (void)argb;
  return false;
#endif
}

}  // namespace zarn::machines::sdl
