#pragma once

#include <functional>

#include "pc/machine.h"

namespace zarn::machines::sdl {

// Runs the program on the real machine (a window, the sound card, the POSIX console) to its end
// and returns its exit status. Throws when SDL cannot start or no display answers. The only
// entry to this machine: nothing outside it sees SDL.
int run_on_sdl(const std::function<int(pc::Machine&)>& program);

}  // namespace zarn::machines::sdl
