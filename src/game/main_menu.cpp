#include "game/states.h"

namespace zarn::game {

State run_main_menu(frame::Program& program) {
  // The menu's entries arrive with the match; until then the title stays and keys are ignored.
  program.machine.keyboard().wait();
  return State::main_menu;
}

}  // namespace zarn::game
