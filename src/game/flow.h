#pragma once

#include "frame/program.h"

namespace zarn::game {

// Walks the states from start on; leaves only by a ProgramEnd.
[[noreturn]] void run_game(frame::Program& program);

}  // namespace zarn::game
