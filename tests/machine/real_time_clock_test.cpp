/*
 * Checks the clock that spends units of work in real time and gives up early for a key or a stop.
 * The arithmetic that turns elapsed time into units is tested on its own with fixed values; the
 * rest runs a real clock, some of it with a second thread that types or stops. Clock and key
 * buffer share one StopSignal, so a single request reaches both.
 */
#include "machine/real_time_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "machine/work_costs.h"

namespace zarn::machine {
namespace {

using std::chrono::nanoseconds;

struct UnitsCase {
  nanoseconds elapsed;
  std::uint32_t count;
  std::uint32_t units;
};

class UnitsToReachTest : public ::testing::TestWithParam<UnitsCase> {};

// A key that arrives while a unit is under way is seen by the pass after that unit.
TEST_P(UnitsToReachTest, CountsTheUnitsStartedByThen) {
  const UnitsCase c = GetParam();
  EXPECT_EQ(units_to_reach(c.elapsed, kPollPassCost, c.count), c.units);
}

// A unit counts once it has begun, so the division rounds up: 1 ns gives 1, exactly one cost still
// gives 1, and 1 ns more gives 2. Results stay between 0 and the count, for negative times and for
// a whole year alike.
INSTANTIATE_TEST_SUITE_P(Cases, UnitsToReachTest,
                         ::testing::Values(UnitsCase{-kPollPassCost * 3, 100, 0},
                                           UnitsCase{nanoseconds{0}, 100, 0},
                                           UnitsCase{nanoseconds{1}, 100, 1},
                                           UnitsCase{kPollPassCost, 100, 1},
                                           UnitsCase{kPollPassCost + nanoseconds{1}, 100, 2},
                                           UnitsCase{kPollPassCost * 37 - nanoseconds{1}, 100, 37},
                                           UnitsCase{kPollPassCost * 100, 100, 100},
                                           UnitsCase{kPollPassCost * 101, 100, 100},
                                           UnitsCase{std::chrono::hours(24 * 365), 40000, 40000}));

class RealTimeClockTest : public ::testing::Test {
 protected:
  // Members are built in this order: the buffer needs the stop signal, and the clock needs both.
  StopSignal stop;
  TypeAheadBuffer keys{stop};
  RealTimeClock clock{stop, keys};
};

// Work long enough that only a key can end it while the test runs.
constexpr std::uint32_t kWeekOfPasses = std::uint32_t{7} * 24 * 3600 * 4000;

TEST_F(RealTimeClockTest, AWaitingKeyEndsTheWorkBeforeItStartsAndStaysInTheBuffer) {
  keys.push(KeyEvent::character('0'));
  // The count is 2,419,200,000, which fits 32 bits only without a sign; hence the unsigned first
  // factor in kWeekOfPasses.
  EXPECT_EQ(clock.spend_until_key(Work::poll_pass, kWeekOfPasses), 0u);
  // The wait only looks at the key; taking it out is left to the reader.
  EXPECT_EQ(keys.poll(), KeyEvent::character('0'));
}

TEST_F(RealTimeClockTest, AKeyArrivingDuringTheWorkEndsIt) {
  // The key may land before or after the work begins. Either way fewer units than asked are spent,
  // so the test doesn't depend on thread timing.
  std::thread typist([this] { keys.push(KeyEvent::character(' ')); });
  const std::uint32_t spent = clock.spend_until_key(Work::poll_pass, kWeekOfPasses);
  typist.join();
  EXPECT_LT(spent, kWeekOfPasses);
  EXPECT_EQ(keys.poll(), KeyEvent::character(' '));
}

TEST_F(RealTimeClockTest, WithNoKeyAllTheWorkIsSpent) {
  EXPECT_EQ(clock.spend_until_key(Work::poll_pass, 4), 4u);
  EXPECT_EQ(clock.spend_until_key(Work::poll_pass, 0), 0u);
}

TEST_F(RealTimeClockTest, TheWaitEndsOnTheStop) {
  std::thread closer([this] { stop.request(); });
  EXPECT_THROW(clock.spend_until_key(Work::poll_pass, kWeekOfPasses), ShutdownRequested);
  closer.join();
  // The stop stays in force, so even a single unit throws afterwards.
  EXPECT_THROW(clock.spend_until_key(Work::poll_pass, 1), ShutdownRequested);
}

TEST_F(RealTimeClockTest, EveryKindOfWorkEndsOnTheStopEvenWhenNoSleepIsDue) {
  // One unit of each kind passes first, so the throws further down can only come from the stop.
  for (const Work work : {Work::pause_step, Work::poll_pass, Work::prompt_step}) {
    clock.spend(work, 1);
  }
  stop.request();
  for (const Work work : {Work::pause_step, Work::poll_pass, Work::prompt_step}) {
    EXPECT_THROW(clock.spend(work, 1), ShutdownRequested) << static_cast<int>(work);
  }
}

TEST_F(RealTimeClockTest, KeysTypedBeforeTheStopDoNotHoldItUp) {
  // A waiting key alone would end the call with 0 units; with the stop requested too, the
  // exception wins.
  keys.push(KeyEvent::character(' '));
  stop.request();
  EXPECT_THROW(clock.spend_until_key(Work::poll_pass, kWeekOfPasses), ShutdownRequested);
}

}  // namespace
}  // namespace zarn::machine
