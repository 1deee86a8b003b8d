// The other device's clock and the link's delay learned from synthetic round trips.
#include "machines/remote/clock_sync.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

#include "support/test_names.h"

namespace zarn::machines::remote {
namespace {

constexpr std::int64_t kMs = 1000;

// A link between this device and one whose clock reads `offset_us` more, pinged every 20 ms.
class Link {
 public:
  explicit Link(std::int64_t offset_us) : offset_us_(offset_us) {}
  // A ping that takes `there_us` to arrive and whose answer takes `back_us`.
  void ping(ClockSync& sync, std::int64_t there_us, std::int64_t back_us) {
    const std::int64_t sent = now_us_;
    EXPECT_TRUE(sync.add(sent, sent + there_us + offset_us_, sent + there_us + back_us));
    now_us_ += 20 * kMs;
  }
  // The other device's clock stops for a while, as its tab is hidden.
  void remote_clock_stops(std::int64_t for_us) { offset_us_ -= for_us; }
  std::int64_t offset_us() const { return offset_us_; }

 private:
  std::int64_t offset_us_;
  std::int64_t now_us_ = 1'000'000;
};

// Jitter of 0 to `most_us`, the same every run.
class Jitter {
 public:
  Jitter(std::int64_t most_us, std::uint64_t seed) : most_us_(most_us), random_(seed) {}
  std::int64_t next() {
    return static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(most_us_ + 1));
  }

 private:
  std::int64_t most_us_;
  std::mt19937_64 random_;
};

TEST(ClockSyncTest, NothingKnownBeforeTheFirstSample) {
  const ClockSync sync;
  EXPECT_FALSE(sync.has_estimate());
  EXPECT_EQ(sync.offset_us(), 0);
  EXPECT_EQ(sync.round_trip_us(), 0);
  EXPECT_EQ(sync.lockstep_delay_us(), ClockSync::kMostDelayUs);
}

TEST(ClockSyncTest, ARoundTripThatTookInASilenceFeedsTheOffsetOnly) {
  ClockSync sync;
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(sync.add(i * 20 * kMs, i * 20 * kMs + 15 * kMs, i * 20 * kMs + 30 * kMs));
  const std::int64_t delay = sync.lockstep_delay_us();
  EXPECT_EQ(delay, 15 * kMs + ClockSync::kDelayMarginUs);
  // Queued through a cut of the link: its answer came 1.5 s later.
  EXPECT_TRUE(sync.add(500 * kMs, 515 * kMs, 2000 * kMs, false));
  EXPECT_EQ(sync.lockstep_delay_us(), delay);
  EXPECT_EQ(sync.delay_samples(), 20u);
  EXPECT_TRUE(sync.add(2000 * kMs, 2015 * kMs, 2030 * kMs, true));
  EXPECT_EQ(sync.delay_samples(), 21u);
}

TEST(ClockSyncTest, AnAnswerBeforeItsPingIsNotTaken) {
  ClockSync sync;
  EXPECT_FALSE(sync.add(5000, 123'456, 4999));
  EXPECT_FALSE(sync.has_estimate());
  EXPECT_EQ(sync.delay_samples(), 0u);
}

TEST(ClockSyncTest, ASteadyLinkGivesTheOffsetAndTheRoundTrip) {
  ClockSync sync;
  Link link(-3'456'789);
  for (int i = 0; i < 10; ++i) link.ping(sync, 30 * kMs, 30 * kMs);
  EXPECT_TRUE(sync.has_estimate());
  EXPECT_EQ(sync.offset_us(), link.offset_us());
  EXPECT_EQ(sync.round_trip_us(), 60 * kMs);
}

// A queue on the way back delays some answers by up to 50 ms, the way out by up to 10 ms: the
// mean of all samples would be off by some 10 ms, the soonest answers are off by a few.
TEST(ClockSyncTest, JitterIsLeftToTheSoonestAnswers) {
  ClockSync sync;
  Link link(250 * kMs);
  Jitter out(10 * kMs, 1);
  Jitter back(50 * kMs, 2);
  for (std::size_t i = 0; i < 3 * ClockSync::kWindowSamples; ++i) {
    link.ping(sync, 20 * kMs + out.next(), 20 * kMs + back.next());
  }
  // Every sample's own error is at most half its jitter; the trusted ones have little.
  EXPECT_LE(std::abs(sync.offset_us() - link.offset_us()), 3 * kMs)
      << sync.offset_us() - link.offset_us();
  EXPECT_GE(sync.round_trip_us(), 40 * kMs);
  EXPECT_LE(sync.round_trip_us(), 100 * kMs);
}

// 15 ms one way, 65 ms the other: no round trip can tell, so the offset takes half the
// difference, which moves both players' starts alike.
TEST(ClockSyncTest, AnAsymmetricLinkMovesTheOffsetByHalfTheDifference) {
  ClockSync sync;
  Link link(1'000 * kMs);
  for (int i = 0; i < 10; ++i) link.ping(sync, 15 * kMs, 65 * kMs);
  EXPECT_EQ(sync.offset_us(), link.offset_us() - (65 - 15) * kMs / 2);
  EXPECT_EQ(sync.round_trip_us(), 80 * kMs);
}

TEST(ClockSyncTest, AStoppedClockStartsANewWindowAtItsFirstSample) {
  ClockSync sync;
  Link link(0);
  for (std::size_t i = 0; i < ClockSync::kWindowSamples; ++i) link.ping(sync, 10 * kMs, 10 * kMs);
  link.remote_clock_stops(700 * kMs);
  link.ping(sync, 25 * kMs, 25 * kMs);
  EXPECT_EQ(sync.offset_us(), link.offset_us());
  EXPECT_EQ(sync.round_trip_us(), 50 * kMs);
  // The next ones are trusted more, as they come back sooner.
  link.ping(sync, 10 * kMs, 12 * kMs);
  EXPECT_EQ(sync.offset_us(), link.offset_us() - 1 * kMs);
}

// An answer held up by 400 ms disagrees with the best sample by less than its own round trip:
// no clock jumped, and it is not trusted.
TEST(ClockSyncTest, ALateAnswerIsNoJump) {
  ClockSync sync;
  Link link(40 * kMs);
  for (int i = 0; i < 8; ++i) link.ping(sync, 10 * kMs, 10 * kMs);
  link.ping(sync, 10 * kMs, 400 * kMs);
  EXPECT_EQ(sync.offset_us(), link.offset_us());
  EXPECT_EQ(sync.round_trip_us(), 20 * kMs);
}

struct DelayCase {
  const char* what;
  std::vector<std::int64_t> round_trips_us;
  std::int64_t delay_us;
};

void PrintTo(const DelayCase& c, std::ostream* out) {
  *out << c.what;
}

class LockstepDelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(LockstepDelayTest, IsTheOneWay99thPercentileAndAMargin) {
  const DelayCase& c = GetParam();
  ClockSync sync;
  for (std::size_t i = 0; i < c.round_trips_us.size(); ++i) {
    const auto sent = static_cast<std::int64_t>(i) * 100 * kMs;
    ASSERT_TRUE(sync.add(sent, sent + c.round_trips_us[i] / 2, sent + c.round_trips_us[i]));
  }
  EXPECT_EQ(sync.lockstep_delay_us(), c.delay_us);
}

// `count` round trips of `round_trip_us`, then `count_after` of `after_us`.
std::vector<std::int64_t> trips(std::size_t count, std::int64_t round_trip_us,
                                std::size_t count_after = 0, std::int64_t after_us = 0) {
  std::vector<std::int64_t> round_trips(count, round_trip_us);
  round_trips.insert(round_trips.end(), count_after, after_us);
  return round_trips;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LockstepDelayTest,
    ::testing::Values(
        DelayCase{"steady_80ms", trips(100, 80 * kMs), 50 * kMs},
        DelayCase{"one_late_in_a_hundred_is_left_out", trips(99, 80 * kMs, 1, 400 * kMs), 50 * kMs},
        DelayCase{"two_late_in_a_hundred_count", trips(98, 80 * kMs, 2, 400 * kMs), 210 * kMs},
        DelayCase{"a_single_sample", trips(1, 30 * kMs), 25 * kMs},
        DelayCase{"loopback_is_little_more_than_the_margin", trips(100, 300), 10 * kMs + 150},
        DelayCase{"a_far_link_takes_the_most", trips(100, 600 * kMs), 250 * kMs},
        // The oldest fall out: the link as it is now decides.
        DelayCase{"a_link_that_got_better",
                  trips(ClockSync::kDelaySamples, 400 * kMs, ClockSync::kDelaySamples, 40 * kMs),
                  30 * kMs}),
    zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::remote
