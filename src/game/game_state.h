#pragma once

#include <string>

namespace zarn::game {

// The states of the game's flow; each state function returns the next one.
enum class State {
  start,
  title,
  main_menu,
  options,
  display_question,
  notice,
  time_question,
  player_names,
  match,
  game_over,
};

// What the screens share for the whole run; everything starts at zero or empty.
struct GameState {
  std::string player1_name;
  std::string player2_name;
  std::string name_entry;
  float display_background = 0;
  float display_palette = 0;
  float display_choice = 0;
  bool display_choice_made = false;  // whether display 1 or 2 has been chosen during the run
  float timed_play = 0;
  float bar1_height = 0;
  float bar2_height = 0;
  float polling_passes = 0;
};

}  // namespace zarn::game
