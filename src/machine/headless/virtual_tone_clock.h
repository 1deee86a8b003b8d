#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "machine/tone_clock.h"

namespace zarn::machine::headless {

class VirtualClock;

// Thrown by a tone wait that has gone on for kWaitLimitPeriods without its condition holding:
// a wait that would never end on the real machine.
class EndlessToneWait : public std::runtime_error {
 public:
  EndlessToneWait() : std::runtime_error("a tone wait never ends") {}
};

// The tone clock in virtual time: whenever the virtual clock moves past period boundaries while
// the tone clock is started, the period handler runs once for each, in order. Periods are
// counted from virtual time 0, exactly.
class VirtualToneClock final : public ToneClock {
 public:
  static constexpr std::uint64_t kWaitLimitPeriods = std::uint64_t{1} << 20;

  explicit VirtualToneClock(VirtualClock& clock);
  ~VirtualToneClock() override;
  VirtualToneClock(const VirtualToneClock&) = delete;
  VirtualToneClock& operator=(const VirtualToneClock&) = delete;

  void set_period_handler(PeriodHandler handler) override { handler_ = std::move(handler); }
  void start() override { started_ = true; }
  void stop() override { started_ = false; }
  // Moves virtual time on one period boundary at a time until done() holds.
  void wait_until(const std::function<bool()>& done) override;
  std::uint16_t wait_lead_periods() const override { return wait_lead_periods_; }
  // As a real machine that lets waits go early.
  void set_wait_lead_periods(std::uint16_t periods) { wait_lead_periods_ = periods; }

  bool started() const { return started_; }
  // The period virtual time is in; while the handler runs, the period being handled.
  std::uint64_t period() const { return period_; }
  std::chrono::nanoseconds now() const;
  // Moves virtual time on to the start of the period `count` periods after the current one.
  void advance_periods(std::uint64_t count);

 private:
  std::uint16_t wait_lead_periods_ = 0;
  void catch_up(std::chrono::nanoseconds now);

  VirtualClock& clock_;
  PeriodHandler handler_;
  bool started_ = false;
  std::uint64_t period_ = 0;
};

}  // namespace zarn::machine::headless
