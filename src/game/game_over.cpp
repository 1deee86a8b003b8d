/*
 * Shows the end-of-match screen, zeroes both bar heights and turns one key into a rematch or the
 * end of the program.
 */
#include "errors/end_program.h"
#include "game/states.h"

namespace zarn::game {

namespace {

constexpr pc::ScreenKeys kReplayAnswers{pc::ScreenKeys::Entry::keys, "on"};

}  // namespace

State run_game_over(ScreenServices& services) {
  services.machine.hint_screen_keys(kReplayAnswers);
  screen::Screen& screen = services.screen;
  screen.clear_screen();
  screen.tab_to(10);
  screen.print_line("Game over");
  services.game.bar1_height = 0;
  services.game.bar2_height = 0;
  for (int i = 0; i < 3; ++i) screen.print_line("");
  screen.print_line("continue ? (o,n)");
  const std::string key = services.keys.wait_key();
  if (key == "o" || key == "O") return State::match;
  if (key == "n" || key == "N") errors::end_program();
  // Another key, such as "x", runs this state again, so the screen is cleared and the question is
  // printed anew.
  return State::game_over;
}

}  // namespace zarn::game
