#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/fixed_ring.h"
#include "errors/call_site.h"
#include "pc/tone_clock.h"

namespace zarn::sound {

// The speaker's tones on an arithmetic timeline: each tone's first and last period are fixed
// when it is queued, and its speaker changes go to the speaker at once, ahead of time. What the
// old tone clock did period by period (taking records out, counting down, switching off) is
// read off the timeline at the current period, so no clock has to tick. Program's thread only.
class Tones {
 public:
  Tones(pc::Speaker& speaker, pc::ToneClock& clock);
  ~Tones();
  Tones(const Tones&) = delete;
  Tones& operator=(const Tones&) = delete;

  // Queues a tone of `frequency` Hz lasting about `duration_ticks` clock ticks of 18.2 Hz, after
  // waiting until at most one tone is queued and the sounding one has at most a period left. A
  // zero duration silences everything. "Illegal function call" for a negative duration, one
  // that rounds above 65535, or a frequency from 1 to 36 or below 0.
  void play_tone(std::int16_t frequency, float duration_ticks,
                 const errors::CallSite& where = errors::CallSite::current());
  // Silences the speaker at once and empties the queue.
  void stop_tones();
  // The line editor's bell: a short beep through the queue, returning once it has sounded.
  void ring_bell();
  // Returns once every queued tone has sounded.
  void wait_for_silence();

  // True from the queueing of a tone until the period its last queued tone ends in, or
  // stop_tones.
  bool playing() const;

  // Records waiting for their turn, the sounding tone not counted. Never reached: a call
  // waits until at most one is queued.
  static constexpr std::size_t kQueueCapacity = 38;

 private:
  // A tone sounds from period `start` up to, not including, `end`.
  struct Span {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
  };

  // Whether the last queued tone has yet to end by `period`.
  bool sounding_at(std::uint64_t period) const;
  // The old clock's counts as they stand once period `period` has been handled.
  std::size_t queued_at(std::uint64_t period) const;
  std::uint64_t left_at(std::uint64_t period) const;
  bool busy_at(std::uint64_t period, std::uint16_t lead_periods) const;
  // Sleeps until the first period from now on at which `holds` is true, and returns it. The
  // counts change only at a tone's start, its end, and where its countdown crosses the busy
  // threshold, so only those periods are looked at.
  std::uint64_t wait_for(const std::function<bool(std::uint64_t)>& holds,
                         std::uint16_t lead_periods);
  void forget_ended(std::uint64_t period);
  // Queues a tone as the old clock would have at period `now`.
  void append(std::uint64_t now, std::uint16_t length, std::uint16_t divisor);

  pc::Speaker& speaker_;
  pc::ToneClock& clock_;
  // The tones not yet ended, oldest first, back to back from the sounding one on.
  base::FixedRing<Span, kQueueCapacity + 1> timeline_;
};

}  // namespace zarn::sound
