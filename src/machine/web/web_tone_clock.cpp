/*
 * Counts tone periods on the page's millisecond clock from the moment of construction, and waits
 * by sleeping in the browser until the wanted period has begun.
 */
#include "machine/web/web_tone_clock.h"

#include <chrono>

#include "machine/tone_periods.h"
#include "machine/web/browser.h"

namespace zarn::machine::web {

WebToneClock::WebToneClock() : epoch_ms_(zarn_web_now_ms()) {}

std::uint64_t WebToneClock::current_period() const {
  const double since_ms = zarn_web_now_ms() - epoch_ms_;
  return period_at(std::chrono::nanoseconds{static_cast<std::int64_t>(since_ms * 1e6)});
}

double WebToneClock::start_ms(std::uint64_t period) const {
  return epoch_ms_ + static_cast<double>(start_of_period(period).count()) / 1e6;
}

// The clock is read again after each sleep, so an early wake only leads to another, shorter sleep.
void WebToneClock::wait_until_period(std::uint64_t period) {
  while (current_period() < period) zarn_web_sleep(start_ms(period) - zarn_web_now_ms());
}

}  // namespace zarn::machine::web
