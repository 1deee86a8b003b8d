/*
 * Checks the stop signal that ends sleeps and runs callbacks: sleep_until returns false when the
 * deadline comes first and true when the stop does, and a request stays in force for whatever
 * follows it.
 */
#include "machines/threaded/stop_signal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace zarn::machines::threaded {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::seconds;

// Far enough that a sleep which ignored the stop would fail the test by returning false.
constexpr seconds kFarDeadline{10};

TEST(StopSignal, ASleepLastsToItsDeadlineWithoutAStop) {
  StopSignal stop;
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(5);
  EXPECT_FALSE(stop.sleep_until(deadline));
  EXPECT_GE(SteadyClock::now(), deadline);
  EXPECT_FALSE(stop.requested());
}

TEST(StopSignal, ASleepAfterTheStopEndsAtOnce) {
  StopSignal stop;
  stop.request();
  EXPECT_TRUE(stop.requested());
  EXPECT_TRUE(stop.sleep_until(SteadyClock::now() + kFarDeadline));
}

TEST(StopSignal, ASleepInProgressEndsOnTheStopFromAnotherThread) {
  StopSignal stop;
  std::promise<void> sleeping;
  auto slept = std::async(std::launch::async, [&] {
    sleeping.set_value();
    return stop.sleep_until(SteadyClock::now() + kFarDeadline);
  });
  sleeping.get_future().wait();
  // The promise is set just before the sleep begins, so this gives the thread time to get into it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stop.request();
  // Five seconds is short of the ten-second deadline, so a sleep that missed the stop fails here.
  ASSERT_EQ(slept.wait_for(seconds(5)), std::future_status::ready);
  EXPECT_TRUE(slept.get());
}

TEST(StopSignal, ACallbackRunsOnceOnTheRequestOrAtOnceWhenItCameBefore) {
  StopSignal stop;
  int early_calls = 0;
  const StopSignal::Callback early(stop.token(), [&] { ++early_calls; });
  EXPECT_EQ(early_calls, 0);
  stop.request();
  // A second request must not run the callback again.
  stop.request();
  EXPECT_EQ(early_calls, 1);

  int late_calls = 0;
  // The stop has already been requested, so the callback runs while this object is being
  // constructed.
  const StopSignal::Callback late(stop.token(), [&] { ++late_calls; });
  EXPECT_EQ(late_calls, 1);
}

}  // namespace
}  // namespace zarn::machines::threaded
