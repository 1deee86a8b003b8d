#pragma once

#include <cstdint>
#include <vector>

#include "machine/headless/virtual_tone_clock.h"
#include "machine/speaker_change.h"
#include "machine/tone_clock.h"

namespace zarn::machine::headless {

// A speaker that keeps the log of its output's changes for tests to read: each switch on, each
// new pitch while on, each switch off, with the tone-clock period it happened in. A call that
// leaves the output as it was is not logged.
class RecordingSpeaker final : public Speaker {
 public:
  explicit RecordingSpeaker(const VirtualToneClock& clock) : clock_(clock) {}

  void set_output(bool on, std::uint16_t divisor) override;

  const std::vector<SpeakerChange>& changes() const { return changes_; }
  bool on() const { return on_; }
  std::uint16_t divisor() const { return divisor_; }

 private:
  const VirtualToneClock& clock_;
  std::vector<SpeakerChange> changes_;
  bool on_ = false;
  std::uint16_t divisor_ = 0;
};

}  // namespace zarn::machine::headless
