#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include "errors/call_site.h"

#include "machine/tone_clock.h"

namespace zarn::sound {

// The speaker's tones: a queue of tone records that the tone clock plays one period at a time
// while the program goes on. play_tone and stop_tones run on the program's thread; the period
// step runs on the tone clock's.
class Tones {
 public:
  Tones(machine::Speaker& speaker, machine::ToneClock& clock);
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

  // True from the queueing of a tone until the clock finds the queue empty or stop_tones.
  bool playing() const;

  static constexpr std::size_t kQueueCapacity = 38;

 private:
  struct Record {
    std::uint16_t length_periods = 0;
    std::uint16_t divisor = 0;
  };

  void period_step();
  // Two tones queued, or more than a period (and the machine's lead) left of the sounding one.
  bool busy_locked(std::uint16_t lead_periods) const;
  void append_locked(Record record);

  machine::Speaker& speaker_;
  machine::ToneClock& clock_;

  mutable std::mutex mutex_;  // everything below; the tone clock's thread shares it
  std::array<Record, kQueueCapacity> queue_{};
  std::size_t first_ = 0;
  std::size_t queued_ = 0;
  std::uint32_t left_periods_ = 0;
  bool playing_ = false;
};

}  // namespace zarn::sound
