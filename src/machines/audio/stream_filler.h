#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "machines/audio/audio_timeline.h"
#include "machines/audio/tone_renderer.h"
#include "machines/threaded/speaker_change_queue.h"

namespace zarn::machines::audio {

// The audio callback's work on each buffer: takes the speaker's changes that fall in it (later
// ones stay in the queue, where they may still be withdrawn), renders them a fixed latency
// behind the tone clock, and tells whether anything sounds or is due.
//
// A stream just opened is first filled as fast as the server takes samples, a buffer's worth
// or more ahead of where it plays; only the callbacks after that burst come at the stream's own
// pace. The stream is mapped to the tone clock at the first of those, so that the first tone
// after a silence lies as far behind the clock as every later one.
class StreamFiller {
 public:
  using SteadyClock = std::chrono::steady_clock;

  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferFrames = 512;
  // A few buffers: a change reaches the callback well before its place in the stream.
  static constexpr std::chrono::milliseconds kLatency{50};
  static constexpr double kAmplitude = 0.25 * 32767;

  // `epoch` is the start of the tone clock's period 0.
  StreamFiller(threaded::SpeakerChangeQueue& changes, SteadyClock::time_point epoch);

  // For a new stream: its positions count from 0 and its first callback anchors it.
  void restart();
  // Fills the buffer that the callback at `now` asked for; true while a tone sounds in it or a
  // change waits in the queue.
  bool fill(SteadyClock::time_point now, std::span<std::int16_t> samples);
  // Whether the burst that starts a stream is over and the stream is mapped to the tone clock.
  bool settled() const { return timeline_.anchored(); }

  // Changes that arrived after their place in the stream had been rendered, and moves of the
  // stream's mapping to the wall clock, since the last restart.
  std::uint64_t late_changes() const { return renderer_.late_changes(); }
  int reanchors() const { return timeline_.reanchors(); }

 private:
  threaded::SpeakerChangeQueue& changes_;
  SteadyClock::time_point epoch_;
  AudioTimeline timeline_;
  ToneRenderer renderer_;
  std::optional<SteadyClock::time_point> previous_callback_;  // while settling
};

}  // namespace zarn::machines::audio
