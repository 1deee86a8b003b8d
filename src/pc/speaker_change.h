#pragma once

#include <cstdint>

namespace zarn::pc {

// One change of the speaker's output, from the start of a tone-clock period on.
struct SpeakerChange {
  std::uint64_t period = 0;
  bool on = false;
  std::uint16_t divisor = 0;  // 0 while off
  friend bool operator==(const SpeakerChange&, const SpeakerChange&) = default;
};

}  // namespace zarn::pc
