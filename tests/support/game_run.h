#pragma once

#include <optional>

#include "frame/run_program.h"
#include "machine/headless/headless_machine.h"

namespace zarn::testing {

// Runs the program on a headless machine until it ends or waits for a key that is not there.
// The exit status, or none when it is waiting.
inline std::optional<int> run_until_waiting(machine::headless::HeadlessMachine& machine) {
  try {
    return frame::run_program(machine);
  } catch (const machine::headless::WaitingForKey&) {
    return std::nullopt;
  }
}

}  // namespace zarn::testing
