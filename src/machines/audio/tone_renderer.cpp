#include "machines/audio/tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pc/tone_clock.h"

namespace zarn::machines::audio {

namespace {

// The most changes that one sample step keeps; more within a single sample cannot be heard.
constexpr std::size_t kChangesPerSample = 8;
// The old timer's divisor 0 counted 65536.
constexpr double kDivisorZero = 65536;

std::int16_t to_sample(double value) {
  constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
  constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(std::lround(std::clamp(value, kLowest, kHighest)));
}

}  // namespace

ToneRenderer::ToneRenderer(int sample_rate, double amplitude)
    : sample_rate_(sample_rate), wave_(amplitude) {}

void ToneRenderer::schedule(const TimedChange& change) {
  TimedChange placed = change;
  placed.sample = std::max(placed.sample, last_scheduled_);
  last_scheduled_ = placed.sample;
  if (placed.sample < static_cast<double>(position_)) ++late_changes_;
  if (pending_.full()) {
    // No room: the oldest change gives its time to the next one, whose state wins.
    const double oldest = pending_.front().sample;
    pending_.pop_front();
    pending_.front().sample = oldest;
  }
  pending_.push_back(placed);
}

void ToneRenderer::render(std::span<std::int16_t> out) {
  // Silence costs nothing while no change falls in this buffer: the usual case between tones.
  const auto length = static_cast<std::int64_t>(out.size());
  if (wave_.quiet() &&
      (pending_.empty() || pending_.front().sample > static_cast<double>(position_ + length) + 1)) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    position_ += length;
    return;
  }
  std::array<PitchChange, kChangesPerSample> changes{};
  for (std::int16_t& sample : out) {
    const auto here = static_cast<double>(position_);
    std::size_t count = 0;
    while (!pending_.empty() && pending_.front().sample <= here + 1) {
      const TimedChange& next = pending_.front();
      const PitchChange change{std::max(next.sample - here, 0.0),
                               cycles_per_sample(next.on, next.divisor)};
      on_ = next.on;
      if (count == kChangesPerSample) {
        changes[count - 1].cycles_per_sample = change.cycles_per_sample;
      } else {
        changes[count++] = change;
      }
      pending_.pop_front();
    }
    sample = to_sample(wave_.next(std::span(changes.data(), count)));
    ++position_;
  }
}

double ToneRenderer::cycles_per_sample(bool on, std::uint16_t divisor) const {
  if (!on) return 0;
  const double hz = pc::kTimerInputHz / (divisor == 0 ? kDivisorZero : divisor);
  if (hz > kHighestAudibleHz) return 0;
  return hz / sample_rate_;
}

}  // namespace zarn::machines::audio
