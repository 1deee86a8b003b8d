#pragma once

#include <signal.h>

#include <functional>
#include <thread>

#include "machines/posix/wake_fd.h"

namespace zarn::machines::posix {

// The interrupt, terminate and hang-up signals, blocked in every thread (Ctrl-C in the starting
// terminal must never kill the game) and read from a signalfd by a thread of its own, which
// passes them on. A signal sent before the watcher exists waits for it, pending. The thread
// ends on a wake-up of its own that nobody outside can send; the signals stay blocked after it,
// so that one arriving during the last steps of the exit cannot turn the status into a death.
class SignalWatcher {
 public:
  struct Handlers {
    std::function<void()> interrupt;  // SIGINT
    std::function<void()> terminate;  // SIGTERM, SIGHUP
  };

  // Blocks the watched signals in the calling thread: before any other thread starts, so that
  // every thread inherits the mask.
  static void block_watched_signals();

  explicit SignalWatcher(Handlers handlers);
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;
  ~SignalWatcher();

 private:
  void watch();
  void pass_on(int signal_number) const;

  Handlers handlers_;
  int signal_fd_;
  WakeFd ending_;
  std::thread thread_;  // last, so that it starts with everything above in place
};

}  // namespace zarn::machines::posix
