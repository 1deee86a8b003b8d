#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>

#include "machine/sdl/audio_timeline.h"
#include "machine/sdl/tone_renderer.h"
#include "machine/speaker_change_queue.h"

namespace zarn::machine::sdl {

// The speaker through SDL audio: 48000 Hz, mono, 16-bit. The callback takes the speaker's
// changes from the queue and renders them a fixed latency behind the tone clock. Without an
// audio device the output stays closed and the game plays silently, its timing unchanged.
class AudioOutput {
 public:
  using SteadyClock = std::chrono::steady_clock;

  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferFrames = 512;
  // A few buffers: a change reaches the callback well before its place in the stream.
  static constexpr std::chrono::milliseconds kLatency{50};
  static constexpr double kAmplitude = 0.25 * 32767;

  // `epoch` is the start of the tone clock's period 0.
  AudioOutput(SpeakerChangeQueue& changes, SteadyClock::time_point epoch);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the audio device and starts the callback; without a device the tones go on silently.
  void open();
  bool is_open() const { return device_ != 0; }
  // Stops the callback and gives the device back; the changes are no longer kept.
  void close();

  // For diagnostics: changes that arrived after their place in the stream had been rendered,
  // the moves of the stream's mapping to the wall clock, and the callbacks so far.
  std::uint64_t late_changes() const { return late_changes_.load(); }
  int reanchors() const { return reanchors_.load(); }
  std::uint64_t callbacks() const { return callbacks_.load(); }

 private:
  static void SDLCALL callback(void* self, Uint8* stream, int length);
  void fill(std::span<std::int16_t> samples);

  SpeakerChangeQueue& changes_;
  AudioTimeline timeline_;  // the callback's thread only, from here on
  ToneRenderer renderer_;
  std::atomic<std::uint64_t> late_changes_ = 0;
  std::atomic<int> reanchors_ = 0;
  std::atomic<std::uint64_t> callbacks_ = 0;
  bool subsystem_started_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace zarn::machine::sdl
