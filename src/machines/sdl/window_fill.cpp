#include "machines/sdl/window_fill.h"

#include "machines/sdl/x11_window.h"

namespace zarn::machines::sdl {

bool fill_window(SDL_Window* window, std::uint32_t argb) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto x = x11_window(window);
  if (!x) return false;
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
  XSetWindowBackground(x->display, x->window, pixel);
  XClearWindow(x->display, x->window);
  XFlush(x->display);
  return true;
#else
  (void)window;
  (void)argb;
  return false;
#endif
}

}  // namespace zarn::machines::sdl
