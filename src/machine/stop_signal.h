#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zarn::machine {

// Set once when the machine shuts down; sleeps of the program's thread end early on it.
class StopSignal {
 public:
  void request() {
    {
      std::scoped_lock lock(mutex_);
      requested_ = true;
    }
    changed_.notify_all();
  }

  bool requested() const {
    std::scoped_lock lock(mutex_);
    return requested_;
  }

  // Sleeps until the deadline; true when the stop came first.
  template <class Clock, class Duration>
  bool sleep_until(std::chrono::time_point<Clock, Duration> deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [this] { return requested_; });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool requested_ = false;
};

}  // namespace zarn::machine
