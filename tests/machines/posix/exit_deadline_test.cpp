/*
 * Checks that an armed deadline ends the process with its status and line, unless it is cancelled
 * or destroyed first. The deadly cases run in child processes, while the others outlive the
 * deadline in the test process itself.
 */
#include "machines/posix/exit_deadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zarn::machines::posix {
namespace {

using std::chrono_literals::operator""ms;

TEST(ExitDeadline, EndsTheProcessWithItsStatusAndLineWhenNotCancelledInTime) {
  // This style runs the test binary afresh for the child instead of only forking, which matters
  // where threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ExitDeadline deadline;
        deadline.arm(10ms, 3, "zarn: held up");
        std::this_thread::sleep_for(10000ms);  // a step that never ends
      },
      testing::ExitedWithCode(3), "^zarn: held up\n$");
}

TEST(ExitDeadline, HastenedEndsTheProcessSoonerWithTheNewStatusAndNoLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ExitDeadline deadline;
        deadline.arm(100000ms, 3, "zarn: held up");
        deadline.hasten(10ms, 4);
        std::this_thread::sleep_for(10000ms);
      },
      testing::ExitedWithCode(4), "^$");
}

TEST(ExitDeadline, CancelledInTimeLeavesTheProcessAlone) {
  ExitDeadline deadline;
  deadline.arm(100ms, 3);
  deadline.cancel();
  deadline.hasten(1ms, 4);  // a cancelled deadline stays cancelled
  std::this_thread::sleep_for(200ms);
  SUCCEED() << "still running past the deadline";
}

TEST(ExitDeadline, GoneBeforeItsTimeIsCancelled) {
  {
    ExitDeadline deadline;
    deadline.arm(100ms, 3);
  }
  std::this_thread::sleep_for(200ms);
  SUCCEED() << "still running past the deadline";
}

}  // namespace
}  // namespace zarn::machines::posix
