#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>

#include "machines/threaded/stop_signal.h"
#include "pc/machine.h"

namespace zarn::machines::threaded {

// How a call made on a thread of its own ended once another thread had acted on what it waited
// for.
enum class CallEnd { returned, stopped, still_blocked };

inline void PrintTo(CallEnd end, std::ostream* out) {
  switch (end) {
    case CallEnd::returned:
      *out << "returned";
      return;
    case CallEnd::stopped:
      *out << "ended by the stop";
      return;
    case CallEnd::still_blocked:
      *out << "still blocked";
      return;
  }
}

template <class Result>
struct BlockedCallOutcome {
  CallEnd end;
  std::optional<Result> result;  // what the call returned (std::monostate for a void call)
};

// A call that was acted on and goes on blocking after this long has missed what it waited for.
inline constexpr std::chrono::seconds kBlockedCallEndLimit{3};

namespace blocked_call_detail {

// Whether thread `tid` of this process is asleep in the kernel, as a call blocked on a
// condition variable, a sleep, a pipe or a poll is; Linux's /proc tells from outside the code
// under test, which has no way of its own to say that it waits.
inline bool thread_asleep(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The state follows the thread's name, which is in parentheses and may hold any character.
  const std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'S';
}

}  // namespace blocked_call_detail

// Runs `call` on a thread of its own and, once that thread is asleep in it (or a second has gone
// by without it sleeping, or the call has ended), runs `act`: types the key or requests the stop
// that should end the call. Tells how the call ended; a call still blocked kBlockedCallEndLimit
// after `act` is let go by `unblock`, so that the test fails with a message instead of hanging.
// A call that nothing can let go must end by itself soon after that limit.
template <class Call, class Act, class Unblock>
auto end_blocked_call(Call call, Act act, Unblock unblock) {
  using Value = std::invoke_result_t<Call&>;
  using Result = std::conditional_t<std::is_void_v<Value>, std::monostate, Value>;
  using Outcome = BlockedCallOutcome<Result>;
  std::promise<pid_t> calling;
  auto outcome = std::async(std::launch::async, [&]() -> Outcome {
    calling.set_value(gettid());
    try {
      if constexpr (std::is_void_v<Value>) {
        call();
        return {CallEnd::returned, Result{}};
      } else {
        return {CallEnd::returned, call()};
      }
    } catch (const pc::ShutdownRequested&) {
      return {CallEnd::stopped, std::nullopt};
    }
  });
  const pid_t caller = calling.get_future().get();
  // Asleep at two readings in a row: a passing wait on the way in (for a lock, say) is not the
  // wait meant.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (int asleep = 0; asleep < 2 && std::chrono::steady_clock::now() < give_up;) {
    if (outcome.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready) break;
    asleep = blocked_call_detail::thread_asleep(caller) ? asleep + 1 : 0;
  }
  act();
  if (outcome.wait_for(kBlockedCallEndLimit) != std::future_status::ready) {
    unblock();
    outcome.wait();
    return Outcome{CallEnd::still_blocked, std::nullopt};
  }
  return outcome.get();
}

// Requests the stop while `call` is blocked, and tells whether it then ended with
// ShutdownRequested; `unblock` lets a call that ignored the stop go.
template <class Call, class Unblock>
void expect_blocked_call_ends_on_stop(StopSignal& stop, Call call, Unblock unblock) {
  EXPECT_EQ(end_blocked_call(
                call, [&] { stop.request(); }, unblock)
                .end,
            CallEnd::stopped)
      << "the call did not end on the stop";
}

}  // namespace zarn::machines::threaded
