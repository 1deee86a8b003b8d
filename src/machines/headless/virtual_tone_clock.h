#pragma once

#include <cstdint>

#include "pc/tone_clock.h"

namespace zarn::machines::headless {

class VirtualClock;

// The tone clock in virtual time: periods counted from virtual time 0, exactly. A wait moves
// virtual time on to the start of the period it waits for.
class VirtualToneClock final : public pc::ToneClock {
 public:
  explicit VirtualToneClock(VirtualClock& clock) : clock_(clock) {}

  std::uint64_t current_period() const override;
  void wait_until_period(std::uint64_t period) override;
  std::uint16_t wait_lead_periods() const override { return wait_lead_periods_; }
  // As a real machine that lets waits go early.
  void set_wait_lead_periods(std::uint16_t periods) { wait_lead_periods_ = periods; }
  // As a busy real machine, which wakes a waiting thread this many periods late.
  void set_wake_delay_periods(std::uint64_t periods) { wake_delay_periods_ = periods; }

  // Moves virtual time on to the start of the period `count` periods after the current one.
  void advance_periods(std::uint64_t count);

 private:
  VirtualClock& clock_;
  std::uint16_t wait_lead_periods_ = 0;
  std::uint64_t wake_delay_periods_ = 0;
};

}  // namespace zarn::machines::headless
