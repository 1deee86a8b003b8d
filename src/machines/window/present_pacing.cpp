/*
 * Derives the gap between presents from the refresh rate and tells how much of it is left.
 */
#include "machines/window/present_pacing.h"

namespace zarn::machines::window {

namespace {

constexpr int kLowestRefreshHertz = 24;
constexpr int kHighestRefreshHertz = 500;

}  // namespace

PresentPacing::SteadyClock::duration PresentPacing::interval_for(int hertz) {
  return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::seconds{1}) / hertz;
}

void PresentPacing::set_refresh_rate(int hertz) {
  // The range also keeps zero out of the division in interval_for: 0 or 1000 falls back to 60 Hz,
  // about 16.7 ms.
  const bool plausible = hertz >= kLowestRefreshHertz && hertz <= kHighestRefreshHertz;
  interval_ = interval_for(plausible ? hertz : kDefaultRefreshHertz);
}

std::chrono::milliseconds PresentPacing::wait_from(SteadyClock::time_point now) const {
  if (may_present(now)) return std::chrono::milliseconds{0};
  // Rounded down, 0.4 ms left would become a wait of 0, although a present is not yet allowed.
  return std::chrono::ceil<std::chrono::milliseconds>(next_present_ - now);
}

}  // namespace zarn::machines::window
