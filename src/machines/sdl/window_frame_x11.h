#pragma once

#include <SDL.h>

#include <optional>

#include "machines/window/window_frame.h"

namespace zarn::machines::sdl {

// The window manager's frame and the window's place as the X server has them. SDL's own idea of
// the place can miss a window manager's move: it keeps the place it asked for.

// Asks the window manager what frame it will put around the window, before the window shows,
// and waits a little for the answer. Nothing where none answers (no window manager, one that
// does not say, a display server other than X11).
window::FrameExtents ask_frame_extents(SDL_Window* window);

// The frame around the window as its window manager last said.
window::FrameExtents frame_extents(SDL_Window* window);

// The window's top left corner on the screen, its frame's not counted; nothing off X11.
std::optional<window::WindowPosition> window_origin(SDL_Window* window);

}  // namespace zarn::machines::sdl
