#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace zarn::testing {

// Simulated time for devices that each run on a thread of their own, one at a time: a device
// runs until it sleeps, then the earliest of the events due and the devices' wake-ups goes
// next. So a test of two programs over a link is deterministic and as fast as the programs.
class Simulation {
 public:
  using Handler = std::function<void()>;

  std::int64_t now_us() const { return now_us_; }
  // Runs `handler` at `at_us`, between the devices' turns.
  void at(std::int64_t at_us, Handler handler);
  // Runs each body on its own thread until every one has ended. From `end_us` on, every sleep
  // throws `over` (the bodies' programs end as if their window was closed).
  template <class Over>
  void run(const std::vector<Handler>& bodies, std::int64_t end_us) {
    run_bodies(bodies, end_us, [] { throw Over{}; });
  }
  // From a body: sleeps for `us` of simulated time, or until woken.
  void sleep(std::size_t device, std::int64_t us);
  // Ends a device's sleep now (from a handler or another device's turn).
  void wake(std::size_t device);

 private:
  struct Device {
    std::int64_t wake_at_us = 0;
    bool done = false;
  };

  void run_bodies(const std::vector<Handler>& bodies, std::int64_t end_us,
                  const std::function<void()>& throw_over);
  // The baton's holder hands it on: runs the events due before any wake-up, and returns once
  // `device` is the one to run again (or at once when it has ended).
  void pass_on(std::size_t device);

  std::mutex mutex_;
  std::condition_variable turn_changed_;
  static constexpr std::size_t kNobody = static_cast<std::size_t>(-1);
  std::size_t active_ = kNobody;
  bool all_done_ = false;
  std::int64_t now_us_ = 0;
  std::int64_t end_us_ = 0;
  bool over_ = false;
  std::function<void()> throw_over_;
  std::vector<Device> devices_;
  std::map<std::pair<std::int64_t, std::uint64_t>, Handler> events_;
  std::uint64_t next_event_ = 0;
};

}  // namespace zarn::testing
