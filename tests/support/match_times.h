#pragma once

#include <chrono>
#include <optional>

namespace zarn::testing {

// When the match's texts are printed as the game plays on the desktop, from the program run on
// the headless machine with the desktop tone clock's wait lead. The figures the e2e tests hold
// the game's trace to come from here.
struct MatchTimes {
  // From the read of the Return that ends the names to the print of "Partez !", the countdown
  // started at the start of a tone-clock period (a real one starts up to a period into one).
  std::chrono::nanoseconds partez_after_names;
  // In a timed match, from the same read to the print of "Winner" when time is up; a tap is a
  // pass of the same cost as any other, so taps change nothing.
  std::chrono::nanoseconds timed_winner_after_names;
};

// The game played into a match and into a timed match; none when a text never showed.
std::optional<MatchTimes> match_times();

}  // namespace zarn::testing
