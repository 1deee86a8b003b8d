#pragma once

#include <cstdint>

#include "machine/real_tone_clock.h"
#include "machine/speaker_change_queue.h"
#include "machine/tone_clock.h"

namespace zarn::machine {

// The real machine's speaker: every change, stamped with its tone-clock period, goes to the
// audio output through the change queue. The tone clock never depends on the audio.
class RealSpeaker final : public Speaker {
 public:
  RealSpeaker(const RealToneClock& clock, SpeakerChangeQueue& changes)
      : clock_(clock), changes_(changes) {}

  void set_output(bool on, std::uint16_t divisor) override {
    changes_.push({clock_.current_period(), on, on ? divisor : std::uint16_t{0}});
  }

 private:
  const RealToneClock& clock_;
  SpeakerChangeQueue& changes_;
};

}  // namespace zarn::machine
