#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "machines/threaded/stop_signal.h"
#include "pc/machine.h"

namespace zarn::machines::threaded {

// The keyboard's first-in first-out buffer: filled by the thread that receives keystrokes,
// emptied by the program's reads. Each event is taken exactly once. A wait ends with
// ShutdownRequested once the stop is requested.
class TypeAheadBuffer final : public pc::Keyboard {
 public:
  explicit TypeAheadBuffer(const StopSignal& stop) : stop_(stop) {}

  void push(pc::KeyEvent event) {
    {
      std::scoped_lock lock(mutex_);
      events_.push_back(event);
    }
    arrived_.notify_one();
  }

  std::optional<pc::KeyEvent> poll() override {
    std::scoped_lock lock(mutex_);
    return take_locked();
  }

  pc::KeyEvent wait() override {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, stop_.token(), [this] { return !events_.empty(); });
    // Keys typed before the stop must not hold it up.
    if (stop_.requested()) throw pc::ShutdownRequested{};
    return *take_locked();
  }

  bool has_events() {
    std::scoped_lock lock(mutex_);
    return !events_.empty();
  }

  // Waits until an event is waiting (true) or the deadline has passed (false); takes nothing.
  template <class Clock, class Duration>
  bool wait_until(std::chrono::time_point<Clock, Duration> deadline) {
    std::unique_lock lock(mutex_);
    const bool arrived =
        arrived_.wait_until(lock, stop_.token(), deadline, [this] { return !events_.empty(); });
    if (stop_.requested()) throw pc::ShutdownRequested{};
    return arrived;
  }

  void discard_typed() override {
    std::scoped_lock lock(mutex_);
    events_.clear();
  }

 private:
  std::optional<pc::KeyEvent> take_locked() {
    if (events_.empty()) return std::nullopt;
    const pc::KeyEvent event = events_.front();
    events_.pop_front();
    return event;
  }

  const StopSignal& stop_;
  std::mutex mutex_;
  std::condition_variable_any arrived_;
  std::deque<pc::KeyEvent> events_;
};

}  // namespace zarn::machines::threaded
