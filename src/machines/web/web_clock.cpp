#include "machines/web/web_clock.h"

#include <chrono>

#include "machines/web/browser.h"
#include "pc/work_costs.h"

namespace zarn::machines::web {

namespace {

constexpr double kSleepThresholdMs = 1;
// Busy work that starts after a wait (for a key, say) starts from now, not from the last work.
constexpr double kResyncLagMs = 20;

double cost_ms(pc::Work work, std::uint32_t count) {
  return std::chrono::duration<double, std::milli>(pc::cost_of(work, count)).count();
}

}  // namespace

WebClock::WebClock(const WebKeyboard& keys, PageTurns turns)
    : keys_(keys), turns_(turns), machine_time_ms_(zarn_web_now_ms()) {}

void WebClock::resync(double now_ms) {
  if (machine_time_ms_ < now_ms - kResyncLagMs) machine_time_ms_ = now_ms;
}

void WebClock::spend(pc::Work work, std::uint32_t count) {
  double now = zarn_web_now_ms();
  resync(now);
  machine_time_ms_ += cost_ms(work, count);
  // A key or a click wakes the program early; busy work goes on all the same, as it did.
  while (machine_time_ms_ - now > kSleepThresholdMs) {
    turns_.sleep(machine_time_ms_ - now);
    now = zarn_web_now_ms();
  }
}

std::uint32_t WebClock::spend_until_key(pc::Work work, std::uint32_t count) {
  // A key already there is the next pass's, however far machine time lags the page's clock.
  if (keys_.has_events()) return 0;
  resync(zarn_web_now_ms());
  const double start = machine_time_ms_;
  const double deadline = start + cost_ms(work, count);
  // Any event wakes the program; only a key or the deadline ends the spending.
  // NOLINTNEXTLINE(cert-flp30-c,clang-analyzer-security.FloatLoopCounter): a clock, not a sum
  for (double now = zarn_web_now_ms(); now < deadline; now = zarn_web_now_ms()) {
    if (keys_.has_events()) {
      // The passes that lie between the start and the key's arrival, the last one included.
      const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::duration<double, std::milli>(now - start));
      const std::uint32_t spent = pc::units_to_reach(elapsed, pc::cost_of(work, 1), count);
      machine_time_ms_ = start + cost_ms(work, spent);
      return spent;
    }
    turns_.sleep(deadline - now);
  }
  machine_time_ms_ = deadline;
  return count;
}

}  // namespace zarn::machines::web
