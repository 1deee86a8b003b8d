#pragma once

#include <memory>
#include <utility>

#include "machines/sdl/audio_output.h"
#include "machines/threaded/real_speaker.h"
#include "machines/threaded/real_tone_clock.h"
#include "machines/threaded/running_time.h"

namespace zarn::machines::sdl {

// The real machine's speaker and tone clock: the program's thread schedules the speaker's
// changes with their periods, and SDL audio renders them. Both keep the machine's running time,
// so that a stop of the process holds the tone clock and the stream's place in it alike.
class AudioPath {
 public:
  // The output closes its device after a silence of `silence_before_close`, and writes each
  // open to `trace`, when given.
  AudioPath(threaded::StopSignal& stop, std::shared_ptr<threaded::RunningTime> time,
            std::chrono::milliseconds silence_before_close = AudioOutput::kSilenceBeforeClose,
            Trace* trace = nullptr)
      : tone_clock_(stop, *time),
        output_(std::move(time), tone_clock_.epoch(), silence_before_close, trace) {}
  AudioPath(const AudioPath&) = delete;
  AudioPath& operator=(const AudioPath&) = delete;

  pc::Speaker& speaker() { return speaker_; }
  threaded::RealToneClock& tone_clock() { return tone_clock_; }
  const AudioOutput& output() const { return output_; }

  // Starts the audio keeper, which tries the device at once: called after every present, so
  // that the first frame is on screen before the device is tried, which would only delay it.
  // Calls after the first do nothing.
  void start_keeper_once() { output_.start(); }
  // Gives the audio device back (before SDL itself goes); false when a sound server held it
  // up and SDL's audio must be left as it is.
  bool close_audio() { return output_.close(); }

 private:
  threaded::RealToneClock tone_clock_;
  AudioOutput output_;
  threaded::RealSpeaker speaker_{output_.changes(), [this] { output_.sound_due(); }};
};

}  // namespace zarn::machines::sdl
