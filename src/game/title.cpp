/*
 * Sets up the display and prints the title; neither state waits for a key.
 */
#include "game/states.h"
#include "screen/cp437_literal.h"

namespace zarn::game {

using namespace screen::literals;

State run_start(ScreenServices& services) {
  screen::Screen& screen = services.screen;
  screen.clear_screen();
  screen.set_display_mode();
  screen.set_colours(1, 1);
  return State::title;
}

// Prints without clearing: start, the display question and the notice each clear the screen before
// they return title.
State run_title(ScreenServices& services) {
  screen::Screen& screen = services.screen;
  screen.tab_to(15);
  screen.print_line("THE ZARN"_cp437);
  screen.tab_to(10);
  screen.print_line("Jeu de rapidité pour deux"_cp437);
  screen.print_line("Béta version 2.0"_cp437);
  for (int i = 0; i < 3; ++i) screen.print_line("");
  return State::main_menu;
}

}  // namespace zarn::game
