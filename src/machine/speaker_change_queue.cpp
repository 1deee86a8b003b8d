/*
 * Passes speaker changes between threads through a ring under one mutex: first_ marks the oldest
 * record, size_ counts those waiting, and a new one goes in just behind them.
 */
#include "machine/speaker_change_queue.h"

#include <algorithm>

namespace zarn::machine {

void SpeakerChangeQueue::set_listening(bool listening) {
  std::scoped_lock lock(mutex_);
  listening_ = listening;
  if (!listening) size_ = 0;
}

void SpeakerChangeQueue::push(const SpeakerChange& change) {
  std::scoped_lock lock(mutex_);
  if (!listening_) return;
  // After a change for period 9, a late one for period 7 is stored as 9.
  last_period_ = std::max(last_period_, change.period);
  if (size_ == kCapacity) {
    first_ = (first_ + 1) % kCapacity;
    --size_;
  }
  ring_[(first_ + size_) % kCapacity] = {last_period_, change.on, change.divisor};
  ++size_;
}

std::size_t SpeakerChangeQueue::take(std::span<SpeakerChange> out) {
  std::scoped_lock lock(mutex_);
  const std::size_t count = std::min(out.size(), size_);
  for (std::size_t i = 0; i < count; ++i) out[i] = ring_[(first_ + i) % kCapacity];
  first_ = (first_ + count) % kCapacity;
  size_ -= count;
  return count;
}

}  // namespace zarn::machine
