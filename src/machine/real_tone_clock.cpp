#include "machine/real_tone_clock.h"

#include "machine/machine.h"
#include "machine/tone_periods.h"

namespace zarn::machine {

std::uint64_t RealToneClock::current_period() const {
  return period_at(SteadyClock::now() - epoch_);
}

void RealToneClock::wait_until_period(std::uint64_t period) {
  const auto due = epoch_ + start_of_period(period);
  std::unique_lock lock(mutex_);
  if (shutting_down_.wait_until(lock, due, [this] { return shut_down_; })) {
    throw ShutdownRequested{};
  }
}

void RealToneClock::shut_down() {
  {
    std::scoped_lock lock(mutex_);
    shut_down_ = true;
  }
  shutting_down_.notify_all();
}

}  // namespace zarn::machine
