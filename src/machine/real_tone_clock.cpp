#include "machine/real_tone_clock.h"

#include "machine/machine.h"
#include "machine/tone_periods.h"

namespace zarn::machine {

RealToneClock::RealToneClock() : thread_([this] { run(); }) {}

RealToneClock::~RealToneClock() {
  {
    std::scoped_lock lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RealToneClock::set_period_handler(PeriodHandler handler) {
  std::scoped_lock lock(handler_mutex_);
  handler_ = std::move(handler);
}

void RealToneClock::start() {
  // From the handler, the boundary after the one being handled; the clock may be catching up.
  const std::uint64_t now = current_period();
  {
    std::scoped_lock lock(mutex_);
    if (started_) return;
    started_ = true;
    next_period_ = now + 1;
  }
  wake_.notify_all();
}

void RealToneClock::stop() {
  {
    std::scoped_lock lock(mutex_);
    started_ = false;
  }
  wake_.notify_all();
}

void RealToneClock::wait_until(const std::function<bool()>& done) {
  for (;;) {
    std::uint64_t seen = 0;
    {
      std::scoped_lock lock(mutex_);
      seen = periods_run_;
    }
    // done() takes the tone queue's lock, which the handler holds while it calls start() and
    // stop(): it must run without ours.
    if (done()) return;
    std::unique_lock lock(mutex_);
    // The timeout keeps looking once a period even while the clock is stopped.
    period_ended_.wait_for(lock, kPeriodCeiling,
                           [&] { return shut_down_ || periods_run_ != seen; });
    if (shut_down_) throw ShutdownRequested{};
  }
}

void RealToneClock::shut_down() {
  {
    std::scoped_lock lock(mutex_);
    shut_down_ = true;
  }
  period_ended_.notify_all();
}

std::uint64_t RealToneClock::current_period() const {
  if (on_clock_thread()) return handled_period_;
  return period_at(SteadyClock::now() - epoch_);
}

bool RealToneClock::on_clock_thread() const {
  return clock_thread_id_.load() == std::this_thread::get_id();
}

void RealToneClock::run() {
  clock_thread_id_.store(std::this_thread::get_id());
  std::unique_lock lock(mutex_);
  while (!ending_) {
    if (!started_) {
      wake_.wait(lock);
      continue;
    }
    const auto due = epoch_ + start_of_period(next_period_);
    if (SteadyClock::now() < due) {
      // Woken early by a start or stop, or spuriously: look at everything again.
      wake_.wait_until(lock, due);
      continue;
    }
    const std::uint64_t period = next_period_++;
    lock.unlock();
    {
      std::scoped_lock handler_lock(handler_mutex_);
      handled_period_ = period;
      if (handler_) handler_();
    }
    lock.lock();
    ++periods_run_;
    period_ended_.notify_all();
  }
}

}  // namespace zarn::machine
