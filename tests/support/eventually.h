#pragma once

#include <chrono>
#include <thread>

namespace zarn::testing {

// How long a test waits for another thread to get somewhere before it calls that a failure.
inline constexpr std::chrono::seconds kPatience{5};

// Waits until `holds`, true unless kPatience passed first.
template <class Holds>
bool eventually(Holds holds) {
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds{5});
  }
  return true;
}

}  // namespace zarn::testing
