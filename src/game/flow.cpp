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
    default:
      return run_main_menu(program);
  }
}

}  // namespace

void run_game(frame::Program& program) {
  State state = State::start;
  for (;;) state = run_state(program, state);
}

}  // namespace zarn::game
