#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "base/fixed_ring.h"
#include "pc/speaker_change.h"

namespace zarn::machines::threaded {

// The speaker's changes on their way from the program's thread, which schedules them ahead of
// time, to the audio callback, which takes each one when the buffer it falls in is rendered.
// The lock is held only to copy a few records, so the callback never waits long.
class SpeakerChangeQueue {
 public:
  // Far more than the changes of a full tone queue (two a tone).
  static constexpr std::size_t kCapacity = 512;

  // While nobody takes changes out (no audio device), they are not kept.
  void set_listening(bool listening);

  // Periods come out never decreasing. When full, the oldest change goes: the latest state of
  // the speaker is what must not be lost.
  void push(const pc::SpeakerChange& change);
  // Takes back the changes of `period` and later that have not been taken out.
  void withdraw_from(std::uint64_t period);
  // Whether any change waits.
  bool empty();
  // Withdrawals that came after a change they would have taken back had been taken out: the
  // stream had run ahead of the program's clock by more than the program's lead.
  std::uint64_t late_withdrawals();

  // Moves the oldest changes for which due(period) holds into `out`, stopping at the first that
  // is not due; returns how many.
  template <class Due>
  std::size_t take_due(std::span<pc::SpeakerChange> out, Due due) {
    std::scoped_lock lock(mutex_);
    std::size_t count = 0;
    while (count < out.size() && !ring_.empty() && due(ring_.front().period)) {
      out[count++] = ring_.front();
      last_taken_period_ = ring_.front().period;
      taken_any_ = true;
      ring_.pop_front();
    }
    return count;
  }

 private:
  std::mutex mutex_;
  base::FixedRing<pc::SpeakerChange, kCapacity> ring_;
  std::uint64_t last_taken_period_ = 0;
  bool taken_any_ = false;
  std::uint64_t late_withdrawals_ = 0;
  bool listening_ = false;
};

}  // namespace zarn::machines::threaded
