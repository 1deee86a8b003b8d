#pragma once

#include <functional>
#include <optional>

#include "machines/window/window_placement.h"
#include "pc/machine.h"

namespace zarn::machines::sdl {

// Runs the program on the real machine (a window, the sound card, the POSIX console) to its end
// and returns its exit status. The window opens as `wanted` says, where the screens can show
// it, with its icon; where it was at the end goes to `left`. Throws when SDL cannot start or no
// display answers. The only entry to this machine: nothing outside it sees SDL.
int run_on_sdl(const std::function<int(pc::Machine&)>& program, const window::WindowStart& wanted,
               std::optional<window::WindowPlacement>& left);

}  // namespace zarn::machines::sdl
