// The desktop's clocks in a process stopped (SIGSTOP, as Ctrl-Z does) in the middle of a wait
// and continued: the wait goes on for what was left of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "machines/threaded/real_time_clock.h"
#include "machines/threaded/real_tone_clock.h"
#include "machines/threaded/running_time.h"
#include "machines/threaded/stop_signal.h"
#include "machines/threaded/type_ahead_buffer.h"
#include "pc/tone_periods.h"
#include "pc/work_costs.h"
#include "support/test_names.h"

namespace zarn::machines::threaded {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The clocks of a fresh machine, as the child process makes them.
struct Clocks {
  StopSignal stop;
  TypeAheadBuffer keys{stop};
  RunningTime time;
  RealTimeClock clock{stop, keys, time};
  RealToneClock tone_clock{stop, time};
};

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

// Runs the wait in a child process, stopped kStopAfter into it for kStoppedFor; the wait's
// length on the steady clock, or a negative one when the child failed.
std::chrono::nanoseconds stopped_wait_length(const std::function<void(Clocks&)>& wait) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1ns;
  const pid_t child = fork();
  if (child < 0) return -1ns;
  if (child == 0) {
    close(pipe_fds[0]);
    Clocks clocks;
    const char started = 's';
    const auto start = SteadyClock::now();
    if (write(pipe_fds[1], &started, 1) != 1) _exit(1);
    wait(clocks);
    const std::int64_t length = (SteadyClock::now() - start).count();
    const bool written = write(pipe_fds[1], &length, sizeof length) == sizeof length;
    _exit(written ? 0 : 1);
  }
  close(pipe_fds[1]);
  char started = 0;
  std::int64_t length = -1;
  if (read(pipe_fds[0], &started, 1) == 1) {
    std::this_thread::sleep_for(kStopAfter);
    kill(child, SIGSTOP);
    std::this_thread::sleep_for(kStoppedFor);
    kill(child, SIGCONT);
    if (read(pipe_fds[0], &length, sizeof length) != sizeof length) length = -1;
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1ns;
  return std::chrono::nanoseconds{length};
}

class StoppedProcessTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(StoppedProcessTest, AWaitGoesOnForWhatWasLeftOfItAfterTheStop) {
  const auto length = stopped_wait_length(GetParam().wait);
  ASSERT_GE(length, 0ns) << "the child failed";
  // A stop is measured from the last sign of life: none of it passes as time, and the sleep it
  // fell in may be slept again.
  EXPECT_GE(length, kWait + kStoppedFor - 10ms) << "the stop was counted as time waited";
  EXPECT_LE(length, kWait + kStoppedFor + 1s) << "the wait took far longer than it and the stop";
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
