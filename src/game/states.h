/*
 * One function per game state: it works on the shared areas and returns the state to run next, as
 * run_start returns State::title.
 */
#pragma once

#include "game/areas.h"
#include "game/game_state.h"

namespace zarn::game {

State run_start(Areas& areas);
State run_title(Areas& areas);
State run_main_menu(Areas& areas);
State run_options(Areas& areas);
State run_display_question(Areas& areas);
State run_notice(Areas& areas);
State run_time_question(Areas& areas);
State run_player_names(Areas& areas);
State run_match(Areas& areas);
State run_game_over(Areas& areas);

}  // namespace zarn::game
