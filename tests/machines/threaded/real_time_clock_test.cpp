/*
 * Checks how elapsed time is turned into a count of work units started, and how the real-time
 * clock spends such units until a key or a stop cuts them short. The key buffer and the clock are
 * built on one stop signal: a pushed key makes spend_until_key return the units started so far and
 * stays in the buffer for the next poll, while a requested stop makes the clock throw
 * ShutdownRequested. Once requested, the stop holds for later calls too.
 */
#include "machines/threaded/real_time_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>

#include "pc/work_costs.h"
#include "support/blocked_call.h"
#include "support/key_event_print.h"
#include "support/test_names.h"

namespace zarn::machines::threaded {
namespace {

using std::chrono::nanoseconds;

struct UnitsCase {
  nanoseconds elapsed;
  std::uint32_t count;
  std::uint32_t units;
};

void PrintTo(const UnitsCase& c, std::ostream* out) {
  *out << c.elapsed.count() << " ns into " << c.count << " passes, " << c.units << " started";
}

class UnitsToReachTest : public ::testing::TestWithParam<UnitsCase> {};

// A key that arrives while a unit is under way is seen by the pass after that unit.
TEST_P(UnitsToReachTest, CountsTheUnitsStartedByThen) {
  const UnitsCase c = GetParam();
  EXPECT_EQ(pc::units_to_reach(c.elapsed, pc::kPollPassCost, c.count), c.units);
}

// A unit counts from the moment it starts, so part of one rounds up: 1 ns gives 1, one pass
// exactly still gives 1, and 1 ns more gives 2. The result stays between 0 and count, so a
// negative time gives 0 and 101 passes out of 100 give 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitsToReachTest,
    ::testing::Values(UnitsCase{-pc::kPollPassCost * 3, 100, 0}, UnitsCase{nanoseconds{0}, 100, 0},
                      UnitsCase{nanoseconds{1}, 100, 1}, UnitsCase{pc::kPollPassCost, 100, 1},
                      UnitsCase{pc::kPollPassCost + nanoseconds{1}, 100, 2},
                      UnitsCase{pc::kPollPassCost * 37 - nanoseconds{1}, 100, 37},
                      UnitsCase{pc::kPollPassCost * 100, 100, 100},
                      UnitsCase{pc::kPollPassCost * 101, 100, 100},
                      UnitsCase{std::chrono::hours(24 * 365), 40000, 40000}),
    zarn::testing::PrintedName());

class RealTimeClockTest : public ::testing::Test {
 protected:
  // Members are built in this order, so the stop exists before the buffer that takes it, and all
  // three before the clock; they are destroyed in reverse.
  StopSignal stop;
  TypeAheadBuffer keys{stop};
  RunningTime time;
  RealTimeClock clock{stop, keys, time};
};

// Work long enough that only a key can end it while the test runs.
constexpr std::uint32_t kWeekOfPasses = std::uint32_t{7} * 24 * 3600 * 4000;

TEST_F(RealTimeClockTest, AWaitingKeyEndsTheWorkBeforeItStartsAndStaysInTheBuffer) {
  keys.push(pc::KeyEvent::character('0'));
  EXPECT_EQ(clock.spend_until_key(pc::Work::poll_pass, kWeekOfPasses), 0u);
  EXPECT_EQ(keys.poll(), pc::KeyEvent::character('0'));
}

// The key is typed once the clock sleeps in its wait for one.
TEST_F(RealTimeClockTest, AKeyArrivingDuringTheWorkEndsIt) {
  const auto work = end_blocked_call(
      [this] { return clock.spend_until_key(pc::Work::poll_pass, kWeekOfPasses); },
      [this] { keys.push(pc::KeyEvent::character(' ')); },
      [this] { stop.request(); });  // lets a wait that missed the key go, so the test ends
  // The test has to end here on failure, because the lines below dereference the result.
  ASSERT_EQ(work.end, CallEnd::returned) << "the key did not end the work";
  // Zero is what a key already waiting gives, as in the test above, so a larger count shows that
  // the key cut into work under way.
  EXPECT_GT(*work.result, 0u) << "the key was there before the work began";
  EXPECT_LT(*work.result, kWeekOfPasses);
  EXPECT_EQ(keys.poll(), pc::KeyEvent::character(' '));
}

TEST_F(RealTimeClockTest, WithNoKeyAllTheWorkIsSpent) {
  EXPECT_EQ(clock.spend_until_key(pc::Work::poll_pass, 4), 4u);
  EXPECT_EQ(clock.spend_until_key(pc::Work::poll_pass, 0), 0u);
}

TEST_F(RealTimeClockTest, TheWaitEndsOnTheStop) {
  expect_blocked_call_ends_on_stop(
      stop, [this] { clock.spend_until_key(pc::Work::poll_pass, kWeekOfPasses); },
      [this] { keys.push(pc::KeyEvent::character(' ')); });  // lets the wait go, so the test ends
  // The stop is still requested from the call above, so even a single pass throws.
  EXPECT_THROW(clock.spend_until_key(pc::Work::poll_pass, 1), pc::ShutdownRequested);
}

TEST_F(RealTimeClockTest, EveryKindOfWorkEndsOnTheStopEvenWhenNoSleepIsDue) {
  // Before the stop one unit of each kind must pass without throwing, or the throws below would
  // prove nothing about the stop.
  for (const pc::Work work : {pc::Work::pause_step, pc::Work::poll_pass, pc::Work::prompt_step}) {
    clock.spend(work, 1);
  }
  stop.request();
  for (const pc::Work work : {pc::Work::pause_step, pc::Work::poll_pass, pc::Work::prompt_step}) {
    EXPECT_THROW(clock.spend(work, 1), pc::ShutdownRequested) << static_cast<int>(work);
  }
}

TEST_F(RealTimeClockTest, KeysTypedBeforeTheStopDoNotHoldItUp) {
  keys.push(pc::KeyEvent::character(' '));
  stop.request();
  // With both a key and a stop present the stop wins: the call throws where the key alone would
  // make it return 0.
  EXPECT_THROW(clock.spend_until_key(pc::Work::poll_pass, kWeekOfPasses), pc::ShutdownRequested);
}

}  // namespace
}  // namespace zarn::machines::threaded
