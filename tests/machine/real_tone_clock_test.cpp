/*
 * Runs the tone clock in real time and checks its period numbers, its timing, and how it stops,
 * restarts and shuts down. The handler is called once a period while the test waits in wait_until,
 * so whatever they share is atomic or guarded by a mutex. The handler is installed before start,
 * so no period goes by unseen.
 */
#include "machine/real_tone_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "machine/tone_periods.h"

namespace zarn::machine {
namespace {

using SteadyClock = std::chrono::steady_clock;

TEST(RealToneClock, RunsEveryPeriodOnTimeUntilTheHandlerStopsIt) {
  RealToneClock clock;
  std::mutex mutex;
  std::vector<std::uint64_t> periods;
  std::vector<SteadyClock::time_point> times;
  clock.set_period_handler([&] {
    std::scoped_lock lock(mutex);
    periods.push_back(clock.current_period());
    times.push_back(SteadyClock::now());
    if (periods.size() == 20) clock.stop();
  });
  // Read before the start, because the first call reports the period after this one.
  const std::uint64_t started_in = clock.current_period();
  clock.start();
  clock.wait_until([&] {
    std::scoped_lock lock(mutex);
    return periods.size() == 20;
  });
  // Leaves time for a stray call after the stop, which would make the count 21.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::scoped_lock lock(mutex);
  ASSERT_EQ(periods.size(), 20u) << "nothing runs once stopped";
  for (std::size_t i = 0; i < periods.size(); ++i) {
    EXPECT_EQ(periods[i], started_in + 1 + i);
    // Never early; a late boundary is made up at once rather than lost.
    EXPECT_GE(times[i], clock.epoch() + start_of_period(periods[i]));
  }
}

TEST(RealToneClock, TheHandlerMayStartTheClockAgainAfterStoppingIt) {
  RealToneClock clock;
  std::atomic<int> calls = 0;
  clock.set_period_handler([&] {
    // Calls 1 to 4 stop and restart the clock and the fifth only stops it. If a restart were lost,
    // the count would never reach 5 and the wait below would not end.
    if (++calls < 5) {
      clock.stop();
      clock.start();
    } else {
      clock.stop();
    }
  });
  clock.start();
  clock.wait_until([&] { return calls.load() == 5; });
  EXPECT_EQ(calls.load(), 5);
}

TEST(RealToneClock, AWaitEndsWithTheShutdownOfTheMachine) {
  RealToneClock clock;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    clock.shut_down();
  });
  // The condition is never true, so only the shutdown can end this wait.
  EXPECT_THROW(clock.wait_until([] { return false; }), ShutdownRequested);
  stopper.join();
  EXPECT_THROW(clock.wait_until([] { return false; }), ShutdownRequested) << "and every later one";
}

TEST(RealToneClock, AnEmptyHandlerDetachesTheOldOne) {
  RealToneClock clock;
  std::atomic<int> calls = 0;
  clock.set_period_handler([&] { ++calls; });
  clock.start();
  clock.wait_until([&] { return calls.load() >= 2; });
  clock.set_period_handler({});
  // The count is read after the handler is replaced and while the clock still runs. It can hold
  // steady only if no call to the old handler is still under way once set_period_handler returns.
  const int seen = calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(calls.load(), seen);
  clock.stop();
}

}  // namespace
}  // namespace zarn::machine
