/*
 * Hands one baton among the devices' threads. run_bodies starts them all waiting, gives device 0
 * the first turn and blocks until pass_on finds every device done. A body's sleep, or its end,
 * calls pass_on, which moves the clock to the earliest event or wake-up. Clock, events and wake
 * times are mostly used without the mutex, so during a run only the running turn or a handler may
 * touch them.
 */
#include "machines/remote/play/simulation.h"

#include <algorithm>
#include <thread>

namespace zarn::testing {

void Simulation::at(std::int64_t at_us, Handler handler) {
  // A past time becomes now; the counter keeps events of equal time in the order added.
  events_.emplace(std::make_pair(std::max(at_us, now_us_), next_event_++), std::move(handler));
}

void Simulation::wake(std::size_t device) {
  Device& d = devices_.at(device);
  d.wake_at_us = std::min(d.wake_at_us, now_us_);
}

void Simulation::sleep(std::size_t device, std::int64_t us) {
  if (over_) throw_over_();
  // At least 1 us, so sleep(0) at 100 wakes at 101 and time moves on.
  devices_.at(device).wake_at_us = now_us_ + std::max<std::int64_t>(us, 1);
  pass_on(device);
  if (over_) throw_over_();
}

void Simulation::pass_on(std::size_t device) {
  for (;;) {
    std::size_t next = kNobody;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
      if (devices_[i].done) continue;
      if (next == kNobody || devices_[i].wake_at_us < devices_[next].wake_at_us) next = i;
    }
    // An event wins a tie with a wake-up, and leftover events still run after the last device
    // ends.
    const bool event_first = !events_.empty() && (next == kNobody || events_.begin()->first.first <=
                                                                         devices_[next].wake_at_us);
    if (event_first) {
      // Taken out before it runs, with the mutex free, so the handler may add events.
      auto node = events_.extract(events_.begin());
      now_us_ = std::max(now_us_, node.key().first);
      node.mapped()();
      continue;
    }
    std::unique_lock lock(mutex_);
    if (next == kNobody) {
      all_done_ = true;
      active_ = kNobody;
      turn_changed_.notify_all();
      return;
    }
    now_us_ = std::max(now_us_, devices_[next].wake_at_us);
    if (now_us_ >= end_us_ && !over_) {
      // Every device wakes now and finds the simulation over.
      over_ = true;
      for (Device& d : devices_) d.wake_at_us = now_us_;
    }
    if (next == device) return;
    active_ = next;
    turn_changed_.notify_all();
    if (devices_[device].done) return;
    turn_changed_.wait(lock, [&] { return active_ == device; });
    return;
  }
}

void Simulation::run_bodies(const std::vector<Handler>& bodies, std::int64_t end_us,
                            const std::function<void()>& throw_over) {
  end_us_ = end_us;
  throw_over_ = throw_over;
  devices_.assign(bodies.size(), Device{});
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    threads.emplace_back([this, i, &bodies] {
      {
        std::unique_lock lock(mutex_);
        turn_changed_.wait(lock, [&] { return active_ == i; });
      }
      bodies[i]();
      devices_[i].done = true;
      pass_on(i);
    });
  }
  {
    std::unique_lock lock(mutex_);
    active_ = 0;
    turn_changed_.notify_all();
    turn_changed_.wait(lock, [&] { return all_done_; });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace zarn::testing
