#include "machines/threaded/real_time_clock.h"

#include "pc/work_costs.h"

namespace zarn::machines::threaded {

namespace {

constexpr std::chrono::milliseconds kSleepThreshold{1};
// Busy work that starts after a wait (for a key, say) starts from now, not from the last work.
constexpr std::chrono::milliseconds kResyncLag{20};

}  // namespace

void RealTimeClock::resync(TimePoint now) {
  if (machine_time_ < now - kResyncLag) machine_time_ = now;
}

void RealTimeClock::spend(pc::Work work, std::uint32_t count) {
  // A loop that never runs ahead of the running time must still end on the stop.
  if (stop_.requested()) throw pc::ShutdownRequested{};
  const auto now = time_.now();
  resync(now);
  machine_time_ += pc::cost_of(work, count);
  if (machine_time_ - now > kSleepThreshold) {
    const auto sleep = [this](RunningTime::TimePoint wake) { return stop_.sleep_until(wake); };
    if (time_.sleep_until(machine_time_, sleep)) throw pc::ShutdownRequested{};
  }
}

std::uint32_t RealTimeClock::spend_until_key(pc::Work work, std::uint32_t count) {
  if (stop_.requested()) throw pc::ShutdownRequested{};
  // A key already there is the next pass's, however far machine time lags the running time.
  if (keys_.has_events()) return 0;
  resync(time_.now());
  const auto start = machine_time_;
  const auto deadline = start + pc::cost_of(work, count);
  const auto wait = [this](RunningTime::TimePoint wake) { return keys_.wait_until(wake); };
  if (!time_.sleep_until(deadline, wait)) {
    machine_time_ = deadline;
    return count;
  }
  const std::uint32_t spent = pc::units_to_reach(time_.now() - start, pc::cost_of(work, 1), count);
  machine_time_ = start + pc::cost_of(work, spent);
  return spent;
}

}  // namespace zarn::machines::threaded
