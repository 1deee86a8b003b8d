#pragma once

#include <system_error>
#include <thread>
#include <utility>

#include "machines/threaded/stop_signal.h"

namespace zarn::machines::threaded {

// Starts a thread of the machine's. A thread that cannot start (no room left for its stack under
// a memory limit, or no more threads allowed) throws std::system_error saying so, whose message
// the end of the program shows: the bare error's is only "Resource temporarily unavailable".
template <class Work>
std::thread start_thread(Work&& work) {
  try {
    return std::thread(std::forward<Work>(work));
  } catch (const std::system_error& failure) {
    throw std::system_error(failure.code(), "out of memory: cannot start a thread");
  }
}

// Ends a thread whose waits end on the stop, however the scope that started it is left: when an
// exception leaves it early (out of memory), the stop is requested and the thread waited for,
// where a joinable std::thread would call std::terminate. After a join, does nothing.
class StopAndJoin {
 public:
  StopAndJoin(std::thread& thread, StopSignal& stop) : thread_(thread), stop_(stop) {}
  StopAndJoin(const StopAndJoin&) = delete;
  StopAndJoin& operator=(const StopAndJoin&) = delete;
  ~StopAndJoin() {
    if (!thread_.joinable()) return;
    stop_.request();
    thread_.join();
  }

 private:
  std::thread& thread_;
  StopSignal& stop_;
};

}  // namespace zarn::machines::threaded
