#pragma once

#include <cstdint>

#include "pc/speaker_change.h"

namespace zarn::pc {

// The timer input of the old PC, from which the tone clock and the speaker's pitches divide.
inline constexpr std::uint32_t kTimerInputHz = 1193180;
// The tone clock runs at kTimerInputHz / kToneClockDivisor, about 582.6 Hz.
inline constexpr std::uint32_t kToneClockDivisor = 2048;

// The speaker's square-wave output, driven ahead of time: the tones hand it every change with
// the tone-clock period it takes effect in, as soon as the tone is queued. Called from the
// program's thread only.
class Speaker {
 public:
  virtual ~Speaker() = default;
  // From the start of change.period on, the output is on at kTimerInputHz / divisor, or off
  // (divisor 0). Periods come in never decreasing; a period already past takes effect at once.
  virtual void schedule(const SpeakerChange& change) = 0;
  // Takes back every change scheduled for `period` or later that has not yet taken effect.
  virtual void withdraw_from(std::uint64_t period) = 0;
};

// The tone clock, as arithmetic: periods of kToneClockDivisor / kTimerInputHz s counted from
// the machine's start. Nothing ticks; a tone's start and end are period numbers, and a wait
// sleeps until the period it needs. Called from the program's thread only.
class ToneClock {
 public:
  virtual ~ToneClock() = default;
  // The period the clock is in now; never decreases.
  virtual std::uint64_t current_period() const = 0;
  // Returns once current_period() >= period (at once if it already is). Ends with
  // ShutdownRequested (machine.h) when the machine stops.
  virtual void wait_until_period(std::uint64_t period) = 0;
  // How many periods early a wait for the sounding tone to end is let go, so that a late
  // wake-up of the program's thread still queues the next tone before the sounding one ends.
  virtual std::uint16_t wait_lead_periods() const { return 0; }
};

}  // namespace zarn::pc
