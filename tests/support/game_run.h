#pragma once

#include <chrono>
#include <optional>

#include "machines/headless/headless_machine.h"
#include "program/run_program.h"

namespace zarn::testing {

// Runs the program on a headless machine until it ends, waits for a key that is not there, or
// has run for the given virtual time (a match polls for ever when nobody taps). The exit
// status, or none when it stopped waiting or out of time.
inline std::optional<int> run_until_waiting(
    machines::headless::HeadlessMachine& machine,
    std::chrono::nanoseconds for_at_most = std::chrono::minutes(5)) {
  machine.clock().set_time_limit(machine.clock().now() + for_at_most);
  try {
    return program::run_program(machine);
  } catch (const machines::headless::WaitingForKey&) {
    return std::nullopt;
  } catch (const machines::headless::TimeLimitReached&) {
    return std::nullopt;
  }
}

}  // namespace zarn::testing
