#pragma once

#include "game/areas.h"

namespace zarn::game {

// Walks the states from start on; leaves only by a ProgramEnd.
[[noreturn]] void run_game(Areas& areas);

}  // namespace zarn::game
