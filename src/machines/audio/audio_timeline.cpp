#include "machines/audio/audio_timeline.h"

#include <cmath>
#include <numeric>

#include "pc/tone_clock.h"

namespace zarn::machines::audio {

namespace {

// How much of each callback's measured lead goes into the smoothed drift: enough callbacks
// (about a third of a second) to average out the jitter of the callbacks' timing.
constexpr double kDriftSmoothing = 1.0 / 32;
// A lead this many buffers away from the smoothed one is a jump (the stream stalled, or started
// late after its first buffer), not drift: followed at once.
constexpr double kJumpBuffers = 4;

}  // namespace

AudioTimeline::AudioTimeline(SteadyClock::time_point epoch, std::chrono::nanoseconds latency,
                             int sample_rate, int buffer_frames)
    : epoch_(epoch),
      latency_samples_(std::chrono::duration<double>(latency).count() * sample_rate),
      sample_rate_(sample_rate),
      buffer_frames_(buffer_frames) {
  const std::uint64_t numerator =
      static_cast<std::uint64_t>(sample_rate) * std::uint64_t{pc::kToneClockDivisor};
  const std::uint64_t denominator = pc::kTimerInputHz;
  const std::uint64_t divisor = std::gcd(numerator, denominator);
  period_numerator_ = numerator / divisor;
  period_denominator_ = denominator / divisor;
}

void AudioTimeline::at_callback(SteadyClock::time_point now, std::int64_t first_sample,
                                bool sounding) {
  const double wall = samples_since_epoch(now);
  const auto rendered = static_cast<double>(first_sample);
  if (!anchored_) {
    epoch_sample_ = rendered - wall + latency_samples_;
    anchored_ = true;
    return;
  }
  const double lead = rendered - (epoch_sample_ - latency_samples_ + wall);
  if (std::abs(lead - drift_) > kJumpBuffers * buffer_frames_) {
    // Under a tone, a callback held up and the burst that makes up for it look like jumps; and
    // after a true stall the rest of the tone is better late than cut.
    if (sounding) return;
    epoch_sample_ += lead;
    drift_ = 0;
    ++reanchors_;
    return;
  }
  drift_ += (lead - drift_) * kDriftSmoothing;
  if (!sounding && std::abs(drift_) > buffer_frames_) {
    epoch_sample_ += drift_;
    drift_ = 0;
    ++reanchors_;
  }
}

double AudioTimeline::sample_of(std::uint64_t period) const {
  const std::uint64_t groups = period / period_denominator_;
  const std::uint64_t rest = period % period_denominator_;
  return epoch_sample_ + static_cast<double>(groups * period_numerator_) +
         static_cast<double>(rest * period_numerator_) / static_cast<double>(period_denominator_);
}

double AudioTimeline::samples_since_epoch(SteadyClock::time_point time) const {
  return std::chrono::duration<double>(time - epoch_).count() * sample_rate_;
}

}  // namespace zarn::machines::audio
