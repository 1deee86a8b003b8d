// The start's deadline in a child process of its own, which it may end: the status and the line
// it ends with, when, and that a cancelled one never comes.
#include "machines/posix/start_deadline.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "machines/posix/signal_watcher.h"
#include "support/test_names.h"

namespace zarn::machines::posix {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int kLivedOn = 99;  // the child's status when no deadline ended it

struct Ending {
  int status = -1;
  std::string standard_error;
  std::chrono::milliseconds after{};
  std::optional<SteadyClock::time_point> cancelled;  // by the child, on the clock both share
  std::optional<SteadyClock::time_point> signalled;  // the signal sent
};

struct DeadlineCase {
  std::string name;
  StartDeadline::Ends ends;
  std::optional<int> signal_after_ms;  // sent to the child, blocked as main blocks it
  bool cancel_after_300_ms;
  int status;
  std::string standard_error;
  std::chrono::milliseconds earliest;
  std::chrono::milliseconds latest;
};

void PrintTo(const DeadlineCase& c, std::ostream* out) {
  *out << c.name;
}

// Runs the deadline in a child that then waits a second and a half (in pieces, as a start's
// blocking calls are interrupted) and ends with kLivedOn.
Ending run_child(const DeadlineCase& c) {
  int error_pipe[2];
  int cancel_pipe[2];
  if (pipe(error_pipe) != 0 || pipe(cancel_pipe) != 0) return {};
  const auto started = SteadyClock::now();
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(error_pipe[0]);
    close(cancel_pipe[0]);
    dup2(error_pipe[1], STDERR_FILENO);
    SignalWatcher::block_watched_signals();
    StartDeadline deadline(c.ends);
    const auto begun = SteadyClock::now();
    bool cancelled = false;
    while (SteadyClock::now() - begun < 1500ms) {
      if (c.cancel_after_300_ms && !cancelled && SteadyClock::now() - begun >= 300ms) {
        deadline.cancel();
        cancelled = true;
        const std::int64_t at = SteadyClock::now().time_since_epoch().count();
        if (write(cancel_pipe[1], &at, sizeof at) != sizeof at) _exit(1);
      }
      std::this_thread::sleep_for(10ms);
    }
    _exit(kLivedOn);
  }
  close(error_pipe[1]);
  close(cancel_pipe[1]);
  Ending ending;
  if (c.signal_after_ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(*c.signal_after_ms));
    ending.signalled = SteadyClock::now();
    kill(child, SIGTERM);
  }
  char buffer[256];
  ssize_t got = 0;
  while ((got = read(error_pipe[0], buffer, sizeof buffer)) > 0) {
    ending.standard_error.append(buffer, static_cast<std::size_t>(got));
  }
  close(error_pipe[0]);
  std::int64_t cancelled_at = 0;
  if (read(cancel_pipe[0], &cancelled_at, sizeof cancelled_at) == sizeof cancelled_at) {
    ending.cancelled = SteadyClock::time_point{SteadyClock::duration{cancelled_at}};
  }
  close(cancel_pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ending.after =
      std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - started);
  ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ending;
}

StartDeadline::Ends ends(int timeout_ms, std::string line, int stop_timeout_ms = 200) {
  return {std::chrono::milliseconds(timeout_ms), 1, std::move(line),
          std::chrono::milliseconds(stop_timeout_ms), 0};
}

const DeadlineCase kCases[] = {
    {"expires with its line", ends(400, "zarn: no display"), std::nullopt, false, 1,
     "zarn: no display\n", 400ms, 2500ms},
    {"expires without a line", ends(400, ""), std::nullopt, false, 1, "", 400ms, 2500ms},
    {"cancelled in time", ends(500, "zarn: no display"), std::nullopt, true, kLivedOn, "", 1500ms,
     4000ms},
    {"a stop sent brings it forward", ends(5000, "zarn: no display"), 200, false, 0, "", 400ms,
     2500ms},
    {"a stop sent cannot delay it", ends(400, "zarn: no display", 5000), 200, false, 0, "", 400ms,
     2500ms},
    // The stop waits, pending, for the signal watcher that comes after the start.
    {"a stop after the cancel is the watcher's", ends(500, "zarn: no display"), 400, true, kLivedOn,
     "", 1500ms, 4000ms},
};

class StartDeadlineTest : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(StartDeadlineTest, EndsTheProcessAsItSays) {
  const DeadlineCase& c = GetParam();
  const Ending ending = run_child(c);
  // A busy machine may hold the child up past its deadline, or past the signal, before it
  // cancels: then the case says nothing.
  if (c.cancel_after_300_ms && !ending.cancelled && ending.after >= c.ends.timeout) {
    GTEST_SKIP() << "the child never ran to its cancel before the deadline";
  }
  if (ending.cancelled && ending.signalled && *ending.cancelled > *ending.signalled) {
    GTEST_SKIP() << "the child cancelled only after the signal was sent";
  }
  EXPECT_EQ(ending.status, c.status);
  EXPECT_EQ(ending.standard_error, c.standard_error);
  EXPECT_GE(ending.after, c.earliest);
  EXPECT_LE(ending.after, c.latest);
}

INSTANTIATE_TEST_SUITE_P(Deadlines, StartDeadlineTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

TEST(StartDeadlineSignalTest, AnAlarmFromOutsideIsNoTick) {
  // SIGALRM from anybody else carries no deadline: the handler leaves it be.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StartDeadline deadline(ends(5000, "zarn: no display"));
    kill(getpid(), SIGALRM);
    std::this_thread::sleep_for(300ms);
    deadline.cancel();
    _exit(kLivedOn);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kLivedOn);
}

}  // namespace
}  // namespace zarn::machines::posix
