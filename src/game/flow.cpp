#include "game/flow.h"

#include "game/states.h"

namespace zarn::game {

namespace {

State run_state(frame::Program& program, State state) {
  switch (state) {
    case State::start:
      return run_start(program);
    case State::title:
      return run_title(program);
    case State::main_menu:
      return run_main_menu(program);
    case State::player_names:
      return run_player_names(program);
    case State::match:
      return run_match(program);
    case State::game_over:
      return run_game_over(program);
    case State::options:
      return run_options(program);
    case State::display_question:
      return run_display_question(program);
    case State::notice:
      return run_notice(program);
    case State::time_question:
      return run_time_question(program);
  }
  return State::start;
}

}  // namespace

void run_game(frame::Program& program) {
  State state = State::start;
  for (;;) state = run_state(program, state);
}

}  // namespace zarn::game
