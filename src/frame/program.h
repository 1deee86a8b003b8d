#pragma once

#include "game/game_state.h"
#include "machine/machine.h"
#include "screen/screen.h"

namespace zarn::frame {

// All state of one run, created by the frame and passed by reference to every area.
struct Program {
  explicit Program(machine::Machine& machine_in)
      : machine(machine_in), screen(machine_in.video(), machine_in.has_colour_display()) {}

  machine::Machine& machine;
  screen::Screen screen;
  game::GameState game;
};

}  // namespace zarn::frame
