/*
 * Starts from the size the caller assumes, wholly on screen, and replaces it with the X server's
 * answer only once every query has succeeded, so the area is never a mix of the two.
 */
#include "machines/sdl/window_area.h"

#include <limits>

#include "machines/sdl/x11_window.h"

namespace zarn::machines::sdl {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool ask_x_server(SDL_Window* window, WindowArea& area) {
  const auto handles = x11_window(window);
  if (!handles) return false;
  Display* display = handles->display;
  const ::Window x_window = handles->window;
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display, x_window, &root, &x, &y, &width, &height, &border, &depth) == 0) {
    return false;
  }
  ::Window child = 0;
  // XGetGeometry counts x and y from the parent, which may be a window manager's frame; this turns
  // them into root coordinates.
  if (XTranslateCoordinates(display, x_window, root, 0, 0, &x, &y, &child) == 0) return false;
  // The root window's own size, as the screen is now (it can change while the game runs).
  ::Window root_of_root = 0;
  unsigned screen_width = 0;
  unsigned screen_height = 0;
  int ignored = 0;
  if (XGetGeometry(display, root, &root_of_root, &ignored, &ignored, &screen_width, &screen_height,
                   &border, &depth) == 0) {
    return false;
  }
  area.width = static_cast<int>(width);
  area.height = static_cast<int>(height);
  // The screen in the window's coordinates: a 1000 wide window at x = -100 on a 1920 wide screen
  // shows its columns 100 to 999.
  area.on_screen = picture::intersection(
      {0, 0, area.width, area.height},
      {-x, -y, static_cast<int>(screen_width), static_cast<int>(screen_height)});
  return true;
}
#endif

}  // namespace

bool surface_fits(int width, int height, int bytes_per_pixel) {
  // Width 5 at 3 bytes is 15, padded to 16; long long keeps the product from overflowing before it
  // is compared.
  const long long pitch = (static_cast<long long>(width) * bytes_per_pixel + 3) / 4 * 4;
  return pitch * height <= std::numeric_limits<int>::max();
}

WindowArea window_area(SDL_Window* window, int assumed_width, int assumed_height) {
  WindowArea area{assumed_width, assumed_height, {0, 0, assumed_width, assumed_height}};
#if defined(SDL_VIDEO_DRIVER_X11)
  ask_x_server(window, area);
#else
  (void)window;
#endif
  return area;
}

}  // namespace zarn::machines::sdl
