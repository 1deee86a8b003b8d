/*
 * Derives tone periods from the virtual clock's time and waits by advancing that clock directly,
 * so a wait does not meet the limit that spend() checks.
 */
#include "machine/headless/virtual_tone_clock.h"

#include "machine/headless/headless_machine.h"
#include "machine/tone_periods.h"

namespace zarn::machine::headless {

std::uint64_t VirtualToneClock::current_period() const {
  return period_at(clock_.now());
}

void VirtualToneClock::wait_until_period(std::uint64_t period) {
  if (period > current_period()) clock_.advance(start_of_period(period) - clock_.now());
}

void VirtualToneClock::advance_periods(std::uint64_t count) {
  clock_.advance(start_of_period(current_period() + count) - clock_.now());
}

}  // namespace zarn::machine::headless
