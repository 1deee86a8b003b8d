#include "machines/threaded/running_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace zarn::machines::threaded {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using TimePoint = RunningTime::TimePoint;

// A steady clock that moves only when told.
class FakeSteady {
 public:
  TimePoint now() const { return now_; }
  void advance(std::chrono::nanoseconds by) { now_ += by; }
  // The process stopped for `stop` just after the next read().
  void stop_after_next_read(std::chrono::nanoseconds stop) { stop_after_read_ = stop; }
  // A read of the clock, as the running time makes it.
  TimePoint read() {
    const TimePoint now = now_;
    now_ += stop_after_read_;
    stop_after_read_ = {};
    return now;
  }

 private:
  TimePoint now_ = TimePoint{} + 1000s;
  std::chrono::nanoseconds stop_after_read_{0};
};

// One read of the clock, `after` the one before on the fake steady clock: a plain one, or one
// from a thread that expected to run again `expected_after` the read before; then, from a thread
// whose work goes on by itself, that it does for `lives_for`.
struct Read {
  milliseconds after;
  std::optional<milliseconds> expected_after = std::nullopt;
  std::optional<milliseconds> lives_for = std::nullopt;
};

struct LostCase {
  std::string name;
  std::vector<Read> reads;
  milliseconds lost;
};

void PrintTo(const LostCase& c, std::ostream* out) {
  *out << c.name;
}

class RunningTimeLostTest : public ::testing::TestWithParam<LostCase> {};

TEST_P(RunningTimeLostTest, CountsTheTimeNobodyWasSeenRunningWhenSomeoneExpectedToRunFarSooner) {
  const LostCase& c = GetParam();
  FakeSteady steady;
  RunningTime time([&steady] { return steady.now(); });
  TimePoint previous_read = time.now();
  TimePoint previous_steady = steady.now();
  for (const Read& read : c.reads) {
    steady.advance(read.after);
    const std::optional<TimePoint> expected =
        read.expected_after ? std::optional(previous_steady + *read.expected_after) : std::nullopt;
    TimePoint machine;
    if (read.lives_for) {
      machine = time.now_handing_over(expected, *read.lives_for).now;
    } else {
      machine = expected ? time.now_expected_by(*expected) : time.now();
    }
    EXPECT_GE(machine, previous_read) << "the machine's time went back";
    previous_read = machine;
    previous_steady = steady.now();
  }
  EXPECT_EQ(time.lost(), c.lost);
  EXPECT_EQ(time.now(), steady.now() - c.lost);
  EXPECT_EQ(time.steady_of(time.now()), steady.now());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunningTimeLostTest,
    ::testing::Values(
        LostCase{"a sleep woken on time", {{50ms, 50ms}}, 0ms},
        LostCase{"a sleep woken late by scheduling", {{250ms, 50ms}}, 0ms},
        LostCase{"a sleep woken 10 s late", {{10050ms, 50ms}}, 10050ms},
        LostCase{"an audio callback 3 s late", {{11ms, 11ms}, {3011ms, 11ms}}, 3011ms},
        LostCase{"an audio callback 3 s late, its stream still playing the buffer before",
                 {{11ms, 11ms, 11ms}, {3011ms, 11ms, 11ms}},
                 3000ms},
        LostCase{"a sleeper 2 s late, the audio stream playing a buffer when it stopped",
                 {{11ms, {}, 11ms}, {2050ms, 50ms}},
                 2039ms},
        LostCase{"a silence check 250 ms apart, 2 s late", {{2250ms, 250ms}}, 2250ms},
        LostCase{"a sleeper 10 s late, another thread seen a tenth of a second before",
                 {{10000ms, {}}, {100ms, -9950ms}},
                 0ms},
        LostCase{"a sleeper 10 s late, another thread seen 1050 ms before",
                 {{9000ms, {}}, {1050ms, -8950ms}},
                 1050ms},
        LostCase{"a plain read after a long idle wait", {{60000ms, {}}}, 0ms},
        LostCase{"two stops", {{2050ms, 50ms}, {10ms, {}}, {5050ms, 50ms}}, 7100ms},
        LostCase{
            "the second thread to find the same stop", {{4050ms, 50ms}, {1ms, -4049ms}}, 4050ms}),
    zarn::testing::PrintedName());

// A stop just after an audio callback read the clock: the buffer it hands over ends where that
// reading says, so that the next thread to run finds the stop.
TEST(RunningTimeHandover, AStopJustAfterTheCallbacksReadIsFoundByTheNextThread) {
  FakeSteady steady;
  RunningTime time([&steady] { return steady.read(); });
  const TimePoint read_at = steady.now();
  steady.stop_after_next_read(2s);
  const auto handover = time.now_handing_over(std::nullopt, 11ms);
  EXPECT_EQ(handover.now, read_at);
  EXPECT_EQ(handover.buffer_end, read_at + 11ms);
  time.now_expected_by(read_at + 50ms);
  EXPECT_EQ(time.lost(), 2s - 11ms);
}

// A wait the process is stopped in for 10 s, in its first sleep or right after the read that
// ended it: its end moves by the time lost. Stopped in a sleep, that takes in the sleep's own
// time, since nothing was seen running in it.
struct StoppedSleepCase {
  std::string name;
  bool stopped_after_the_read;
  std::vector<milliseconds> wakes;
  milliseconds lost;
};

void PrintTo(const StoppedSleepCase& c, std::ostream* out) {
  *out << c.name;
}

class RunningTimeStoppedSleepTest : public ::testing::TestWithParam<StoppedSleepCase> {};

TEST_P(RunningTimeStoppedSleepTest, AStopInAWaitMovesItsEndByTheTimeLost) {
  const StoppedSleepCase& c = GetParam();
  constexpr auto kStopped = 10s;
  FakeSteady steady;
  RunningTime time([&steady] { return steady.read(); });
  const TimePoint start = steady.now();
  const TimePoint deadline = time.now() + 120ms;
  std::vector<milliseconds> wakes;
  const bool ended_early = time.sleep_until(deadline, [&](TimePoint wake) {
    wakes.push_back(std::chrono::duration_cast<milliseconds>(wake - start));
    steady.advance(wake - steady.now());
    if (wakes.size() == 1 && c.stopped_after_the_read) steady.stop_after_next_read(kStopped);
    if (wakes.size() == 1 && !c.stopped_after_the_read) steady.advance(kStopped);
    return false;
  });
  EXPECT_FALSE(ended_early);
  EXPECT_EQ(wakes, c.wakes);
  EXPECT_EQ(time.lost(), c.lost);
  EXPECT_EQ(time.now(), deadline);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunningTimeStoppedSleepTest,
    ::testing::Values(
        StoppedSleepCase{"in_a_sleep", false, {50ms, 10100ms, 10150ms, 10170ms}, 10050ms},
        StoppedSleepCase{"between_two_sleeps", true, {50ms, 10100ms, 10120ms}, 10s}),
    zarn::testing::PrintedName());

// A wait for a time already past, after a long wait with nothing timed, is no stop.
TEST(RunningTimeSleep, AWaitForATimePastAfterALongIdleWaitLosesNothing) {
  FakeSteady steady;
  RunningTime time([&steady] { return steady.now(); });
  const TimePoint past = time.now() + 10ms;
  steady.advance(60s);
  EXPECT_FALSE(time.sleep_until(past, [](TimePoint) { return false; }));
  EXPECT_EQ(time.lost(), 0ms);
}

// Keys typed while the process was stopped end the wait they arrive in as soon as it goes on:
// the stop still counts, or a timed match would go on as if it had been played.
TEST(RunningTimeSleep, ASleepEndedByAKeyTypedDuringAStopStillLosesTheStop) {
  FakeSteady steady;
  RunningTime time([&steady] { return steady.now(); });
  EXPECT_TRUE(time.sleep_until(time.now() + 1s, [&](TimePoint) {
    steady.advance(10s);
    return true;
  }));
  EXPECT_EQ(time.lost(), 10s);
}

TEST(RunningTimeSleep, ASleepThatEndsForItsOwnReasonEndsTheWait) {
  FakeSteady steady;
  RunningTime time([&steady] { return steady.now(); });
  int sleeps = 0;
  EXPECT_TRUE(time.sleep_until(time.now() + 1s, [&](TimePoint) { return ++sleeps == 2; }));
  EXPECT_EQ(sleeps, 2);
}

}  // namespace
}  // namespace zarn::machines::threaded
