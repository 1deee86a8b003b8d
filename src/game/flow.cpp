/*
 * Drives the game as a state machine: each state's function runs to its end and returns the state
 * to run next. Looping here, instead of calling from state to state, keeps the stack flat however
 * long play lasts.
 */
#include "game/flow.h"

#include "game/states.h"

namespace zarn::game {

namespace {

State run_state(Areas& areas, State state) {
  switch (state) {
    case State::start:
      return run_start(areas);
    case State::title:
      return run_title(areas);
    case State::main_menu:
      return run_main_menu(areas);
    case State::player_names:
      return run_player_names(areas);
    case State::match:
      return run_match(areas);
    case State::game_over:
      return run_game_over(areas);
    case State::options:
      return run_options(areas);
    case State::display_question:
      return run_display_question(areas);
    case State::notice:
      return run_notice(areas);
    case State::time_question:
      return run_time_question(areas);
  }
  // Reached only by a value that matches no enumerator.
  return State::start;
}

}  // namespace

void run_game(Areas& areas) {
  State state = State::start;
  for (;;) state = run_state(areas, state);
}

}  // namespace zarn::game
