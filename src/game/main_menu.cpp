/*
 * Prints the menu and maps one key to the next state.
 */
#include "game/states.h"

namespace zarn::game {

namespace {

constexpr pc::ScreenKeys kMenuKeys{pc::ScreenKeys::Entry::keys, "12"};

}  // namespace

State run_main_menu(ScreenServices& services) {
  services.machine.hint_screen_keys(kMenuKeys);
  screen::Screen& screen = services.screen;
  screen.print_zoned("1");
  screen.print_line("Jeu");
  screen.print_zoned("2");
  screen.print_line("Options");
  const std::string key = services.keys.wait_key();
  if (key == "2") return State::options;
  if (key == "1") return State::player_names;
  // Other keys go back through start, so the screen is cleared and the title printed before the
  // menu shows again.
  return State::start;
}

}  // namespace zarn::game
