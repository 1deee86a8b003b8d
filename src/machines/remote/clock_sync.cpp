/*
 * Estimates the other device's clock offset and the link's delay from ping round trips. Each
 * accepted pong goes into a short window for the offset and, if it may teach the delay, into a
 * longer ring; the offset is then recomputed at once, while the median and the delay are computed
 * on request.
 */
#include "machines/remote/clock_sync.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zarn::machines::remote {

namespace {

// The value at rank `rank` (0 the lowest) of the first `count` of `values`, which it reorders.
template <std::size_t N>
std::int64_t ranked(std::array<std::int64_t, N>& values, std::size_t count, std::size_t rank) {
  // Partial ordering is enough, as just one rank is read; `rank` must be below `count`.
  const auto end = values.begin() + static_cast<std::ptrdiff_t>(count);
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(rank);
  std::nth_element(values.begin(), at, end);
  return *at;
}

template <class Ring, std::size_t N, class Of>
std::size_t copy_out(const Ring& ring, std::array<std::int64_t, N>& values, Of of) {
  for (std::size_t i = 0; i < ring.size(); ++i) values[i] = of(ring[i]);
  return ring.size();
}

}  // namespace

bool ClockSync::add(std::int64_t ping_sent_us, std::int64_t remote_reply_us,
                    std::int64_t received_us, bool teach_delay) {
  // Sent at 1,000, answered at 5,300 on the other clock and received at 1,200: the round trip is
  // 200 and the offset 5,300 - 1,000 - 100 = 4,200.
  const std::int64_t round_trip = received_us - ping_sent_us;
  if (round_trip < 0) return false;
  // The answer was given, as best this device can tell, halfway through the round trip.
  const Sample sample{remote_reply_us - ping_sent_us - round_trip / 2, round_trip};
  // best_ dates from the previous estimate. The round trips for the delay survive a jump, since
  // they are measured on this device's clock alone.
  if (!window_.empty() && std::abs(sample.offset_us - best_.offset_us) > round_trip) {
    window_.clear();
  }
  if (window_.full()) window_.pop_front();
  window_.push_back(sample);
  if (teach_delay) {
    if (round_trips_.full()) round_trips_.pop_front();
    round_trips_.push_back(round_trip);
  }
  estimate();
  return true;
}

// Needs a window that is not empty, which add() ensures by pushing first. It sorts a copy, because
// the ring must keep arrival order to drop its oldest sample.
void ClockSync::estimate() {
  std::array<Sample, kWindowSamples> samples{};
  for (std::size_t i = 0; i < window_.size(); ++i) samples[i] = window_[i];
  const auto end = samples.begin() + static_cast<std::ptrdiff_t>(window_.size());
  std::sort(samples.begin(), end,
            [](const Sample& a, const Sample& b) { return a.round_trip_us < b.round_trip_us; });
  best_ = samples.front();
  // 32 samples give 8 to average; fewer than 8 give just the best one.
  const std::size_t trusted = std::max<std::size_t>(1, window_.size() / 4);
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < trusted; ++i) sum += samples[i].offset_us;
  offset_us_ = sum / static_cast<std::int64_t>(trusted);
}

std::int64_t ClockSync::round_trip_us() const {
  if (window_.empty()) return 0;
  std::array<std::int64_t, kWindowSamples> values{};
  const std::size_t count =
      copy_out(window_, values, [](const Sample& sample) { return sample.round_trip_us; });
  return ranked(values, count, count / 2);
}

std::int64_t ClockSync::lockstep_delay_us() const {
  if (round_trips_.empty()) return kMostDelayUs;
  std::array<std::int64_t, kDelaySamples> values{};
  const std::size_t count =
      copy_out(round_trips_, values, [](std::int64_t value) { return value; });
  // The nearest rank: the lowest value that at least 99 % of the samples do not exceed.
  const std::size_t rank = (count * 99 + 99) / 100 - 1;
  // For 256 samples the rank is 253, for one sample 0. A ranked round trip of 60,000 gives 30,000
  // + 10,000 = 40,000; from 480,000 up the result stays at 250,000.
  const std::int64_t one_way = ranked(values, count, rank) / 2;
  return std::clamp(one_way + kDelayMarginUs, kLeastDelayUs, kMostDelayUs);
}

}  // namespace zarn::machines::remote
