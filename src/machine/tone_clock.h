#pragma once

#include <cstdint>
#include <functional>

namespace zarn::machine {

// The timer input of the old PC, from which the tone clock and the speaker's pitches divide.
inline constexpr std::uint32_t kTimerInputHz = 1193180;
// The tone clock runs at kTimerInputHz / kToneClockDivisor, about 582.6 Hz.
inline constexpr std::uint32_t kToneClockDivisor = 2048;

// The speaker's square-wave output.
class Speaker {
 public:
  virtual ~Speaker() = default;
  // Switches the output on at kTimerInputHz / divisor, or off (the divisor is then ignored).
  // Takes effect in the tone-clock period in which it is called: from the period handler, the
  // period being handled.
  virtual void set_output(bool on, std::uint16_t divisor) = 0;
};

// The periodic driver of the tones. While started, it calls the period handler once every
// period, on a thread of its own in the real machine and in virtual time in the headless one.
class ToneClock {
 public:
  using PeriodHandler = std::function<void()>;

  virtual ~ToneClock() = default;
  // Set once, before the first start. Setting an empty handler detaches the old one and returns
  // only once no call of it is in progress (not to be done from the handler itself).
  virtual void set_period_handler(PeriodHandler handler) = 0;
  // Both may be called from the period handler. A start while stopped makes the handler run from
  // the next period boundary on; a start while running changes nothing.
  virtual void start() = 0;
  virtual void stop() = 0;
  // Blocks the program's thread until done() holds, looking again after every period; ends no
  // later than one period after it holds.
  virtual void wait_until(const std::function<bool()>& done) = 0;
  // How many periods early a wait for the sounding tone to end may be let go, so that a late
  // wake-up of the waiting thread still queues the next tone before the clock looks for it.
  virtual std::uint16_t wait_lead_periods() const { return 0; }
};

}  // namespace zarn::machine
