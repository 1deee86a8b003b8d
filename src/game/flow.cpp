/*
 * Drives the game as a loop over states: the function for the current state does its work and
 * returns the next state, which goes straight back into the dispatch.
 */
#include "game/flow.h"

#include "game/states.h"

namespace zarn::game {

namespace {

State run_state(ScreenServices& services, State state) {
  switch (state) {
    case State::start:
      return run_start(services);
    case State::title:
      return run_title(services);
    case State::main_menu:
      return run_main_menu(services);
    case State::player_names:
      return run_player_names(services);
    case State::match:
      return run_match(services);
    case State::game_over:
      return run_game_over(services);
    case State::options:
      return run_options(services);
    case State::display_question:
      return run_display_question(services);
    case State::notice:
      return run_notice(services);
    case State::time_question:
      return run_time_question(services);
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above; the flow
  // then begins again at start.
  return State::start;
}

}  // namespace

void run_game(ScreenServices& services) {
  State state = State::start;
  for (;;) state = run_state(services, state);
}

}  // namespace zarn::game
