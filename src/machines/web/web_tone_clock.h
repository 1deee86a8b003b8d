#pragma once

#include <cstdint>

#include "machines/web/page_turns.h"
#include "pc/tone_clock.h"

namespace zarn::machines::web {

// Where the periods of a run's tone clock fall on the page's clock, in milliseconds.
class PeriodTimes {
 public:
  virtual ~PeriodTimes() = default;
  virtual double start_ms(std::uint64_t period) = 0;
  // The speaker sounds `hz` from `period` on, at `at_ms` on the page's clock.
  virtual void sounds(double /*hz*/, std::uint64_t /*period*/, double /*at_ms*/) {}
};

// The tone clock of the page: periods counted from the page's clock at the machine's start.
class WebToneClock final : public pc::ToneClock, public PeriodTimes {
 public:
  explicit WebToneClock(PageTurns turns = {});

  std::uint64_t current_period() const override;
  // Gives the browser its turn until the period begins.
  void wait_until_period(std::uint64_t period) override;
  // A browser's timers fire a few milliseconds late, more while it draws or collects garbage:
  // about 14 ms of lead.
  std::uint16_t wait_lead_periods() const override { return 8; }

  // Where a period begins on the page's clock, in milliseconds.
  double start_ms(std::uint64_t period) override { return period_start_ms(period); }
  double period_start_ms(std::uint64_t period) const;

 private:
  std::uint64_t period_at_ms(double now_ms) const;

  PageTurns turns_;
  double epoch_ms_;
};

}  // namespace zarn::machines::web
