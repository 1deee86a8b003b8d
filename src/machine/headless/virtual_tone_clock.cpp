#include "machine/headless/virtual_tone_clock.h"

#include "machine/headless/headless_machine.h"
#include "machine/tone_periods.h"

namespace zarn::machine::headless {

VirtualToneClock::VirtualToneClock(VirtualClock& clock) : clock_(clock) {
  period_ = period_at(clock_.now());
  clock_.set_advance_listener([this](std::chrono::nanoseconds now) { catch_up(now); });
}

VirtualToneClock::~VirtualToneClock() {
  clock_.set_advance_listener({});
}

void VirtualToneClock::wait_until(const std::function<bool()>& done) {
  for (std::uint64_t waited = 0; !done(); ++waited) {
    if (waited == kWaitLimitPeriods) throw EndlessToneWait{};
    advance_periods(1);
  }
}

std::chrono::nanoseconds VirtualToneClock::now() const {
  return clock_.now();
}

void VirtualToneClock::advance_periods(std::uint64_t count) {
  clock_.advance(start_of_period(period_ + count) - clock_.now());
}

void VirtualToneClock::catch_up(std::chrono::nanoseconds now) {
  const std::uint64_t target = period_at(now);
  while (period_ < target) {
    if (!started_) {
      period_ = target;
      break;
    }
    ++period_;
    if (handler_) handler_();
  }
}

}  // namespace zarn::machine::headless
