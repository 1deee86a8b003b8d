#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "machine/speaker_change.h"

namespace zarn::machine {

// The speaker's changes on their way from the tone clock and the program's thread to the audio
// callback. The lock is held only to copy a few records, so the callback never waits long.
class SpeakerChangeQueue {
 public:
  // Far more than the changes of the few milliseconds between two audio callbacks.
  static constexpr std::size_t kCapacity = 512;

  // While nobody takes changes out (no audio device), they are not kept.
  void set_listening(bool listening);

  // Periods come out never decreasing, even from two threads. When full, the oldest change
  // goes: the latest state of the speaker is what must not be lost.
  void push(const SpeakerChange& change);

  // Moves the oldest changes into `out`; returns how many.
  std::size_t take(std::span<SpeakerChange> out);

 private:
  std::mutex mutex_;
  std::array<SpeakerChange, kCapacity> ring_{};
  std::size_t first_ = 0;
  std::size_t size_ = 0;
  std::uint64_t last_period_ = 0;
  bool listening_ = false;
};

}  // namespace zarn::machine
