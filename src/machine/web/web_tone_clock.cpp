#include "machine/web/web_tone_clock.h"

#include <chrono>

#include "machine/tone_periods.h"
#include "machine/web/browser.h"

namespace zarn::machine::web {

namespace {

std::chrono::nanoseconds from_ms(double ms) {
  return std::chrono::nanoseconds{static_cast<std::int64_t>(ms * 1e6)};
}

double to_ms(std::chrono::nanoseconds ns) {
  return static_cast<double>(ns.count()) / 1e6;
}

}  // namespace

WebToneClock::WebToneClock() : epoch_ms_(zarn_web_now_ms()) {}

std::uint64_t WebToneClock::period_now() const {
  return period_at(from_ms(zarn_web_now_ms() - epoch_ms_));
}

std::uint64_t WebToneClock::current_period() const {
  return handling_ ? handled_period_ : period_now();
}

void WebToneClock::start() {
  if (started_) return;
  started_ = true;
  next_period_ = current_period() + 1;
}

void WebToneClock::catch_up() {
  if (handling_) return;
  const std::uint64_t now = period_now();
  while (started_ && next_period_ <= now) {
    handling_ = true;
    handled_period_ = next_period_++;
    if (handler_) handler_();
    handling_ = false;
  }
}

void WebToneClock::wait_until(const std::function<bool()>& done) {
  for (;;) {
    catch_up();
    if (done()) return;
    const double next_ms = to_ms(start_of_period(period_now() + 1)) + epoch_ms_;
    zarn_web_sleep(next_ms - zarn_web_now_ms());
  }
}

}  // namespace zarn::machine::web
