// Each wait of the desktop's program thread that another thread ends by a notification (a key
// pushed, the stop requested) ends as soon as it is told. The timed waits sleep in slices of
// RunningTime::kLongestSleep, which would hide a lost notification by finding the key at the end
// of the slice: a wait that ends well inside one slice was woken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "machines/threaded/running_time.h"
#include "pc/tone_periods.h"
#include "pc/work_costs.h"
#include "support/blocked_call.h"
#include "support/test_names.h"
#include "support/threaded_clocks.h"

namespace zarn::machines::threaded {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Far more than any slice: a wait that missed its notification runs on through many of them.
constexpr auto kLongWait = 100 * RunningTime::kLongestSleep;
// Well inside one slice.
constexpr auto kWokenWithin = RunningTime::kLongestSleep / 2;

using Machine = zarn::testing::ThreadedClocks;

// The waits, each for kLongWait or more unless woken.
void wait_for_key(Machine& m) {
  m.keys.wait();
}
void wait_for_key_until(Machine& m) {
  m.keys.wait_until(SteadyClock::now() + kLongWait);
}
void stop_signal_sleep(Machine& m) {
  m.stop.sleep_until(SteadyClock::now() + kLongWait);
}
void long_poll(Machine& m) {
  m.clock.spend_until_key(pc::Work::poll_pass,
                          static_cast<std::uint32_t>(kLongWait / pc::kPollPassCost));
}
void long_pause(Machine& m) {
  m.clock.spend(pc::Work::pause_step, static_cast<std::uint32_t>(kLongWait / pc::kPauseStepCost));
}
void wait_for_tone(Machine& m) {
  m.tone_clock.wait_until_period(m.tone_clock.current_period() + pc::period_at(kLongWait));
}

// What ends them, from another thread.
void push_key(Machine& m) {
  m.keys.push(pc::KeyEvent::character('k'));
}
void request_stop(Machine& m) {
  m.stop.request();
}

struct WakeCase {
  std::string name;
  std::function<void(Machine&)> wait;
  std::function<void(Machine&)> wake;
};

void PrintTo(const WakeCase& c, std::ostream* out) {
  *out << c.name;
}

class WakeUpTest : public ::testing::TestWithParam<WakeCase> {};

// How long thread `tid` of this process has waited, runnable, for a processor (the kernel's
// schedstat); zero where that cannot be read.
std::chrono::nanoseconds processor_wait(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/schedstat");
  std::int64_t ran = 0;
  std::int64_t waited = 0;
  return stat >> ran >> waited ? std::chrono::nanoseconds{waited} : std::chrono::nanoseconds{0};
}

TEST_P(WakeUpTest, AWaitEndsWellInsideOneSliceOfBeingWoken) {
  const WakeCase& c = GetParam();
  Machine m;
  std::atomic<pid_t> waiter = 0;
  std::optional<SteadyClock::time_point> woken;
  std::optional<SteadyClock::time_point> ended;
  std::chrono::nanoseconds waited_before{0};
  std::chrono::nanoseconds waited_after{0};
  const auto outcome = end_blocked_call(
      [&] {
        waiter = gettid();
        try {
          c.wait(m);
        } catch (const pc::ShutdownRequested&) {
          // The stop's own way out of a wait.
        }
        ended = SteadyClock::now();
        waited_after = processor_wait(gettid());
      },
      [&] {
        waited_before = processor_wait(waiter);
        woken = SteadyClock::now();
        c.wake(m);
      },
      [&] { m.stop.request(); });
  ASSERT_EQ(outcome.end, CallEnd::returned);
  ASSERT_TRUE(woken && ended);
  const auto took = *ended - *woken;
  // A thread woken in time may still wait for a processor on a busy machine: then the wait's
  // end says nothing of its wake-up.
  const auto for_a_processor = waited_after - waited_before;
  if (took >= kWokenWithin && took - for_a_processor < kWokenWithin) {
    GTEST_SKIP() << "woken, the thread waited "
                 << std::chrono::duration_cast<std::chrono::microseconds>(for_a_processor) << " of "
                 << std::chrono::duration_cast<std::chrono::microseconds>(took)
                 << " for a processor";
  }
  EXPECT_LT(took, kWokenWithin) << "took "
                                << std::chrono::duration_cast<std::chrono::microseconds>(took);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WakeUpTest,
    ::testing::Values(
        WakeCase{"the key buffer's wait, by a key", wait_for_key, push_key},
        WakeCase{"the key buffer's wait, by the stop", wait_for_key, request_stop},
        WakeCase{"the key buffer's timed wait, by a key", wait_for_key_until, push_key},
        WakeCase{"the key buffer's timed wait, by the stop", wait_for_key_until, request_stop},
        WakeCase{"the stop signal's sleep, by the stop", stop_signal_sleep, request_stop},
        WakeCase{"a poll's wait for a key, by a key", long_poll, push_key},
        WakeCase{"a poll's wait for a key, by the stop", long_poll, request_stop},
        WakeCase{"a pause, by the stop", long_pause, request_stop},
        WakeCase{"a tone wait, by the stop", wait_for_tone, request_stop}),
    zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::threaded
