// Writes the countdown's tones as the game plays them (countdown_tones.h) for the scripts of the
// tests that hear them, as lines both a shell and Python read:
//   COUNTDOWN_FREQUENCIES_HZ=(F1 F2 F3)   each tone's pitch, in order
//   COUNTDOWN_TONE_S=S                    the length they all have
//   TONE_CLOCK_PERIOD_S=S                 one period of the tone clock
// and the match's pace on the desktop (match_times.h), for the tests that read the game's trace,
// in nanoseconds:
//   MATCH_PARTEZ_NS=N       from the read of the names' last Return to the print of "Partez !"
//   MATCH_TIMED_NS=N        in a timed match, from the same read to the print of "Winner"
//   TONE_CLOCK_PERIOD_NS=N  one period of the tone clock, rounded up
//   SLEEP_SLICE_NS=N        the longest sleep of a wait: a stop in one may live that much again
//   LATE_NS=N               the longest a thread of the desktop machine may be held up and still
//                           be taken for running, not stopped
// countdown_figures FILE; exit status 1 when the tones are not all of one length.
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "machines/threaded/running_time.h"
#include "pc/tone_periods.h"
#include "support/countdown_tones.h"
#include "support/match_times.h"

namespace {

void print_ns(std::FILE* out, const char* name, std::chrono::nanoseconds figure) {
  std::fprintf(out, "%s=%lld\n", name, static_cast<long long>(figure.count()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: countdown_figures FILE\n");
    return 2;
  }
  const std::vector<zarn::testing::CountdownTone> tones = zarn::testing::countdown_tones();
  if (tones.empty()) return 1;
  for (const auto& tone : tones) {
    if (tone.periods != tones.front().periods) {
      std::fprintf(stderr, "countdown_figures: the countdown's tones differ in length\n");
      return 1;
    }
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "# The countdown's tones as the game plays them (countdown_figures).\n");
  std::fprintf(out, "COUNTDOWN_FREQUENCIES_HZ=(");
  for (std::size_t i = 0; i < tones.size(); ++i) {
    std::fprintf(out, "%s%.4f", i == 0 ? "" : " ", tones[i].frequency_hz());
  }
  std::fprintf(out, ")\nCOUNTDOWN_TONE_S=%.6f\n", tones.front().seconds());
  std::fprintf(out, "TONE_CLOCK_PERIOD_S=%.9f\n", zarn::testing::CountdownTone{0, 1}.seconds());
  const std::optional<zarn::testing::MatchTimes> match = zarn::testing::match_times();
  if (!match) {
    std::fprintf(stderr, "countdown_figures: no \"Partez !\" or no winner in the matches played\n");
    std::fclose(out);
    return 1;
  }
  using zarn::machines::threaded::RunningTime;
  print_ns(out, "MATCH_PARTEZ_NS", match->partez_after_names);
  print_ns(out, "MATCH_TIMED_NS", match->timed_winner_after_names);
  print_ns(out, "TONE_CLOCK_PERIOD_NS", zarn::pc::kPeriodCeiling);
  print_ns(out, "SLEEP_SLICE_NS", RunningTime::kLongestSleep);
  print_ns(out, "LATE_NS", RunningTime::kStopThreshold);
  return std::fclose(out) == 0 ? 0 : 1;
}
