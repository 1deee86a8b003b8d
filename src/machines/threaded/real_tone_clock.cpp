#include "machines/threaded/real_tone_clock.h"

#include "pc/machine.h"
#include "pc/tone_periods.h"

namespace zarn::machines::threaded {

std::uint64_t RealToneClock::current_period() const {
  return pc::period_at(SteadyClock::now() - epoch_);
}

void RealToneClock::wait_until_period(std::uint64_t period) {
  if (stop_.sleep_until(epoch_ + pc::start_of_period(period))) throw pc::ShutdownRequested{};
}

}  // namespace zarn::machines::threaded
