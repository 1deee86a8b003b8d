#include "pc/tone_periods.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zarn::pc {
namespace {

using std::chrono::nanoseconds;

TEST(TonePeriods, PeriodsAreExactFractionsOfTheTimerInput) {
  const struct {
    std::uint64_t period;
    std::int64_t start_ns;  // period x 2048e9 / 1193180, rounded up
  } cases[] = {
      {0, 0},
      {1, 1'716'422},                            // 1716421.7...
      {32, 54'925'494},                          // one clock tick of 18.2 Hz
      {600, 1'029'852'998},                      // a countdown tone, 1.0299 s
      {59'659, 102'400'000'000},                 // a whole number of nanoseconds
      {65'535, 112'485'693'693},                 // the longest tone
      {20'973'960, 36'000'159'305'386},          // ten hours
      {20'973'960'000, 36'000'159'305'385'609},  // ten thousand hours, still exact
  };
  for (const auto& c : cases) {
    EXPECT_EQ(start_of_period(c.period), nanoseconds{c.start_ns}) << c.period;
    EXPECT_EQ(period_at(nanoseconds{c.start_ns}), c.period) << c.period;
    if (c.period > 0) {
      EXPECT_EQ(period_at(nanoseconds{c.start_ns - 1}), c.period - 1) << c.period;
    }
  }
}

TEST(TonePeriods, TimesBeforeTheEpochAreInPeriodZero) {
  EXPECT_EQ(period_at(nanoseconds{-5}), 0u);
}

}  // namespace
}  // namespace zarn::pc
