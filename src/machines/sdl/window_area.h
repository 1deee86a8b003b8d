#pragma once

#include <SDL.h>

#include "machines/picture/picture_scaler.h"

namespace zarn::machines::sdl {

// The window as the display server has it. SDL's idea of the size can be wrong: where no window
// manager answers a fullscreen request, SDL takes the window for the screen's size while it keeps
// its old one.
struct WindowArea {
  int width = 0;
  int height = 0;
  // The part of the window that lies on the screen, in the window's coordinates: all that is
  // worth drawing of a window larger than the screen.
  picture::PictureRect on_screen{};
};

// Whether SDL can give a window of this size a surface: it reckons the surface's bytes, rows
// padded to 4, in an int, and a larger one overflows (into a failed allocation, or worse).
bool surface_fits(int width, int height, int bytes_per_pixel);

// Asks the display server where it can (X11); elsewhere the whole window of SDL's size.
WindowArea window_area(SDL_Window* window, int assumed_width, int assumed_height);

}  // namespace zarn::machines::sdl
