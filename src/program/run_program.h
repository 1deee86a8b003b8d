#pragma once

#include "pc/machine.h"

namespace zarn::program {

// Runs one whole program on a machine, from start-up to the end sequence; returns the exit
// status.
int run_program(pc::Machine& machine);

}  // namespace zarn::program
