#include "tools/icon/match_picture.h"

#include <chrono>

#include "game/states.h"
#include "machines/headless/headless_machine.h"
#include "program/program.h"

namespace zarn::icon {

namespace {

constexpr int kPlayer1Taps = 34;
constexpr int kPlayer2Taps = 21;
// Long enough for the countdown and the taps; the untimed match then polls until it is stopped.
constexpr auto kPlayTime = std::chrono::seconds(10);

}  // namespace

pc::Frame match_in_progress() {
  machines::headless::HeadlessMachine machine;
  program::Program program(machine);
  program.screen.set_display_mode();
  program.screen.set_colours(1, 1);
  for (int tap = 0; tap < kPlayer1Taps; ++tap) {
    machine.type_text(" ");
    if (tap < kPlayer2Taps) machine.type_text("0");
  }
  machine.clock().set_time_limit(machine.clock().now() + kPlayTime);
  try {
    game::run_match(program.services);
  } catch (const machines::headless::TimeLimitReached&) {
    // The match is still going on: the picture we want.
  }
  return machine.video().snapshot();
}

}  // namespace zarn::icon
