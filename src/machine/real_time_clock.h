#pragma once

#include <chrono>
#include <cstdint>

#include "machine/machine.h"
#include "machine/stop_signal.h"
#include "machine/type_ahead_buffer.h"

namespace zarn::machine {

// How many units of work, each costing `cost`, lie between their start and `elapsed` after it:
// the pass that follows that many is the first to see what happened then. At most `count`.
constexpr std::uint32_t units_to_reach(std::chrono::nanoseconds elapsed,
                                       std::chrono::nanoseconds cost, std::uint32_t count) {
  if (elapsed <= std::chrono::nanoseconds::zero()) return 0;
  const auto units = (elapsed + cost - std::chrono::nanoseconds{1}) / cost;
  return units < count ? static_cast<std::uint32_t>(units) : count;
}

// Keeps a running machine time that busy work advances, and sleeps whenever the machine runs
// more than a millisecond ahead of the wall clock: loops keep the old machine's pace and cost
// almost no processor time.
class RealTimeClock final : public Clock {
 public:
  RealTimeClock(StopSignal& stop, TypeAheadBuffer& keys) : stop_(stop), keys_(keys) {}

  void spend(Work work, std::uint32_t count) override;
  // Sleeps on the type-ahead buffer until a key arrives or the work is done.
  std::uint32_t spend_until_key(Work work, std::uint32_t count) override;

 private:
  using SteadyClock = std::chrono::steady_clock;

  // Brings machine time up to the wall clock when a wait left it behind.
  void resync(SteadyClock::time_point now);

  StopSignal& stop_;
  TypeAheadBuffer& keys_;
  SteadyClock::time_point machine_time_ = SteadyClock::now();
};

}  // namespace zarn::machine
