#pragma once

#include <cstdint>

#include "machines/threaded/running_time.h"
#include "machines/threaded/stop_signal.h"
#include "pc/tone_clock.h"

namespace zarn::machines::threaded {

// The tone clock of the real machine: period k begins at epoch + k periods of the machine's
// running time, so that a stop of the process holds the tones where they were. A wait sleeps
// until that time, so nothing wakes while tones sound.
class RealToneClock final : public pc::ToneClock {
 public:
  RealToneClock(StopSignal& stop, RunningTime& time)
      : stop_(stop), time_(time), epoch_(time.now()) {}

  std::uint64_t current_period() const override;
  // Throws ShutdownRequested on the stop.
  void wait_until_period(std::uint64_t period) override;
  // A busy desktop may wake the program's thread a few milliseconds late: about 7 ms of lead.
  static constexpr std::uint16_t kWaitLeadPeriods = 4;
  std::uint16_t wait_lead_periods() const override { return kWaitLeadPeriods; }

  // The start of period 0, in running time.
  RunningTime::TimePoint epoch() const { return epoch_; }

 private:
  StopSignal& stop_;
  RunningTime& time_;
  const RunningTime::TimePoint epoch_;
};

}  // namespace zarn::machines::threaded
