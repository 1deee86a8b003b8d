#include "support/countdown_tones.h"

#include <chrono>

#include "machines/headless/headless_machine.h"
#include "pc/tone_clock.h"
#include "support/game_run.h"

namespace zarn::testing {

double CountdownTone::frequency_hz() const {
  return double{pc::kTimerInputHz} / divisor;
}

double CountdownTone::seconds() const {
  return static_cast<double>(periods) * pc::kToneClockDivisor / pc::kTimerInputHz;
}

std::vector<CountdownTone> countdown_tones() {
  machines::headless::HeadlessMachine machine;
  // One player's game from the title with the default names: the countdown, then a match
  // nobody plays, which the time limit ends.
  machine.type_text("1\r\r");
  run_until_waiting(machine, std::chrono::seconds(10));
  std::vector<CountdownTone> tones;
  const std::vector<pc::SpeakerChange> changes = machine.speaker().changes();
  for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
    if (!changes[i].on) continue;
    tones.push_back({changes[i].divisor, changes[i + 1].period - changes[i].period});
  }
  return tones;
}

}  // namespace zarn::testing
