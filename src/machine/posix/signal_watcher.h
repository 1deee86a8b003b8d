#pragma once

#include <signal.h>

#include <functional>
#include <thread>

namespace zarn::machine::posix {

// Takes the interrupt, terminate and hang-up signals away from their default handling for the
// life of the object: Ctrl-C in the starting terminal must never kill the game. A thread of its
// own waits for them and passes them on. Build it before any other thread starts, so that every
// thread inherits the blocked signals; destroying it gives the old handling back.
class SignalWatcher {
 public:
  struct Handlers {
    std::function<void()> interrupt;  // SIGINT
    std::function<void()> terminate;  // SIGTERM, SIGHUP
  };

  explicit SignalWatcher(Handlers handlers);
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;
  ~SignalWatcher();

 private:
  void watch();

  Handlers handlers_;
  sigset_t watched_{};
  sigset_t previous_mask_{};
  std::thread thread_;
};

}  // namespace zarn::machine::posix
