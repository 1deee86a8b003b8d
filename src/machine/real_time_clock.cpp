#include "machine/real_time_clock.h"

#include "machine/work_costs.h"

namespace zarn::machine {

namespace {

constexpr std::chrono::milliseconds kSleepThreshold{1};
// Busy work that starts after a wait (for a key, say) starts from now, not from the last work.
constexpr std::chrono::milliseconds kResyncLag{20};

}  // namespace

void RealTimeClock::spend(Work work, std::uint32_t count) {
  const auto now = SteadyClock::now();
  if (machine_time_ < now - kResyncLag) machine_time_ = now;
  machine_time_ += cost_of(work, count);
  if (machine_time_ - now > kSleepThreshold) {
    if (stop_.sleep_until(machine_time_)) throw ShutdownRequested{};
  }
}

}  // namespace zarn::machine
