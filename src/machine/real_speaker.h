#pragma once

#include <cstdint>

#include "machine/speaker_change_queue.h"
#include "machine/tone_clock.h"

namespace zarn::machine {

// The real machine's speaker: every change goes, with its period, to the audio output through
// the change queue. The tones never depend on the audio.
class RealSpeaker final : public Speaker {
 public:
  explicit RealSpeaker(SpeakerChangeQueue& changes) : changes_(changes) {}

  void schedule(const SpeakerChange& change) override { changes_.push(change); }
  void withdraw_from(std::uint64_t period) override { changes_.withdraw_from(period); }

 private:
  SpeakerChangeQueue& changes_;
};

}  // namespace zarn::machine
