#pragma once

#include <cstddef>
#include <cstdint>

#include "base/fixed_ring.h"

namespace zarn::machines::remote {

// The other device's page clock as seen from this one, and the link's delay, from the round
// trips of pings. A sample's offset is off by at most half its round trip, so the samples that
// came back soonest are trusted: the offset is the mean of the lowest-round-trip quarter of a
// sliding window. A page's clock stops while its tab is hidden: a sample whose offset disagrees
// with the window's best by more than its own round trip (which no honest sample can) means a
// clock jumped, and starts a new window.
class ClockSync {
 public:
  // The samples the offset is estimated from; the round trips the delay is learned from.
  static constexpr std::size_t kWindowSamples = 32;
  static constexpr std::size_t kDelaySamples = 256;
  // The lockstep delay: the 99th percentile of the one-way delay and this margin, within the
  // bounds.
  static constexpr std::int64_t kDelayMarginUs = 10'000;
  static constexpr std::int64_t kLeastDelayUs = 5'000;
  static constexpr std::int64_t kMostDelayUs = 250'000;

  // One pong: when this device sent its ping and got the answer (this device's clock), and when
  // the other device answered (its clock). False, and nothing learned, where it came back before
  // it was sent. A round trip that does not `teach_delay` feeds the offset only.
  bool add(std::int64_t ping_sent_us, std::int64_t remote_reply_us, std::int64_t received_us,
           bool teach_delay = true);

  bool has_estimate() const { return !window_.empty(); }
  // The other device's clock less this one's; 0 before the first sample.
  std::int64_t offset_us() const { return offset_us_; }
  // The median round trip of the window's samples; 0 before the first.
  std::int64_t round_trip_us() const;
  // The round trips the delay has been learned from so far.
  std::size_t delay_samples() const { return round_trips_.size(); }
  // The delay keys take before they enter both programs: the 99th percentile of the apparent
  // one-way delay (half the round trip) and kDelayMarginUs, within [kLeastDelayUs,
  // kMostDelayUs]; the most before the first sample.
  std::int64_t lockstep_delay_us() const;

 private:
  struct Sample {
    std::int64_t offset_us;
    std::int64_t round_trip_us;
  };
  void estimate();

  base::FixedRing<Sample, kWindowSamples> window_;
  base::FixedRing<std::int64_t, kDelaySamples> round_trips_;
  std::int64_t offset_us_ = 0;
  Sample best_{0, 0};
};

}  // namespace zarn::machines::remote
