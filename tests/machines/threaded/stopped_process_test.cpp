// The desktop's clocks in a process stopped (SIGSTOP, as Ctrl-Z does) in the middle of a wait
// and continued: the wait goes on for what was left of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "machines/threaded/running_time.h"
#include "pc/tone_periods.h"
#include "pc/work_costs.h"
#include "support/test_names.h"
#include "support/threaded_clocks.h"

namespace zarn::machines::threaded {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The clocks of a fresh machine, as the child process makes them.
using Clocks = zarn::testing::ThreadedClocks;

struct WaitCase {
  std::string name;
  std::function<void(Clocks&)> wait;  // half a second of the machine's time
};

void PrintTo(const WaitCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr auto kWait = 500ms;
constexpr auto kStopAfter = 100ms;
constexpr auto kStoppedFor = 700ms;

// One stopped wait, all on the steady clock, which the two processes share.
struct StoppedWait {
  SteadyClock::time_point began;  // the child's wait
  SteadyClock::time_point ended;
  SteadyClock::time_point stopped;  // SIGSTOP sent
  SteadyClock::time_point continued;
};

std::int64_t ns_of(SteadyClock::time_point at) {
  return at.time_since_epoch().count();
}

SteadyClock::time_point time_of(std::int64_t ns) {
  return SteadyClock::time_point{SteadyClock::duration{ns}};
}

// Runs the wait in a child process, stopped kStopAfter into it for kStoppedFor; none when the
// child failed.
std::optional<StoppedWait> stopped_wait(const std::function<void(Clocks&)>& wait) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(pipe_fds[0]);
    // Before the clocks, which the wait's deadline is counted from.
    const std::int64_t began = ns_of(SteadyClock::now());
    Clocks clocks;
    const char started = 's';
    if (write(pipe_fds[1], &started, 1) != 1) _exit(1);
    wait(clocks);
    const std::int64_t times[2] = {began, ns_of(SteadyClock::now())};
    const bool written = write(pipe_fds[1], times, sizeof times) == sizeof times;
    _exit(written ? 0 : 1);
  }
  close(pipe_fds[1]);
  char started = 0;
  std::int64_t times[2] = {-1, -1};
  StoppedWait stopped{};
  bool read_back = false;
  if (read(pipe_fds[0], &started, 1) == 1) {
    std::this_thread::sleep_for(kStopAfter);
    // Once SIGSTOP is sent the child runs none of its own code until SIGCONT.
    kill(child, SIGSTOP);
    stopped.stopped = SteadyClock::now();
    std::this_thread::sleep_for(kStoppedFor);
    stopped.continued = SteadyClock::now();
    kill(child, SIGCONT);
    read_back = read(pipe_fds[0], times, sizeof times) == sizeof times;
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read_back || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  stopped.began = time_of(times[0]);
  stopped.ended = time_of(times[1]);
  return stopped;
}

class StoppedProcessTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(StoppedProcessTest, AWaitGoesOnForWhatWasLeftOfItAfterTheStop) {
  const std::optional<StoppedWait> run = stopped_wait(GetParam().wait);
  ASSERT_TRUE(run) << "the child failed";
  // A busy machine may run this process so late that the stop misses the wait: nothing to see.
  if (run->stopped < run->began || run->stopped >= run->began + kWait) {
    GTEST_SKIP() << "the stop was sent "
                 << std::chrono::duration_cast<std::chrono::milliseconds>(run->stopped - run->began)
                 << " into the wait, outside it";
  }
  const auto stopped_for = run->continued - run->stopped;
  const auto length = run->ended - run->began;
  // A stop is measured from the last sign of life: none of it passes as time, and the sleep it
  // fell in may be slept again. A tone wait ends at the start of a period, up to two short of
  // kWait.
  EXPECT_GE(length, kWait - 2 * pc::kPeriodCeiling + stopped_for)
      << "the stop was counted as time waited";
  // Beside the sleep slept again, a thread late by what the machine still takes for running.
  EXPECT_LE(length, kWait + stopped_for + RunningTime::kLongestSleep + RunningTime::kStopThreshold)
      << "the wait took far longer than it and the stop";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedProcessTest,
    ::testing::Values(
        WaitCase{"a pause", [](Clocks& c) { c.clock.spend(pc::Work::pause_step, 10000); }},
        WaitCase{"a poll with no key",
                 [](Clocks& c) { c.clock.spend_until_key(pc::Work::poll_pass, 2000); }},
        WaitCase{"a tone wait",
                 [](Clocks& c) {
                   c.tone_clock.wait_until_period(c.tone_clock.current_period() +
                                                  pc::period_at(kWait));
                 }}),
    zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::threaded
