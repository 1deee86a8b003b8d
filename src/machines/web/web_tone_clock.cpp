#include "machines/web/web_tone_clock.h"

#include <chrono>

#include "machines/web/browser.h"
#include "pc/tone_periods.h"

namespace zarn::machines::web {

WebToneClock::WebToneClock(PageTurns turns) : turns_(turns), epoch_ms_(zarn_web_now_ms()) {}

std::uint64_t WebToneClock::period_at_ms(double now_ms) const {
  const double since_ms = now_ms - epoch_ms_;
  return pc::period_at(std::chrono::nanoseconds{static_cast<std::int64_t>(since_ms * 1e6)});
}

std::uint64_t WebToneClock::current_period() const {
  return period_at_ms(zarn_web_now_ms());
}

double WebToneClock::period_start_ms(std::uint64_t period) const {
  return epoch_ms_ + static_cast<double>(pc::start_of_period(period).count()) / 1e6;
}

void WebToneClock::wait_until_period(std::uint64_t period) {
  // One reading of the clock for both the test and the time left: read twice, the period could
  // begin between the two readings and leave a time already past to wait for.
  // NOLINTNEXTLINE(cert-flp30-c): a clock, not a sum
  for (double now = zarn_web_now_ms(); period_at_ms(now) < period; now = zarn_web_now_ms()) {
    turns_.sleep(period_start_ms(period) - now);
  }
}

}  // namespace zarn::machines::web
