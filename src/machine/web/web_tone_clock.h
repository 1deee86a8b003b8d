#pragma once

#include <cstdint>

#include "machine/tone_clock.h"

namespace zarn::machine::web {

// The tone clock of the page, counted from the page's clock: the periods that have passed
// while it was started are handled, in order, whenever the program next asks the machine for
// anything (a page has no thread that could tick).
class WebToneClock final : public ToneClock {
 public:
  WebToneClock();

  void set_period_handler(PeriodHandler handler) override { handler_ = std::move(handler); }
  void start() override;
  void stop() override { started_ = false; }
  void wait_until(const std::function<bool()>& done) override;
  // The browser's timers may wake the program a few milliseconds late.
  std::uint16_t wait_lead_periods() const override { return 4; }

  // Runs the handler for every period boundary passed since the last look.
  void catch_up();
  // The period being handled, or else the one the page's clock is in.
  std::uint64_t current_period() const;

 private:
  std::uint64_t period_now() const;

  double epoch_ms_;
  PeriodHandler handler_;
  bool started_ = false;
  bool handling_ = false;
  std::uint64_t next_period_ = 0;
  std::uint64_t handled_period_ = 0;
};

}  // namespace zarn::machine::web
