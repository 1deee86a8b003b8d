#pragma once

#include <cstdint>
#include <vector>

#include "pc/speaker_change.h"
#include "pc/tone_clock.h"

namespace zarn::machines::headless {

// A speaker that keeps the log of its output's changes for tests to read: each switch on, each
// new pitch while on, each switch off, with the tone-clock period it takes effect in. A change
// that leaves the output as it was is not logged; a withdrawn one leaves the log.
class RecordingSpeaker final : public pc::Speaker {
 public:
  explicit RecordingSpeaker(const pc::ToneClock& clock) : clock_(clock) {}

  void schedule(const pc::SpeakerChange& change) override;
  void withdraw_from(std::uint64_t period) override;

  // The changes that have taken effect by the current period.
  std::vector<pc::SpeakerChange> changes() const;
  // Every change still standing, those ahead of the current period included.
  const std::vector<pc::SpeakerChange>& scheduled() const { return scheduled_; }
  // The output as it stands in the current period.
  bool on() const;

 private:
  const pc::ToneClock& clock_;
  std::vector<pc::SpeakerChange> scheduled_;
};

}  // namespace zarn::machines::headless
