#include <cstdint>
#include <string_view>

#include "draw/box.h"
#include "game/pause_loop.h"
#include "game/states.h"
#include "screen/cp437_literal.h"

namespace zarn::game {

namespace {

using namespace screen::literals;

constexpr float kBarStep = 3;
constexpr float kWinningHeight = 150;
constexpr float kTimeLimitPasses = 40000;
constexpr float kCountdownPause = 10000;
constexpr float kWinPause = 20000;
constexpr std::int16_t kCountdownColumn = 15;
constexpr std::int16_t kNameRow = 22;
constexpr std::int16_t kWinnerRow = 23;
constexpr float kCountdownToneTicks = 18.2f;

struct Player {
  std::string_view key;
  std::int16_t track_left;
  std::int16_t track_right;
  std::uint8_t colour;
  std::int16_t column;
  std::string_view winner_text;
};

constexpr Player kPlayer1{" ", 50, 70, 1, 5, "Winner "};
constexpr Player kPlayer2{"0", 250, 270, 2, 30, "Winner  "};

constexpr pc::ScreenKeys kPlayerKeys{pc::ScreenKeys::Entry::match, " 0",
                                     pc::ScreenKeys::Turn::both};
static_assert(kPlayerKeys.keys().substr(0, 1) == kPlayer1.key &&
              kPlayerKeys.keys().substr(1) == kPlayer2.key);

void draw_track(screen::Screen& screen, const Player& player) {
  draw::draw_box(screen, player.track_left, 0, player.track_right,
                 static_cast<std::int16_t>(kWinningHeight), player.colour, draw::kSolidStyle,
                 draw::BoxKind::outline);
}

// A tap: the bar grows and is drawn again whole from the top of the track. True on a win.
bool tap(screen::Screen& screen, const Player& player, float& height) {
  height += kBarStep;
  draw::draw_box(screen, player.track_left, 0, static_cast<float>(player.track_right), height,
                 player.colour, draw::kSolidStyle, draw::BoxKind::filled);
  return height == kWinningHeight;
}

void show_winner(screen::Screen& screen, const Player& player) {
  screen.move_cursor(kWinnerRow, player.column);
  screen.print_line(player.winner_text);
}

void count_down(ScreenServices& services) {
  screen::Screen& screen = services.screen;
  const struct {
    std::string_view text;
    std::int16_t frequency;
  } steps[] = {{"Attention", 400}, {"Prêt ?   "_cp437, 500}, {"Partez ! ", 600}};
  bool first = true;
  for (const auto& step : steps) {
    if (!first) pause_loop(services.machine.clock(), kCountdownPause);
    first = false;
    screen.move_cursor(kNameRow, kCountdownColumn);
    screen.print_line(step.text);
    services.tones.play_tone(step.frequency, kCountdownToneTicks);
  }
}

// Polls until a bar reaches the bottom of its track or, in timed play, time runs out.
void play(ScreenServices& services) {
  GameState& game = services.game;
  screen::Screen& screen = services.screen;
  pc::Clock& clock = services.machine.clock();
  game.polling_passes = 0;
  for (;;) {
    const std::string key = services.keys.poll_key();
    if (key == kPlayer1.key) {
      if (tap(screen, kPlayer1, game.bar1_height)) return show_winner(screen, kPlayer1);
    } else if (key == kPlayer2.key) {
      if (tap(screen, kPlayer2, game.bar2_height)) return show_winner(screen, kPlayer2);
    } else if (game.polling_passes > kTimeLimitPasses) {
      if (game.timed_play == 0) {
        game.polling_passes = 0;
        continue;
      }
      // Time is up: the taller bar wins, and equal bars share the win.
      if (game.bar1_height >= game.bar2_height) show_winner(screen, kPlayer1);
      if (game.bar2_height >= game.bar1_height) show_winner(screen, kPlayer2);
      return;
    }
    game.polling_passes += 1;
    clock.spend(pc::Work::poll_pass, 1);
    // The passes that would find no key before the time test is due are spent asleep, ended
    // by a key: the pass that takes it is the one that would have taken it.
    if (game.polling_passes <= kTimeLimitPasses) {
      const auto empty_passes =
          static_cast<std::uint32_t>(kTimeLimitPasses - game.polling_passes) + 1;
      game.polling_passes += static_cast<float>(
          services.keys.spend_until_key(clock, pc::Work::poll_pass, empty_passes));
    }
  }
}

}  // namespace

State run_match(ScreenServices& services) {
  // Keys typed during the countdown already count.
  services.machine.hint_screen_keys(kPlayerKeys);
  screen::Screen& screen = services.screen;
  GameState& game = services.game;
  screen.clear_screen();
  screen.tab_to(15);
  screen.print_line("THE ZARN");
  draw_track(screen, kPlayer1);
  draw_track(screen, kPlayer2);
  screen.move_cursor(kNameRow, kPlayer1.column);
  screen.print_line(game.player1_name);
  screen.move_cursor(kNameRow, kPlayer2.column);
  screen.print_line(game.player2_name);
  count_down(services);
  game.bar1_height = 0;
  game.bar2_height = 0;
  play(services);
  pause_loop(services.machine.clock(), kWinPause);
  return State::game_over;
}

}  // namespace zarn::game
