#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/fixed_ring.h"
#include "machines/audio/square_wave.h"

namespace zarn::machines::audio {

// A change of the speaker at a position of the audio stream, in samples from its start.
struct TimedChange {
  double sample = 0;
  bool on = false;
  std::uint16_t divisor = 0;
};

// Turns the speaker's changes into samples: each change takes effect at its own position, to a
// fraction of a sample, so a tone's length in the stream is exact. A change whose position has
// already been rendered takes effect at once.
class ToneRenderer {
 public:
  // Pitches above this are out of hearing and rendered as silence.
  static constexpr double kHighestAudibleHz = 20000;
  static constexpr std::size_t kCapacity = 256;

  ToneRenderer(int sample_rate, double amplitude);

  // Changes must come in order; one placed before the previous is moved up to it. When full,
  // the oldest waiting change is merged into the next.
  void schedule(const TimedChange& change);
  void render(std::span<std::int16_t> out);

  // The stream position of the next sample to be rendered.
  std::int64_t position() const { return position_; }
  // Changes that arrived after their position had been rendered.
  std::uint64_t late_changes() const { return late_changes_; }
  // The speaker is off as far as rendered, and no change waits.
  bool idle() const { return pending_.empty() && !on_; }

  // The wave's pitch for a speaker state: cycles per sample, 0 for silence.
  double cycles_per_sample(bool on, std::uint16_t divisor) const;

 private:
  int sample_rate_;
  SquareWave wave_;
  base::FixedRing<TimedChange, kCapacity> pending_;
  double last_scheduled_ = 0;
  bool on_ = false;  // the speaker's state at the last rendered change
  std::int64_t position_ = 0;
  std::uint64_t late_changes_ = 0;
};

}  // namespace zarn::machines::audio
