#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "machines/threaded/stop_signal.h"

namespace zarn::machines::threaded {

// Runs `call` on a thread of its own, requests the stop once it has had time to block, and
// tells whether it then ended with ShutdownRequested. `unblock` lets a call that ignored the stop
// go, so that a failure does not hang the test.
template <class Call, class Unblock>
void expect_blocked_call_ends_on_stop(StopSignal& stop, Call call, Unblock unblock) {
  std::promise<void> calling;
  auto outcome = std::async(std::launch::async, [&] {
    calling.set_value();
    try {
      call();
      return std::string("returned");
    } catch (const pc::ShutdownRequested&) {
      return std::string("stopped");
    }
  });
  calling.get_future().wait();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stop.request();
  const bool ended = outcome.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!ended) unblock();
  ASSERT_TRUE(ended) << "the call did not end on the stop";
  EXPECT_EQ(outcome.get(), "stopped");
}

}  // namespace zarn::machines::threaded
