#include "machines/audio/square_wave.h"

#include <algorithm>

namespace zarn::machines::audio {

namespace {

constexpr double kHalfCycle = 0.5;

}  // namespace

double SquareWave::next(std::span<const PitchChange> changes) {
  const double before_changes = level();
  double at = 0;
  for (const PitchChange& change : changes) {
    const double fraction = std::clamp(change.fraction, at, 1.0);
    run(at, fraction);
    at = fraction;
    apply({fraction, change.cycles_per_sample});
  }
  run(at, 1.0);
  const double sample = before_changes + correction_[0];
  correction_[0] = correction_[1];
  correction_[1] = 0;
  return sample;
}

double SquareWave::level() const {
  if (!sounding_) return 0;
  return high_ ? amplitude_ : -amplitude_;
}

void SquareWave::run(double from, double to) {
  if (!sounding_) return;
  double at = from;
  for (;;) {
    const double edge = at + (kHalfCycle - half_done_) / cycles_per_sample_;
    if (edge > to) {
      // Never past the edge, even by rounding: the edge then falls at the next step's start.
      half_done_ = std::min(half_done_ + (to - at) * cycles_per_sample_, kHalfCycle);
      return;
    }
    high_ = !high_;
    half_done_ = 0;
    jump(edge, high_ ? 2 * amplitude_ : -2 * amplitude_);
    at = edge;
  }
}

void SquareWave::apply(const PitchChange& change) {
  const bool sounding = change.cycles_per_sample > 0;
  if (sounding && !sounding_) {
    high_ = true;
    half_done_ = 0;
    jump(change.fraction, amplitude_);
  } else if (!sounding && sounding_) {
    jump(change.fraction, -level());
  }
  sounding_ = sounding;
  cycles_per_sample_ = change.cycles_per_sample;
}

// A jump `at` (0 to 1) of the way to the next sample: the residual of a two-sample PolyBLEP
// spreads it over this sample and the next.
void SquareWave::jump(double at, double height) {
  const double before = 1 - at;
  correction_[0] += height * before * before / 2;
  correction_[1] -= height * at * at / 2;
}

}  // namespace zarn::machines::audio
