#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace zarn::machines::threaded {

// The machine's own time: the steady clock less the time the machine could not run (the
// process stopped by Ctrl-Z or SIGSTOP until SIGCONT). The program's pacing, the tone clock and
// the audio output all read it, so that after a stop all three go on together from where they
// were. Laptop suspend needs nothing here: the steady clock does not count it on Linux.
//
// A stop cannot be caught, and no clock leaves it out, so it is seen afterwards: a thread that
// expected to run again by a time (the end of a sleep, the next audio callback) reads the clock
// much later than that, and nobody in the machine was seen running in between. Every read is a
// sign of life, so a thread held up while others run is no stop. The time lost is all the time
// since the last sign of life: what the machine did not see of it, it has not lived, and a clock
// that took up again any later would run ahead of the audio stream, which stopped where it was.
// The stream's last buffer is a sign of life to its end: it plays on by itself, stopped or not,
// and a clock that lost it too would fall behind the stream by that much.
// A gap below kStopThreshold, well above any scheduling delay, passes as time.
//
// Times are steady_clock time points shifted by the time lost, so that durations between them
// are the machine's. Any thread; the lock is held only inside each method.
class RunningTime {
 public:
  using SteadyClock = std::chrono::steady_clock;
  using TimePoint = SteadyClock::time_point;
  using SteadySource = std::function<TimePoint()>;

  static constexpr std::chrono::milliseconds kStopThreshold{250};
  // The longest sleep of a wait for a machine time: with nothing else running, a stop during it
  // is measured from its start, so that much of the machine's time may be lived again.
  static constexpr std::chrono::milliseconds kLongestSleep{50};

  // `steady` stands for the steady clock in tests.
  explicit RunningTime(SteadySource steady = SteadyClock::now) : steady_(std::move(steady)) {
    last_seen_ = steady_();
  }
  RunningTime(const RunningTime&) = delete;
  RunningTime& operator=(const RunningTime&) = delete;

  // The machine's time now. Never decreases.
  TimePoint now() {
    std::scoped_lock lock(mutex_);
    return read_locked(steady_());
  }
  // The same, from a thread that expected to run again by `expected` on the steady clock: a
  // read far later than that is a stop, unless another thread was seen running meanwhile.
  TimePoint now_expected_by(TimePoint expected) {
    std::scoped_lock lock(mutex_);
    return read_locked(steady_expected_by_locked(expected));
  }
  // From an audio callback, which hands the stream a buffer that plays on by itself for
  // `buffer`: the machine's time now, read as by now_expected_by(*expected) (as by now()
  // without it), and the steady time the buffer ends at, until which the machine lives. One
  // reading of the clock for both: a stop that came between two would be taken for the buffer's
  // time and never counted.
  struct Handover {
    TimePoint now;
    TimePoint buffer_end;
  };
  Handover now_handing_over(std::optional<TimePoint> expected, std::chrono::nanoseconds buffer) {
    std::scoped_lock lock(mutex_);
    const TimePoint steady = expected ? steady_expected_by_locked(*expected) : steady_();
    const TimePoint now = read_locked(steady);
    last_seen_ = std::max(last_seen_, steady + buffer);
    return {now, steady + buffer};
  }
  // Where a machine time falls on the steady clock, as far as stops are known now.
  TimePoint steady_of(TimePoint machine_time) {
    std::scoped_lock lock(mutex_);
    return machine_time + lost_;
  }
  std::chrono::nanoseconds lost() {
    std::scoped_lock lock(mutex_);
    return lost_;
  }

  // Sleeps until the machine's time reaches `deadline`, through `sleep(steady deadline)`, which
  // returns true when it ended for a reason of its own (a key, the stop request): then so does
  // this. A stop during the sleep moves its end by the time lost.
  template <class Sleep>
  bool sleep_until(TimePoint deadline, Sleep sleep) {
    // Seen running at the start of the first sleep, so that a sleep that ends at once, its end
    // already past, finds no stop since the last read long ago.
    TimePoint running = seen_now();
    for (;;) {
      const TimePoint wake = std::min(steady_of(deadline), running + kLongestSleep);
      const bool own_reason = sleep(wake);
      // Read as one that expected to run by `wake` whatever ended the sleep: a key typed while
      // the process was stopped ends it at once on the continue, and a plain read then would
      // pass the stop for time lived.
      const TimePoint now = now_expected_by(wake);
      if (own_reason) return true;
      if (now >= deadline) return false;
      // This thread runs on from that read to the next sleep: a stop that falls in between is
      // found here, where a plain read would pass it for time lived.
      running = seen_expected_by(steady_of(now));
    }
  }

 private:
  // The steady clock now, as a sign of life.
  TimePoint seen_now() {
    std::scoped_lock lock(mutex_);
    return seen_locked(steady_());
  }
  // The same, from a thread that expected to run by `expected`.
  TimePoint seen_expected_by(TimePoint expected) {
    std::scoped_lock lock(mutex_);
    return seen_locked(steady_expected_by_locked(expected));
  }
  TimePoint seen_locked(TimePoint steady) {
    last_seen_ = std::max(last_seen_, steady);
    return steady;
  }

  // A read far later than `expected` is a stop, unless another thread was seen running
  // meanwhile: all the time since the last sign of life is lost.
  TimePoint steady_expected_by_locked(TimePoint expected) {
    const TimePoint steady = steady_();
    if (steady - std::max(last_seen_, expected) > kStopThreshold) lost_ += steady - last_seen_;
    return steady;
  }

  TimePoint read_locked(TimePoint steady) {
    last_seen_ = std::max(last_seen_, steady);
    last_read_ = std::max(last_read_, steady - lost_);
    return last_read_;
  }

  const SteadySource steady_;
  std::mutex mutex_;
  std::chrono::nanoseconds lost_{0};
  TimePoint last_seen_;  // on the steady clock; may lie ahead of it (now_handing_over)
  TimePoint last_read_;  // the machine's time last given
};

}  // namespace zarn::machines::threaded
