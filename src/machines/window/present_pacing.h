#pragma once

#include <chrono>

namespace zarn::machines::window {

// At most one present per display refresh: a program that changes the picture thousands of
// times a second (a flood of redirected input, say) costs one present per refresh, and the
// first change after a quiet spell is presented at once.
class PresentPacing {
 public:
  using SteadyClock = std::chrono::steady_clock;

  static constexpr int kDefaultRefreshHertz = 60;

  // As SDL reports it; 0 (unknown) or a rate no display runs at counts as the default.
  void set_refresh_rate(int hertz);
  SteadyClock::duration interval() const { return interval_; }

  bool may_present(SteadyClock::time_point now) const { return now >= next_present_; }
  void presented(SteadyClock::time_point at) { next_present_ = at + interval_; }
  // How long from `now` until a present may happen, rounded up to whole milliseconds (SDL's
  // unit of waiting); zero when it may happen now.
  std::chrono::milliseconds wait_from(SteadyClock::time_point now) const;

 private:
  SteadyClock::duration interval_ = interval_for(kDefaultRefreshHertz);
  SteadyClock::time_point next_present_{};

  static SteadyClock::duration interval_for(int hertz);
};

}  // namespace zarn::machines::window
