#pragma once

#include <SDL.h>

#include <cstdint>

namespace zarn::machines::sdl {

// Fills the whole window with one colour (0xAARRGGBB) on the display server's side, and makes
// it the colour the server paints any part of the window that shows before a present does: a
// picture of one colour costs no pixels sent, and the first frame of a new window no touch of
// its surface's memory. False where the display server cannot be asked (not X11): draw it.
bool fill_window(SDL_Window* window, std::uint32_t argb);

}  // namespace zarn::machines::sdl
