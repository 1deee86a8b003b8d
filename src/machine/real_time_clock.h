#pragma once

#include <chrono>

#include "machine/machine.h"
#include "machine/stop_signal.h"

namespace zarn::machine {

// Keeps a running machine time that busy work advances, and sleeps whenever the machine runs
// more than a millisecond ahead of the wall clock: loops keep the old machine's pace and cost
// almost no processor time.
class RealTimeClock final : public Clock {
 public:
  explicit RealTimeClock(StopSignal& stop) : stop_(stop) {}

  void spend(Work work, std::uint32_t count) override;

 private:
  using SteadyClock = std::chrono::steady_clock;

  StopSignal& stop_;
  SteadyClock::time_point machine_time_ = SteadyClock::now();
};

}  // namespace zarn::machine
