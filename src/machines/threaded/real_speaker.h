#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "machines/threaded/speaker_change_queue.h"
#include "pc/tone_clock.h"

namespace zarn::machines::threaded {

// The real machine's speaker: every change goes, with its period, to the audio output through
// the change queue; a switch-on also tells the output that sound is due, so that it can open
// its device in time. The tones never depend on the audio.
class RealSpeaker final : public pc::Speaker {
 public:
  RealSpeaker(SpeakerChangeQueue& changes, std::function<void()> sound_due)
      : changes_(changes), sound_due_(std::move(sound_due)) {}

  void schedule(const pc::SpeakerChange& change) override {
    changes_.push(change);
    if (change.on && sound_due_) sound_due_();
  }
  void withdraw_from(std::uint64_t period) override { changes_.withdraw_from(period); }

 private:
  SpeakerChangeQueue& changes_;
  std::function<void()> sound_due_;
};

}  // namespace zarn::machines::threaded
