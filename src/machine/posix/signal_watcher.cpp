/*
 * Turns process signals into ordinary function calls on a dedicated thread, which loops in sigwait
 * until the destructor sends it the wake signal.
 */
#include "machine/posix/signal_watcher.h"

#include <pthread.h>

namespace zarn::machine::posix {

namespace {

// Sent by the destructor to end the watching thread.
constexpr int kWakeSignal = SIGUSR2;

}  // namespace

SignalWatcher::SignalWatcher(Handlers handlers) : handlers_(std::move(handlers)) {
  sigemptyset(&watched_);
  sigaddset(&watched_, SIGINT);
  sigaddset(&watched_, SIGTERM);
  sigaddset(&watched_, SIGHUP);
  sigaddset(&watched_, kWakeSignal);
  // Blocked before the thread starts, so it inherits the mask that sigwait needs.
  pthread_sigmask(SIG_BLOCK, &watched_, &previous_mask_);
  thread_ = std::thread([this] { watch(); });
}

SignalWatcher::~SignalWatcher() {
  // If a handler is still running, the signal stays pending until the next sigwait, so join waits
  // for that handler.
  pthread_kill(thread_.native_handle(), kWakeSignal);
  thread_.join();
  // Restores the mask of the calling thread only.
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void SignalWatcher::watch() {
  for (;;) {
    int signal_number = 0;
    if (sigwait(&watched_, &signal_number) != 0) continue;
    if (signal_number == kWakeSignal) return;
    if (signal_number == SIGINT) {
      if (handlers_.interrupt) handlers_.interrupt();
    } else if (handlers_.terminate) {
      handlers_.terminate();
    }
  }
}

}  // namespace zarn::machine::posix
