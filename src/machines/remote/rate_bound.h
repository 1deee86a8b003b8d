#pragma once

#include <cstddef>
#include <cstdint>

#include "base/fixed_ring.h"

namespace zarn::machines::remote {

// At most N events over any second: the times of the last N, each event refused where the N-th
// before it is less than a second older. A time before the last (a session clock set back to a
// new estimate of the offset) starts the count again, rather than crowd it.
template <std::size_t N>
class RateBound {
 public:
  // Counts an event at `time_us`; false, and not counted, where it would be one too many.
  bool admit(std::int64_t time_us) {
    if (!times_us_.empty() && time_us < times_us_.back()) times_us_.clear();
    if (times_us_.full()) {
      if (time_us - times_us_.front() < kSecondUs) return false;
      times_us_.pop_front();
    }
    times_us_.push_back(time_us);
    return true;
  }

 private:
  static constexpr std::int64_t kSecondUs = 1'000'000;
  base::FixedRing<std::int64_t, N> times_us_;
};

}  // namespace zarn::machines::remote
