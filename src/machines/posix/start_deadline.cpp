/*
 * Bounds the start-up with a periodic timer signal instead of a thread. The constructor installs
 * the handler and arms the timer, each tick compares the monotonic clock with the deadline, and
 * cancel() takes it all down and puts the earlier signal action back. The timer carries the
 * object's address, so the object must stay where it is while armed.
 */
#include "machines/posix/start_deadline.h"

#include <unistd.h>

namespace zarn::machines::posix {

namespace {

constexpr int kTickSignal = SIGALRM;

// Monotonic, so setting the wall clock does not move the deadline; clock_gettime may also be
// called from a signal handler.
std::int64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t ns_of(StartDeadline::Milliseconds span) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
}

}  // namespace

StartDeadline::StartDeadline(Ends ends)
    : ends_(std::move(ends)),
      deadline_ns_(monotonic_ns() + ns_of(ends_.timeout)),
      status_(ends_.status) {
  struct sigaction action {};
  action.sa_sigaction = &StartDeadline::on_tick;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  // The handler goes in before the timer exists, because SIGALRM's default action would end the
  // process.
  if (sigaction(kTickSignal, &action, &previous_) != 0) return;
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = kTickSignal;
  event.sigev_value.sival_ptr = this;
  event._sigev_un._tid = gettid();  // sigev_notify_thread_id, which this C library does not name
  if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
    sigaction(kTickSignal, &previous_, nullptr);
    return;
  }
  armed_ = true;
  const timespec tick{0, static_cast<long>(ns_of(kTick))};
  const itimerspec every_tick{tick, tick};
  timer_settime(timer_, 0, &every_tick, nullptr);
}

StartDeadline::~StartDeadline() {
  cancel();
}

void StartDeadline::cancel() {
  if (!armed_) return;
  armed_ = false;
  // The timer goes first, so that no new tick can follow the dropping of the pending one.
  timer_delete(timer_);
  // Ignoring a signal drops one that is pending; then the signal is as it was.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(kTickSignal, &ignore, nullptr);
  sigaction(kTickSignal, &previous_, nullptr);
}

void StartDeadline::on_tick(int /*signal_number*/, siginfo_t* info, void* /*context*/) {
  // Only the timer's own signal carries the deadline; one sent by anybody else carries nothing.
  if (info == nullptr || info->si_code != SI_TIMER) return;
  static_cast<StartDeadline*>(info->si_value.sival_ptr)->tick();
}

void StartDeadline::tick() {
  const std::int64_t now = monotonic_ns();
  if (!stop_seen_) {
    sigset_t pending;
    if (sigpending(&pending) == 0 &&
        (sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGHUP) == 1)) {
      stop_seen_ = true;
      status_ = ends_.stop_status;
      // With 10 s allowed and a stop timeout of 2 s, a stop found at 3 s moves the end to 5 s; one
      // found at 9 s leaves it at 10 s.
      const std::int64_t sooner = now + ns_of(ends_.stop_timeout);
      if (sooner < deadline_ns_) deadline_ns_ = sooner;
    }
  }
  if (now < deadline_ns_) return;
  if (!stop_seen_ && !ends_.line.empty()) {
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, ends_.line.data(), ends_.line.size());
    written = write(STDERR_FILENO, "\n", 1);
  }
  // Unlike exit(), this runs no destructors or exit handlers, which a signal handler could not do
  // without risking a deadlock.
  _exit(status_);
}

}  // namespace zarn::machines::posix
