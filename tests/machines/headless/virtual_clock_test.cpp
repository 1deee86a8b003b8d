/*
 * Spends simulated work on a virtual clock and looks at how many units were done and how far time
 * moved. Work that a key may end asks the keyboard first, if the clock has one, and leaves the key
 * there. A time limit ends work by an exception. The limit tests take a clock that spends single
 * units as the measure for one that spends them all in one call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "machines/headless/headless_machine.h"
#include "pc/work_costs.h"
#include "support/key_event_print.h"
#include "support/test_names.h"

namespace zarn::machines::headless {
namespace {

using std::chrono::nanoseconds;

TEST(VirtualClockTest, WithNoKeyWaitingAllTheWorkIsSpent) {
  HeadlessMachine machine;
  // The result is the number of units spent, so the full count means that no key cut the work
  // short.
  EXPECT_EQ(machine.clock().spend_until_key(pc::Work::poll_pass, 40000), 40000u);
  EXPECT_EQ(machine.clock().now(), pc::kPollPassCost * 40000);
}

TEST(VirtualClockTest, AClockWithoutAKeyboardSpendsAllTheWork) {
  VirtualClock clock;
  EXPECT_EQ(clock.spend_until_key(pc::Work::pause_step, 7), 7u);
  EXPECT_EQ(clock.now(), pc::kPauseStepCost * 7);
}

class WaitingKeyTest : public ::testing::TestWithParam<pc::KeyEvent> {};

TEST_P(WaitingKeyTest, AWaitingKeyEndsTheWorkBeforeItStartsAndStaysTyped) {
  HeadlessMachine machine;
  machine.keyboard().type(GetParam());
  EXPECT_EQ(machine.clock().spend_until_key(pc::Work::poll_pass, 40000), 0u);
  EXPECT_EQ(machine.clock().now(), nanoseconds{0});
  // The key is noticed but not consumed, so a later read still gets it.
  EXPECT_EQ(machine.keyboard().waiting(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaitingKeyTest,
                         ::testing::Values(pc::KeyEvent::character(' '), pc::KeyEvent::extended(72),
                                           pc::KeyEvent::break_key()),
                         zarn::testing::PrintedName());

// Such a key is held back for a read that waits, and is counted by waiting_later().
TEST(VirtualClockTest, AKeyTypedOnlyWhenWaitingDoesNotEndTheWork) {
  HeadlessMachine machine;
  machine.keyboard().type_when_waiting(pc::KeyEvent::character(' '));
  EXPECT_EQ(machine.clock().spend_until_key(pc::Work::poll_pass, 10), 10u);
  EXPECT_EQ(machine.keyboard().waiting_later(), 1u);
}

// The limit stops the work where spending it one unit at a time would have stopped.
class TimeLimitTest : public ::testing::TestWithParam<nanoseconds> {};

TEST_P(TimeLimitTest, TheLimitStopsTheWorkWhereUnitByUnitWorkStops) {
  VirtualClock one_at_a_time;
  one_at_a_time.set_time_limit(GetParam());
  // Declared outside the try block, so that after the exception it still tells how many units were
  // completed.
  std::uint32_t units = 0;
  try {
    for (; units < 40000; ++units) one_at_a_time.spend(pc::Work::poll_pass, 1);
  } catch (const TimeLimitReached&) {
  }
  VirtualClock all_at_once;
  all_at_once.set_time_limit(GetParam());
  // All 40000 units done means that the limit never struck, and then the single call must not
  // throw either.
  if (units == 40000) {
    EXPECT_EQ(all_at_once.spend_until_key(pc::Work::poll_pass, 40000), 40000u);
  } else {
    EXPECT_THROW(all_at_once.spend_until_key(pc::Work::poll_pass, 40000), TimeLimitReached);
  }
  EXPECT_EQ(all_at_once.now(), one_at_a_time.now());
}

// The limits lie on and just beside whole units, where a limit worked out for the whole amount
// could be off by one unit from the step-by-step result.
INSTANTIATE_TEST_SUITE_P(Limits, TimeLimitTest,
                         ::testing::Values(nanoseconds{0}, pc::kPollPassCost - nanoseconds{1},
                                           pc::kPollPassCost,
                                           pc::kPollPassCost * 3 + nanoseconds{7},
                                           pc::kPollPassCost * 40000 - nanoseconds{1},
                                           pc::kPollPassCost * 40000),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::headless
