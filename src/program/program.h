/*
 * Holds the parts of one run in a single object and wires them to each other. A bell from the line
 * editor goes to the screen as a control code, and from there to the tones.
 */
#pragma once

#include "game/game_state.h"
#include "game/screen_services.h"
#include "keyboard/key_reading.h"
#include "keyboard/line_editor.h"
#include "keyboard/line_entry.h"
#include "pc/control_codes.h"
#include "pc/machine.h"
#include "screen/screen.h"
#include "sound/tones.h"

namespace zarn::program {

// All state of one run, created by the top level; the game sees it through its services.
struct Program {
  // Both bell callbacks capture `this`, so those of a copy would still act on the original.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  explicit Program(pc::Machine& machine_in)
      : machine(machine_in),
        screen(machine_in.video(), machine_in.has_colour_display()),
        keys(machine_in.keyboard(), machine_in.console()),
        line_editor(screen, machine_in.keyboard(), machine_in.console(),
                    [this] { screen.write_character(pc::control::kBell); }),
        line_entry(screen, line_editor),
        tones(machine_in.speaker(), machine_in.tone_clock()) {
    screen.set_bell([this] { tones.ring_bell(); });
  }

  // Members are built in this order, whatever the initialiser list says: line_editor needs screen,
  // and line_entry needs both.
  pc::Machine& machine;
  screen::Screen screen;
  keyboard::KeyReader keys;
  keyboard::LineEditor line_editor;
  keyboard::LineEntry line_entry;
  sound::Tones tones;
  game::GameState game;
  game::ScreenServices services{machine, screen, keys, line_entry, tones, game};
};

}  // namespace zarn::program
