#include "game/pause_loop.h"

#include <cmath>

namespace zarn::game {

void pause_loop(pc::Clock& clock, float limit) {
  // The counter goes 1, 2, ... while it is at most the limit: floor(limit) counts in all.
  const float counts = limit >= 1.0f ? std::floor(limit) : 0.0f;
  clock.spend(pc::Work::pause_step, static_cast<std::uint32_t>(counts));
}

}  // namespace zarn::game
