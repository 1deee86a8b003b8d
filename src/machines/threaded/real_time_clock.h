#pragma once

#include <chrono>
#include <cstdint>

#include "machines/threaded/stop_signal.h"
#include "machines/threaded/type_ahead_buffer.h"
#include "pc/machine.h"
#include "pc/work_costs.h"

namespace zarn::machines::threaded {

// Keeps a running machine time that busy work advances, and sleeps whenever the machine runs
// more than a millisecond ahead of the wall clock: loops keep the old machine's pace and cost
// almost no processor time.
class RealTimeClock final : public pc::Clock {
 public:
  RealTimeClock(StopSignal& stop, TypeAheadBuffer& keys) : stop_(stop), keys_(keys) {}

  void spend(pc::Work work, std::uint32_t count) override;
  // Sleeps on the type-ahead buffer until a key arrives or the work is done.
  std::uint32_t spend_until_key(pc::Work work, std::uint32_t count) override;

 private:
  using SteadyClock = std::chrono::steady_clock;

  // Brings machine time up to the wall clock when a wait left it behind.
  void resync(SteadyClock::time_point now);

  StopSignal& stop_;
  TypeAheadBuffer& keys_;
  SteadyClock::time_point machine_time_ = SteadyClock::now();
};

}  // namespace zarn::machines::threaded
