#include "machines/audio/stream_filler.h"

#include <array>

namespace zarn::machines::audio {

StreamFiller::StreamFiller(threaded::SpeakerChangeQueue& changes, SteadyClock::time_point epoch)
    : changes_(changes),
      epoch_(epoch),
      timeline_(epoch, kLatency, kSampleRate, kBufferFrames),
      renderer_(kSampleRate, kAmplitude) {}

void StreamFiller::restart() {
  timeline_ = AudioTimeline(epoch_, kLatency, kSampleRate, kBufferFrames);
  renderer_ = ToneRenderer(kSampleRate, kAmplitude);
  previous_callback_.reset();
}

bool StreamFiller::fill(SteadyClock::time_point now, std::span<std::int16_t> samples) {
  if (!timeline_.anchored()) {
    // A callback half a buffer or more after the one before comes at the stream's pace.
    const auto half_buffer = std::chrono::microseconds(500'000 * kBufferFrames / kSampleRate);
    const bool paced = previous_callback_ && now - *previous_callback_ >= half_buffer;
    previous_callback_ = now;
    if (!paced) {
      renderer_.render(samples);  // silence, the changes left waiting
      return !changes_.empty();
    }
  }
  // Until a tone's first change is taken the mapping may still follow the stream: the tone
  // moves as a whole.
  timeline_.at_callback(now, renderer_.position(), !renderer_.idle());
  const double end =
      static_cast<double>(renderer_.position()) + static_cast<double>(samples.size());
  const auto due = [this, end](std::uint64_t period) {
    return timeline_.sample_of(period) <= end + 1;
  };
  std::array<pc::SpeakerChange, 64> taken{};
  for (;;) {
    const std::size_t count = changes_.take_due(taken, due);
    for (std::size_t i = 0; i < count; ++i) {
      const pc::SpeakerChange& change = taken[i];
      renderer_.schedule({timeline_.sample_of(change.period), change.on, change.divisor});
    }
    if (count < taken.size()) break;
  }
  renderer_.render(samples);
  return !renderer_.idle() || !changes_.empty();
}

}  // namespace zarn::machines::audio
