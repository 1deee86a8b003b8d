#include "machines/posix/signal_watcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <vector>

namespace zarn::machines::posix {
namespace {

// What the handlers were called with, in order.
class Calls {
 public:
  void add(const char* what) {
    {
      std::scoped_lock lock(mutex_);
      calls_.emplace_back(what);
    }
    added_.notify_all();
  }

  // The calls once there are `count`, or after five seconds.
  std::vector<std::string> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    added_.wait_for(lock, std::chrono::seconds(5), [&] { return calls_.size() >= count; });
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::vector<std::string> calls_;
};

SignalWatcher::Handlers recording(Calls& calls) {
  return {.interrupt = [&calls] { calls.add("interrupt"); },
          .terminate = [&calls] { calls.add("terminate"); }};
}

TEST(SignalWatcher, PassesEachWatchedSignalOn) {
  Calls calls;
  const SignalWatcher watcher(recording(calls));
  const int sent[] = {SIGINT, SIGTERM, SIGHUP};
  std::size_t count = 0;
  for (const int signal_number : sent) {
    ASSERT_EQ(kill(getpid(), signal_number), 0);
    // One at a time: two of a kind pending together count as one.
    calls.wait_for(++count);
  }
  EXPECT_EQ(calls.wait_for(3), (std::vector<std::string>{"interrupt", "terminate", "terminate"}));
}

TEST(SignalWatcher, ASignalSentBeforeTheWatcherStartsWaitsForIt) {
  SignalWatcher::block_watched_signals();
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  Calls calls;
  const SignalWatcher watcher(recording(calls));
  EXPECT_EQ(calls.wait_for(1), std::vector<std::string>{"terminate"});
}

TEST(SignalWatcher, OtherSignalsLeaveTheWatchingAlone) {
  // Blocked in every thread, so that it cannot end the test process; the watcher must not take
  // it for its own wake-up.
  sigset_t user_signal;
  sigemptyset(&user_signal);
  sigaddset(&user_signal, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &user_signal, nullptr);
  Calls calls;
  const SignalWatcher watcher(recording(calls));
  ASSERT_EQ(kill(getpid(), SIGUSR2), 0);
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  EXPECT_EQ(calls.wait_for(1), std::vector<std::string>{"terminate"});
}

TEST(SignalWatcher, AHandlerOutOfMemoryLosesItsSignalAndTheWatchingGoesOn) {
  Calls calls;
  const SignalWatcher watcher({.interrupt = [] { throw std::bad_alloc(); },
                               .terminate = [&calls] { calls.add("terminate"); }});
  ASSERT_EQ(kill(getpid(), SIGINT), 0);
  ASSERT_EQ(kill(getpid(), SIGTERM), 0);
  EXPECT_EQ(calls.wait_for(1), std::vector<std::string>{"terminate"});
}

}  // namespace
}  // namespace zarn::machines::posix
