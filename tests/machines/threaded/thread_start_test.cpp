/*
 * Holds a StopAndJoin to its two duties at the end of a scope, requesting the stop and joining the
 * thread, and to doing neither once the thread has been joined by hand.
 */
#include "machines/threaded/thread_start.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

namespace zarn::machines::threaded {
namespace {

using namespace std::chrono_literals;

TEST(StopAndJoinTest, AScopeLeftByAnExceptionStopsItsThreadAndWaitsForIt) {
  StopSignal stop;
  std::atomic<bool> ended = false;
  std::thread thread;
  const auto leave_early = [&] {
    thread = start_thread([&] {
      // The hour outlasts the test, so ended turns true in time because the stop cuts the sleep
      // short.
      stop.sleep_until(std::chrono::steady_clock::now() + 1h);
      ended = true;
    });
    const StopAndJoin end{thread, stop};
    throw std::bad_alloc();
  };
  EXPECT_THROW(leave_early(), std::bad_alloc);
  EXPECT_TRUE(stop.requested());
  EXPECT_TRUE(ended);
  EXPECT_FALSE(thread.joinable());
}

TEST(StopAndJoinTest, DoesNothingOnceTheThreadIsJoined) {
  StopSignal stop;
  std::thread thread = start_thread([] {});
  {
    const StopAndJoin end{thread, stop};
    thread.join();
  }
  EXPECT_FALSE(stop.requested());
}

}  // namespace
}  // namespace zarn::machines::threaded
