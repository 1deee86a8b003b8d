#pragma once

#include <cstdint>
#include <vector>

namespace zarn::testing {

// One tone of the countdown: its pitch's divisor of the timer input and its length in periods
// of the tone clock.
struct CountdownTone {
  std::uint16_t divisor = 0;
  std::uint64_t periods = 0;

  double frequency_hz() const;
  double seconds() const;
};

// The countdown's tones as the game plays them: the program run on the headless machine from
// its title into a match, its speaker's changes read back. The figures every test of the tones
// heard holds the game to come from here.
std::vector<CountdownTone> countdown_tones();

}  // namespace zarn::testing
