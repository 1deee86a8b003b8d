#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "machine/tone_clock.h"

namespace zarn::machine {

// The tone clock of the real machine: period k begins at epoch + k periods on steady_clock. A
// wait sleeps on a condition variable until that time, so nothing wakes while tones sound.
class RealToneClock final : public ToneClock {
 public:
  using SteadyClock = std::chrono::steady_clock;

  std::uint64_t current_period() const override;
  // Throws ShutdownRequested once the machine shuts down.
  void wait_until_period(std::uint64_t period) override;
  // A busy desktop may wake the program's thread a few milliseconds late: about 7 ms of lead.
  std::uint16_t wait_lead_periods() const override { return 4; }

  // Ends every wait, now and later, with ShutdownRequested.
  void shut_down();

  // The start of period 0.
  SteadyClock::time_point epoch() const { return epoch_; }

 private:
  const SteadyClock::time_point epoch_ = SteadyClock::now();

  std::mutex mutex_;
  std::condition_variable shutting_down_;
  bool shut_down_ = false;
};

}  // namespace zarn::machine
