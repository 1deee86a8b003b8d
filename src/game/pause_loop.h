#pragma once

#include "pc/machine.h"

namespace zarn::game {

// Counts from 1 up to the limit and returns; keys typed meanwhile wait in the buffer.
void pause_loop(pc::Clock& clock, float limit);

}  // namespace zarn::game
