#pragma once

#include <chrono>
#include <cstdint>
#include <numeric>

#include "pc/tone_clock.h"

namespace zarn::pc {

// One period of the tone clock is kToneClockDivisor / kTimerInputHz seconds, kept as an exact
// fraction of nanoseconds (512e9 / 298295, that is 102.4e9 / 59659) so that period numbers never
// drift.
inline constexpr std::uint64_t kPeriodGcd =
    std::gcd(std::uint64_t{kToneClockDivisor} * 1'000'000'000u, std::uint64_t{kTimerInputHz});
inline constexpr std::uint64_t kPeriodNsNumerator =
    std::uint64_t{kToneClockDivisor} * 1'000'000'000u / kPeriodGcd;
inline constexpr std::uint64_t kPeriodNsDenominator = kTimerInputHz / kPeriodGcd;

// The period that a time after the clock's epoch falls in; period 0 starts at the epoch. Split
// into whole groups of periods first, so the products stay far inside 64 bits for any time.
constexpr std::uint64_t period_at(std::chrono::nanoseconds since_epoch) {
  if (since_epoch.count() <= 0) return 0;
  const auto ns = static_cast<std::uint64_t>(since_epoch.count());
  const std::uint64_t groups = ns / kPeriodNsNumerator;
  const std::uint64_t rest = ns % kPeriodNsNumerator;
  return groups * kPeriodNsDenominator + rest * kPeriodNsDenominator / kPeriodNsNumerator;
}

// The first whole nanosecond of a period: period_at(start_of_period(k)) is k.
constexpr std::chrono::nanoseconds start_of_period(std::uint64_t period) {
  const std::uint64_t groups = period / kPeriodNsDenominator;
  const std::uint64_t rest = period % kPeriodNsDenominator;
  const std::uint64_t ns =
      groups * kPeriodNsNumerator +
      (rest * kPeriodNsNumerator + kPeriodNsDenominator - 1) / kPeriodNsDenominator;
  return std::chrono::nanoseconds{static_cast<std::chrono::nanoseconds::rep>(ns)};
}

// The length of one period, rounded up to a whole nanosecond.
inline constexpr std::chrono::nanoseconds kPeriodCeiling = start_of_period(1);

static_assert(kPeriodNsNumerator * 298'295u == kPeriodNsDenominator * 512'000'000'000u);
static_assert(period_at(start_of_period(600)) == 600 &&
              period_at(start_of_period(600) - std::chrono::nanoseconds{1}) == 599);

}  // namespace zarn::pc
