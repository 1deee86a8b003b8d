/*
 * Turns time since the epoch into a period number and back on steady_clock, so wall-clock
 * adjustments never shift a period.
 */
#include "machine/real_tone_clock.h"

#include "machine/machine.h"
#include "machine/tone_periods.h"

namespace zarn::machine {

std::uint64_t RealToneClock::current_period() const {
  return period_at(SteadyClock::now() - epoch_);
}

void RealToneClock::wait_until_period(std::uint64_t period) {
  if (stop_.sleep_until(epoch_ + start_of_period(period))) throw ShutdownRequested{};
}

}  // namespace zarn::machine
