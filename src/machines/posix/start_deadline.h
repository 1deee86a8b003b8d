#pragma once

#include <signal.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace zarn::machines::posix {

// Ends the process unless cancelled in time, without a thread: for the start, which waits on
// a display server that may never answer, and which must run before the process has a second
// thread (the C library takes locks everywhere once it has had one, and the display library's
// start costs a third more). A timer's signal, delivered to the thread that armed it every
// tick, checks the time; on expiry the handler writes the line to standard error and ends the
// process with the status. A terminate or hang-up signal sent meanwhile stays pending, blocked
// for the SignalWatcher that comes later; a tick that finds one brings the end to within
// `stop_timeout`, with `stop_status` and no line, as the stop itself would end the game.
class StartDeadline {
 public:
  using Milliseconds = std::chrono::milliseconds;

  struct Ends {
    Milliseconds timeout;
    int status;
    std::string line;  // without its newline; may be empty
    Milliseconds stop_timeout;
    int stop_status;
  };

  static constexpr Milliseconds kTick{100};

  // Arms it. Where no timer can be had, the start goes on unbounded.
  explicit StartDeadline(Ends ends);
  StartDeadline(const StartDeadline&) = delete;
  StartDeadline& operator=(const StartDeadline&) = delete;
  // Cancels it.
  ~StartDeadline();

  // Once cancelled, the deadline's signal never comes again, and one already sent is dropped.
  void cancel();

 private:
  static void on_tick(int signal_number, siginfo_t* info, void* context);
  // Only what a signal handler may do.
  void tick();

  const Ends ends_;
  std::atomic<std::int64_t> deadline_ns_;
  std::atomic<bool> stop_seen_ = false;
  std::atomic<int> status_;
  bool armed_ = false;
  timer_t timer_{};
  struct sigaction previous_ {};
};

}  // namespace zarn::machines::posix
