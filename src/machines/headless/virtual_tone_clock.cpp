/*
 * Derives periods from the virtual clock's time, so a wait is just a move of that time.
 */
#include "machines/headless/virtual_tone_clock.h"

#include "machines/headless/headless_machine.h"
#include "pc/tone_periods.h"

namespace zarn::machines::headless {

std::uint64_t VirtualToneClock::current_period() const {
  return pc::period_at(clock_.now());
}

void VirtualToneClock::wait_until_period(std::uint64_t period) {
  if (period <= current_period()) return;
  // With a wake delay of 2, waiting for period 10 ends at the start of period 12.
  clock_.advance(pc::start_of_period(period + wake_delay_periods_) - clock_.now());
}

void VirtualToneClock::advance_periods(std::uint64_t count) {
  clock_.advance(pc::start_of_period(current_period() + count) - clock_.now());
}

}  // namespace zarn::machines::headless
