#pragma once

#include <chrono>

#include "pc/machine.h"

namespace zarn::pc {

// What one unit of the program's busy work costs on the machine being imitated: a pause of
// 10000 counts lasts 0.5 s, 20000 lasts 1 s, the 40000 passes of a timed match 10 s and the end
// prompt's 200 x 1000 steps 0.5 s.
inline constexpr std::chrono::nanoseconds kPauseStepCost{50'000};
inline constexpr std::chrono::nanoseconds kPollPassCost{250'000};
inline constexpr std::chrono::nanoseconds kPromptStepCost{2'500};

constexpr std::chrono::nanoseconds cost_of(Work work, std::uint32_t count) {
  switch (work) {
    case Work::pause_step:
      return kPauseStepCost * count;
    case Work::poll_pass:
      return kPollPassCost * count;
    case Work::prompt_step:
      return kPromptStepCost * count;
  }
  return {};
}

// How many units of work, each costing `cost`, lie between their start and `elapsed` after it:
// the pass that follows that many is the first to see what happened then. At most `count`.
constexpr std::uint32_t units_to_reach(std::chrono::nanoseconds elapsed,
                                       std::chrono::nanoseconds cost, std::uint32_t count) {
  if (elapsed <= std::chrono::nanoseconds::zero()) return 0;
  const auto units = (elapsed + cost - std::chrono::nanoseconds{1}) / cost;
  return units < count ? static_cast<std::uint32_t>(units) : count;
}

}  // namespace zarn::pc
