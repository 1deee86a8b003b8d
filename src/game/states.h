/*
 * Declares one function for each state of the flow. They share data through the services, and none
 * calls another: the returned State tells run_game what to run next.
 */
#pragma once

#include "game/game_state.h"
#include "game/screen_services.h"

namespace zarn::game {

State run_start(ScreenServices& services);
State run_title(ScreenServices& services);
State run_main_menu(ScreenServices& services);
State run_options(ScreenServices& services);
State run_display_question(ScreenServices& services);
State run_notice(ScreenServices& services);
State run_time_question(ScreenServices& services);
State run_player_names(ScreenServices& services);
State run_match(ScreenServices& services);
State run_game_over(ScreenServices& services);

}  // namespace zarn::game
