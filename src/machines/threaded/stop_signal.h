#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

namespace zarn::machines::threaded {

// The one request to stop the program, made once from any thread (a window closed, SIGTERM,
// SIGHUP), perhaps before the program has started. Every wait of the program's thread ends on
// it: sleeps through sleep_until, condition variables through token() (the stop_token waits of
// std::condition_variable_any), file descriptors through a callback that makes one readable.
class StopSignal {
 public:
  // Runs `on_stop` once, on the requesting thread, when the stop is requested; at once when it
  // already was. Lives as long as the object it returns.
  using Callback = std::stop_callback<std::function<void()>>;

  StopSignal() = default;
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  void request() { source_.request_stop(); }
  bool requested() const { return source_.stop_requested(); }
  std::stop_token token() const { return source_.get_token(); }

  // Sleeps until the deadline; true when the stop came first (or had come already).
  template <class Clock, class Duration>
  bool sleep_until(std::chrono::time_point<Clock, Duration> deadline) {
    std::unique_lock lock(mutex_);
    woken_.wait_until(lock, source_.get_token(), deadline, [] { return false; });
    return requested();
  }

 private:
  std::stop_source source_;
  std::mutex mutex_;
  std::condition_variable_any woken_;
};

}  // namespace zarn::machines::threaded
