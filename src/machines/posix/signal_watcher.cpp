/*
 * Turns SIGINT, SIGTERM and SIGHUP into plain function calls on a thread of its own, free of the
 * limits on code in a signal handler. The signals stay blocked and are read from a signalfd, which
 * watch() polls beside ending_, and pass_on() picks the handler. The destructor signals ending_
 * and joins the thread before it closes the signalfd, which the thread may still be reading.
 */
#include "machines/posix/signal_watcher.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <new>
#include <system_error>

#include "machines/threaded/thread_start.h"

namespace zarn::machines::posix {

namespace {

sigset_t watched_signals() {
  sigset_t watched;
  sigemptyset(&watched);
  sigaddset(&watched, SIGINT);
  sigaddset(&watched, SIGTERM);
  sigaddset(&watched, SIGHUP);
  return watched;
}

int block_and_open_signal_fd() {
  // Must come before the watcher's thread starts, which inherits the mask: a signal left unblocked
  // in some thread could be delivered there instead of through the descriptor.
  SignalWatcher::block_watched_signals();
  const sigset_t watched = watched_signals();
  const int fd = signalfd(-1, &watched, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot make a signalfd");
  return fd;
}

}  // namespace

void SignalWatcher::block_watched_signals() {
  const sigset_t watched = watched_signals();
  pthread_sigmask(SIG_BLOCK, &watched, nullptr);
}

SignalWatcher::SignalWatcher(Handlers handlers)
    : handlers_(std::move(handlers)), signal_fd_(block_and_open_signal_fd()) {
  try {
    thread_ = threaded::start_thread([this] { watch(); });
  } catch (...) {
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    close(signal_fd_);
    throw;
  }
}

SignalWatcher::~SignalWatcher() {
  ending_.signal();
  thread_.join();
  close(signal_fd_);
}

void SignalWatcher::watch() {
  std::array<pollfd, 2> watched{{{signal_fd_, POLLIN, 0}, {ending_.fd(), POLLIN, 0}}};
  for (;;) {
    if (poll(watched.data(), watched.size(), -1) < 0) continue;  // EINTR
    // Ending goes first: signals that arrive in the same wake are not passed on.
    if (watched[1].revents != 0) return;
    signalfd_siginfo received{};
    while (read(signal_fd_, &received, sizeof received) == sizeof received) {
      try {
        pass_on(static_cast<int>(received.ssi_signo));
      } catch (const std::bad_alloc&) {
        // A break key that finds no memory to be queued in is lost, as a key typed into a full
        // buffer would be; the watcher must go on for the signals after it.
      }
    }
  }
}

void SignalWatcher::pass_on(int signal_number) const {
  if (signal_number == SIGINT) {
    if (handlers_.interrupt) handlers_.interrupt();
  } else if (handlers_.terminate) {
    handlers_.terminate();
  }
}

}  // namespace zarn::machines::posix
