#include "machine/web/web_clock.h"

#include <chrono>

#include "machine/web/browser.h"
#include "machine/work_costs.h"

namespace zarn::machine::web {

namespace {

constexpr double kSleepThresholdMs = 1;
// Busy work that starts after a wait (for a key, say) starts from now, not from the last work.
constexpr double kResyncLagMs = 20;

}  // namespace

WebClock::WebClock() : machine_time_ms_(zarn_web_now_ms()) {}

void WebClock::spend(Work work, std::uint32_t count) {
  const double now = zarn_web_now_ms();
  if (machine_time_ms_ < now - kResyncLagMs) machine_time_ms_ = now;
  machine_time_ms_ += std::chrono::duration<double, std::milli>(cost_of(work, count)).count();
  if (machine_time_ms_ - now > kSleepThresholdMs) zarn_web_sleep(machine_time_ms_ - now);
}

}  // namespace zarn::machine::web
