#pragma once

#include "game/game_state.h"
#include "keyboard/key_reading.h"
#include "keyboard/line_entry.h"
#include "pc/machine.h"
#include "screen/screen.h"
#include "sound/tones.h"

namespace zarn::game {

// The services a screen uses: the machine and the program's parts, owned by the top level, and
// the state the screens share.
struct ScreenServices {
  pc::Machine& machine;
  screen::Screen& screen;
  keyboard::KeyReader& keys;
  keyboard::LineEntry& line_entry;
  sound::Tones& tones;
  GameState& game;
};

}  // namespace zarn::game
