#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "machine/tone_clock.h"

namespace zarn::machine {

// The tone clock of the real machine: a thread of its own that runs the period handler at every
// period boundary, epoch + k periods on steady_clock, while started. A late boundary is made up
// at once, so no period is ever lost. While stopped, the thread sleeps without a timeout.
class RealToneClock final : public ToneClock {
 public:
  using SteadyClock = std::chrono::steady_clock;

  RealToneClock();
  ~RealToneClock() override;
  RealToneClock(const RealToneClock&) = delete;
  RealToneClock& operator=(const RealToneClock&) = delete;

  void set_period_handler(PeriodHandler handler) override;
  void start() override;
  void stop() override;
  // Looks again after every period; throws ShutdownRequested once the machine shuts down.
  void wait_until(const std::function<bool()>& done) override;
  // A busy desktop may wake the program's thread a few milliseconds late: about 7 ms of lead.
  std::uint16_t wait_lead_periods() const override { return 4; }

  // Ends every wait, now and later, with ShutdownRequested.
  void shut_down();

  // The start of period 0.
  SteadyClock::time_point epoch() const { return epoch_; }
  // On the clock's own thread, the period being handled; elsewhere, the period the wall clock is
  // in.
  std::uint64_t current_period() const;

 private:
  void run();
  bool on_clock_thread() const;

  const SteadyClock::time_point epoch_ = SteadyClock::now();

  mutable std::mutex mutex_;              // guards the state below up to the handler's own lock
  std::condition_variable wake_;          // the clock's thread: started, stopped, ending
  std::condition_variable period_ended_;  // the waits of the program's thread
  bool started_ = false;
  bool ending_ = false;
  bool shut_down_ = false;
  std::uint64_t next_period_ = 0;
  std::uint64_t periods_run_ = 0;

  // Held while the handler runs, never together with mutex_, so that the handler may call
  // start() and stop() and a detach can wait for a call in progress.
  std::mutex handler_mutex_;
  PeriodHandler handler_;
  std::uint64_t handled_period_ = 0;  // the clock's thread only

  std::atomic<std::thread::id> clock_thread_id_{};
  std::thread thread_;  // last, so that it starts with everything above in place
};

}  // namespace zarn::machine
