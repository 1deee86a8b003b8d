#pragma once

#include <array>
#include <span>

namespace zarn::machines::audio {

// A change of the wave's pitch within one sample step: `fraction` of the way from this sample
// to the next (0 to 1), to `cycles_per_sample`, or to silence at 0.
struct PitchChange {
  double fraction = 0;
  double cycles_per_sample = 0;
};

// A band-limited square wave. Every jump of the output, the wave's own edges as well as the
// switching on and off, lands at its exact time between samples and is smoothed with a
// two-sample polynomial step (PolyBLEP), so the wave neither aliases nor clicks. The phase runs
// on across changes of pitch; a wave switched on starts at the top of a cycle.
class SquareWave {
 public:
  explicit SquareWave(double amplitude) : amplitude_(amplitude) {}

  // Runs the step from this sample to the next with its changes, in order of their fractions,
  // and returns this sample (which the smoothing of jumps early in the step reaches into).
  double next(std::span<const PitchChange> changes);
  // Off, with no smoothing left to add: every sample is 0 until the next change.
  bool quiet() const { return !sounding_ && correction_[0] == 0.0 && correction_[1] == 0.0; }

 private:
  double level() const;
  void run(double from, double to);
  void apply(const PitchChange& change);
  void jump(double at, double height);

  double amplitude_;
  bool sounding_ = false;
  bool high_ = true;
  double half_done_ = 0;  // cycles into the current half cycle, 0 to 0.5
  double cycles_per_sample_ = 0;
  // Smoothing still to add to this sample and to the next.
  std::array<double, 2> correction_{};
};

}  // namespace zarn::machines::audio
