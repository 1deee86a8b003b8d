// Writes the countdown's tones as the game plays them (countdown_tones.h) for the scripts of the
// tests that hear them, as lines both a shell and Python read:
//   COUNTDOWN_FREQUENCIES_HZ=(F1 F2 F3)   each tone's pitch, in order
//   COUNTDOWN_TONE_S=S                    the length they all have
//   TONE_CLOCK_PERIOD_S=S                 one period of the tone clock
// countdown_figures FILE; exit status 1 when the tones are not all of one length.
#include <cstdio>
#include <vector>

#include "support/countdown_tones.h"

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
  return std::fclose(out) == 0 ? 0 : 1;
}
