/*
 * Holds scheduled speaker changes in period order under one mutex. Pushes and withdrawals work at
 * the back of the ring and taking works at the front, so it stays sorted.
 */
#include "machines/threaded/speaker_change_queue.h"

#include <algorithm>

namespace zarn::machines::threaded {

void SpeakerChangeQueue::set_listening(bool listening) {
  std::scoped_lock lock(mutex_);
  listening_ = listening;
  if (!listening) ring_.clear();
}

void SpeakerChangeQueue::push(const pc::SpeakerChange& change) {
  std::scoped_lock lock(mutex_);
  if (!listening_) return;
  // After a withdrawal, changes may again start from its period, but not before what was
  // taken out.
  const std::uint64_t earliest = ring_.empty() ? last_taken_period_ : ring_.back().period;
  if (ring_.full()) ring_.pop_front();
  // Raises an earlier period to the floor: with 12 at the back, a change for 10 is stored as 12.
  ring_.push_back({std::max(earliest, change.period), change.on, change.divisor});
}

void SpeakerChangeQueue::withdraw_from(std::uint64_t period) {
  std::scoped_lock lock(mutex_);
  // Equal is already late: after period 8 was taken, withdrawing from 8 counts once. taken_any_
  // keeps the initial 0 from counting as taken.
  if (taken_any_ && last_taken_period_ >= period) ++late_withdrawals_;
  while (!ring_.empty() && ring_.back().period >= period) ring_.pop_back();
}

bool SpeakerChangeQueue::empty() {
  std::scoped_lock lock(mutex_);
  return ring_.empty();
}

std::uint64_t SpeakerChangeQueue::late_withdrawals() {
  std::scoped_lock lock(mutex_);
  return late_withdrawals_;
}

}  // namespace zarn::machines::threaded
