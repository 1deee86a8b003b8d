#pragma once

#include <chrono>
#include <cstdint>

#include "machines/threaded/stop_signal.h"
#include "pc/tone_clock.h"

namespace zarn::machines::threaded {

// The tone clock of the real machine: period k begins at epoch + k periods on steady_clock. A
// wait sleeps until that time, so nothing wakes while tones sound.
class RealToneClock final : public pc::ToneClock {
 public:
  using SteadyClock = std::chrono::steady_clock;

  explicit RealToneClock(StopSignal& stop) : stop_(stop) {}

  std::uint64_t current_period() const override;
  // Throws ShutdownRequested on the stop.
  void wait_until_period(std::uint64_t period) override;
  // A busy desktop may wake the program's thread a few milliseconds late: about 7 ms of lead.
  std::uint16_t wait_lead_periods() const override { return 4; }

  // The start of period 0.
  SteadyClock::time_point epoch() const { return epoch_; }

 private:
  StopSignal& stop_;
  const SteadyClock::time_point epoch_ = SteadyClock::now();
};

}  // namespace zarn::machines::threaded
