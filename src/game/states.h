#pragma once

#include "frame/program.h"
#include "game/game_state.h"

namespace zarn::game {

State run_start(frame::Program& program);
State run_title(frame::Program& program);
State run_main_menu(frame::Program& program);

}  // namespace zarn::game
