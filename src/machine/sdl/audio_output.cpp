/*
 * Plays queued speaker changes through an SDL callback. Opening the device starts the callback,
 * which for each buffer updates the timeline, moves the due changes from the queue to the
 * renderer, renders, and publishes its counters.
 */
#include "machine/sdl/audio_output.h"

#include <array>

namespace zarn::machine::sdl {

AudioOutput::AudioOutput(SpeakerChangeQueue& changes, SteadyClock::time_point epoch)
    : changes_(changes),
      timeline_(epoch, kLatency, kSampleRate, kBufferFrames),
      renderer_(kSampleRate, kAmplitude) {}

void AudioOutput::open() {
  // A failed attempt resets this flag, so open() can be tried again later.
  if (subsystem_started_) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  subsystem_started_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &AudioOutput::callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    close();
    return;
  }
  // SDL opens the device paused, so the queue is already listening when the first callback runs.
  changes_.set_listening(true);
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  close();
}

void AudioOutput::close() {
  if (device_ != 0) {
    // Returns only once no callback is running, so the steps after it cannot race with fill().
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    changes_.set_listening(false);
  }
  if (subsystem_started_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started_ = false;
  }
}

void SDLCALL AudioOutput::callback(void* self, Uint8* stream, int length) {
  // SDL gives the length in bytes: 1024 bytes are 512 samples.
  const auto count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
  static_cast<AudioOutput*>(self)->fill({reinterpret_cast<std::int16_t*>(stream), count});
}

void AudioOutput::fill(std::span<std::int16_t> samples) {
  // Comes before any sample_of() call, since it may move the mapping those calls use.
  timeline_.at_callback(SteadyClock::now(), renderer_.position(), !renderer_.idle());
  // Only the changes that fall in this buffer: later ones may still be withdrawn.
  const double end =
      static_cast<double>(renderer_.position()) + static_cast<double>(samples.size());
  const auto due = [this, end](std::uint64_t period) {
    return timeline_.sample_of(period) <= end + 1;
  };
  std::array<SpeakerChange, 64> taken{};
  for (;;) {
    const std::size_t count = changes_.take_due(taken, due);
    for (std::size_t i = 0; i < count; ++i) {
      const SpeakerChange& change = taken[i];
      renderer_.schedule({timeline_.sample_of(change.period), change.on, change.divisor});
    }
    // A full batch may have left more behind: 130 due changes come out as 64, 64 and 2.
    if (count < taken.size()) break;
  }
  renderer_.render(samples);
  // Copied into atomics because other threads may not touch the renderer or timeline.
  late_changes_.store(renderer_.late_changes());
  reanchors_.store(timeline_.reanchors());
  ++callbacks_;
}

}  // namespace zarn::machine::sdl
