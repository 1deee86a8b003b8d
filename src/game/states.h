#pragma once

#include "frame/program.h"
#include "game/game_state.h"

namespace zarn::game {

State run_start(frame::Program& program);
State run_title(frame::Program& program);
State run_main_menu(frame::Program& program);
State run_options(frame::Program& program);
State run_display_question(frame::Program& program);
State run_notice(frame::Program& program);
State run_time_question(frame::Program& program);
State run_player_names(frame::Program& program);
State run_match(frame::Program& program);
State run_game_over(frame::Program& program);

}  // namespace zarn::game
