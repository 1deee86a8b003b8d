#pragma once

#include <ostream>

#include "pc/speaker_change.h"

namespace zarn::pc {

// Readable failures: "period 601 on 2982" or "period 1201 off".
inline void PrintTo(const SpeakerChange& change, std::ostream* out) {
  *out << "period " << change.period << (change.on ? " on " : " off");
  if (change.on) *out << change.divisor;
}

}  // namespace zarn::pc
