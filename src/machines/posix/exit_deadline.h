#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zarn::machines::posix {

// Ends the process unless cancelled in time: for the steps that wait on a display server, which
// may never answer (one stopped, or one that accepted the connection and says nothing). A
// thread of its own waits out the time; on expiry it writes its line to standard error and ends
// the process with its status, leaving the stuck thread where it is, as the audio keeper is left
// in a sound server that holds it up.
class ExitDeadline {
 public:
  using SteadyClock = std::chrono::steady_clock;

  ExitDeadline() = default;
  ExitDeadline(const ExitDeadline&) = delete;
  ExitDeadline& operator=(const ExitDeadline&) = delete;
  // Cancels it.
  ~ExitDeadline();

  // Starts the count, once; `line` (without its newline) may be empty. Throws when its thread
  // cannot start.
  void arm(std::chrono::milliseconds timeout, int status, std::string line = {});
  // From any thread: an armed deadline ends the process within `timeout` from now (or at its
  // own time, if sooner) with `status` and no line instead.
  void hasten(std::chrono::milliseconds timeout, int status);
  void cancel();

 private:
  void wait_out();

  std::mutex mutex_;  // all below but the thread
  std::condition_variable changed_;
  bool cancelled_ = false;
  SteadyClock::time_point deadline_{};
  int status_ = 0;
  std::string line_;
  std::thread thread_;
};

}  // namespace zarn::machines::posix
