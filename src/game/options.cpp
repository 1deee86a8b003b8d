/*
 * Shows the options menu and the screens it leads to: the display question, the notice and the
 * time question. Answers stay in the shared game state, where run_player_names and the match read
 * them later.
 */
#include "errors/real_conversion.h"
#include "game/states.h"
#include "screen/cp437_literal.h"

namespace zarn::game {

using namespace screen::literals;

namespace {

using Entry = pc::ScreenKeys::Entry;

constexpr pc::ScreenKeys kOptionKeys{Entry::keys, "AC"};
constexpr pc::ScreenKeys kDisplayChoices{Entry::number, "12"};
constexpr pc::ScreenKeys kNoticeKeys{Entry::any_key, ""};
constexpr pc::ScreenKeys kTimeAnswers{Entry::keys, "on"};

}  // namespace

State run_options(ScreenServices& services) {
  services.machine.hint_screen_keys(kOptionKeys);
  screen::Screen& screen = services.screen;
  screen.print_line("");
  screen.tab_to(10);
  screen.print_line("Options");
  screen.print_zoned("A");
  screen.print_line("Affichage");
  screen.print_zoned("B");
  screen.print_line("Niveau");
  screen.print_zoned("C");
  screen.print_line("Temps");
  const std::string key = services.keys.wait_key();
  if (key == "A" || key == "a") return State::display_question;
  if (key == "C" || key == "c") return State::time_question;
  // "B" has no test of its own: it ends at the notice, as does a key that is not on the menu.
  return State::notice;
}

State run_display_question(ScreenServices& services) {
  services.machine.hint_screen_keys(kDisplayChoices);
  screen::Screen& screen = services.screen;
  GameState& game = services.game;
  screen.print_line("Affichage 1 ou bien 2 ?");
  game.display_choice = services.line_entry.read_number("");
  // Above 2 the question leaves for the menu at once, while 0, a negative number or a fraction
  // such as 1.5 falls through to the notice. Either way display_choice holds the rejected number,
  // but background and palette keep their values.
  if (game.display_choice > 2) {
    screen.clear_screen();
    return State::main_menu;
  }
  if (game.display_choice == 1) {
    game.display_background = 1;
    game.display_palette = 1;
  } else if (game.display_choice == 2) {
    game.display_background = 17;
    game.display_palette = 0;
  } else {
    return State::notice;
  }
  // Only a choice of 1 or 2 gets here; run_player_names tests this flag before it sets the same
  // colours again.
  game.display_choice_made = true;
  screen.set_colours(errors::to_int16(game.display_background),
                     errors::to_int16(game.display_palette));
  screen.clear_screen();
  return State::title;
}

State run_notice(ScreenServices& services) {
  services.machine.hint_screen_keys(kNoticeKeys);
  screen::Screen& screen = services.screen;
  screen.print_line(
      "Désolé mais il s'agit d'une Béta version et ces options ne sont pas actuellement dispo"_cp437);
  screen.print_line("Elles feront partis de la version final");
  // The key itself is dropped: the wait keeps the text on screen until it has been read.
  services.keys.wait_key();
  screen.clear_screen();
  return State::title;
}

State run_time_question(ScreenServices& services) {
  services.machine.hint_screen_keys(kTimeAnswers);
  services.screen.print_line("Jeu avec du temps ? (o,n)");
  const std::string key = services.keys.wait_key();
  if (key == "O" || key == "o") {
    services.game.timed_play = 1;
  } else if (key == "N" || key == "n") {
    services.game.timed_play = 0;
  }
  // An answer other than o or n leaves timed_play as it was. The way through start sets the
  // colours back to 1, 1.
  return State::start;
}

}  // namespace zarn::game
