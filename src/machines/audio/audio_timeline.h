#pragma once

#include <chrono>
#include <cstdint>

namespace zarn::machines::audio {

// Where in the audio stream each tone-clock period begins: the period's wall-clock time plus a
// fixed latency, mapped onto the stream through the time of the first audio callback. The
// stream's own clock may run a little fast or slow against the wall clock; when the smoothed
// difference exceeds a buffer, the mapping moves by it; a sudden jump of several buffers (a
// stall, or a stream that really starts only well after its first callback) moves it at once.
// Neither happens while the speaker sounds, since a move under a tone would lengthen or shorten
// it by the move: the mapping waits for the silence after it.
class AudioTimeline {
 public:
  using SteadyClock = std::chrono::steady_clock;

  AudioTimeline(SteadyClock::time_point epoch, std::chrono::nanoseconds latency, int sample_rate,
                int buffer_frames);

  // At the start of every callback: the wall-clock time, the stream position of the first
  // sample that the callback renders, and whether a tone is sounding or about to.
  void at_callback(SteadyClock::time_point now, std::int64_t first_sample, bool sounding = false);

  // The stream position, in samples, at which a period begins; meaningful once anchored.
  double sample_of(std::uint64_t period) const;

  bool anchored() const { return anchored_; }
  int reanchors() const { return reanchors_; }

 private:
  double samples_since_epoch(SteadyClock::time_point time) const;

  SteadyClock::time_point epoch_;
  double latency_samples_;
  int sample_rate_;
  double buffer_frames_;
  std::uint64_t period_numerator_;  // samples per period as an exact fraction
  std::uint64_t period_denominator_;
  bool anchored_ = false;
  double epoch_sample_ = 0;  // the stream position of the epoch, latency included
  double drift_ = 0;         // smoothed lead of the stream over the wall clock, in samples
  int reanchors_ = 0;
};

}  // namespace zarn::machines::audio
