#pragma once

#include "machine/real_speaker.h"
#include "machine/real_tone_clock.h"
#include "machine/sdl/audio_output.h"
#include "machine/speaker_change_queue.h"

namespace zarn::machine::sdl {

// The real machine's speaker and tone clock: the program's thread schedules the speaker's
// changes with their periods, and SDL audio renders them.
class AudioPath {
 public:
  explicit AudioPath(StopSignal& stop) : tone_clock_(stop) {}
  AudioPath(const AudioPath&) = delete;
  AudioPath& operator=(const AudioPath&) = delete;

  Speaker& speaker() { return speaker_; }
  RealToneClock& tone_clock() { return tone_clock_; }
  const AudioOutput& output() const { return output_; }

  // Opens the audio device: after the first frame is on screen, which it would only delay.
  void open_audio() { output_.open(); }
  // Gives the audio device back (before SDL itself goes); the tones go on silently.
  void close_audio() { output_.close(); }

 private:
  RealToneClock tone_clock_;
  SpeakerChangeQueue changes_;
  RealSpeaker speaker_{changes_};
  AudioOutput output_{changes_, tone_clock_.epoch()};
};

}  // namespace zarn::machine::sdl
