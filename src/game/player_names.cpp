#include "errors/real_conversion.h"
#include "game/states.h"

namespace zarn::game {

namespace {

constexpr std::size_t kNameLength = 8;
using Turn = pc::ScreenKeys::Turn;
// Each player types their own name: where each has keys of their own, the hint says whose.
constexpr pc::ScreenKeys kPlayer1Name{pc::ScreenKeys::Entry::line, "", Turn::player1};
constexpr pc::ScreenKeys kPlayer2Name{pc::ScreenKeys::Entry::line, "", Turn::player2};

}  // namespace

State run_player_names(ScreenServices& services) {
  services.machine.hint_screen_keys(kPlayer1Name);
  GameState& game = services.game;
  screen::Screen& screen = services.screen;

  screen.print_line("joueur 1 entre ton nom (joueur 1 si return)");
  game.player1_name = "joueur 1";
  game.name_entry = services.line_entry.read_line("");
  if (!game.name_entry.empty()) game.player1_name = game.name_entry.substr(0, kNameLength);
  screen.print_line("");

  services.machine.hint_screen_keys(kPlayer2Name);
  screen.print_line("joueur 2 entre ton nom (joueur 2 si return)");
  game.player2_name = "joueur 2";
  game.name_entry = services.line_entry.read_line("");
  if (!game.name_entry.empty()) game.player2_name = game.name_entry.substr(0, kNameLength);

  // A display choice made during the run holds for every match, even though the time question
  // went back through the start colours since.
  if (game.display_choice_made) {
    screen.set_colours(errors::to_int16(game.display_background),
                       errors::to_int16(game.display_palette));
  }
  return State::match;
}

}  // namespace zarn::game
