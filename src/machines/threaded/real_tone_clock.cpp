/*
 * Maps tone periods to running time and back, both counted from epoch_.
 */
#include "machines/threaded/real_tone_clock.h"

#include "pc/machine.h"
#include "pc/tone_periods.h"

namespace zarn::machines::threaded {

std::uint64_t RealToneClock::current_period() const {
  return pc::period_at(time_.now() - epoch_);
}

void RealToneClock::wait_until_period(std::uint64_t period) {
  const auto sleep = [this](RunningTime::TimePoint wake) { return stop_.sleep_until(wake); };
  // True means the stop request ended the sleep; a period already begun returns at once.
  if (time_.sleep_until(epoch_ + pc::start_of_period(period), sleep)) {
    throw pc::ShutdownRequested{};
  }
}

}  // namespace zarn::machines::threaded
