#pragma once

#include "game/game_state.h"
#include "keyboard/key_reading.h"
#include "keyboard/line_entry.h"
#include "pc/machine.h"
#include "screen/screen.h"
#include "sound/tones.h"

namespace zarn::game {

// What the game's states work with: the program's areas, owned by the top level, and the
// state the screens share.
struct Areas {
  pc::Machine& machine;
  screen::Screen& screen;
  keyboard::KeyReader& keys;
  keyboard::LineEntry& line_entry;
  sound::Tones& tones;
  GameState& game;
};

}  // namespace zarn::game
