/*
 * Appends SDL's latest error text, read at construction, before later SDL calls can replace it.
 */
#include "machines/sdl/sdl_error.h"

#include <SDL.h>

namespace zarn::machines::sdl {

SdlError::SdlError(const std::string& what) : std::runtime_error(what + ": " + SDL_GetError()) {}

}  // namespace zarn::machines::sdl
