#pragma once

#include "game/screen_services.h"

namespace zarn::game {

// Walks the states from start on; leaves only by a ProgramEnd.
[[noreturn]] void run_game(ScreenServices& services);

}  // namespace zarn::game
