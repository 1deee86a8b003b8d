#include "support/countdown_tones.h"

#include <gtest/gtest.h>

#include "pc/tone_clock.h"

namespace zarn::testing {
namespace {

// The countdown's tones: 400, 500 and 600 Hz as the timer divides them, 18.2 ticks each, which
// the tones make 600 periods of the tone clock. The tests that hear them take their figures from
// the game (countdown_figures); this holds the game to them.
TEST(CountdownTonesTest, FourHundredFiveHundredAndSixHundredHertzForSixHundredPeriodsEach) {
  const std::vector<CountdownTone> tones = countdown_tones();
  ASSERT_EQ(tones.size(), 3u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const auto hz = static_cast<std::uint32_t>(400 + 100 * i);
    EXPECT_EQ(tones[i].divisor, pc::kTimerInputHz / hz) << i;
    EXPECT_EQ(tones[i].periods, 600u) << i;
  }
}

}  // namespace
}  // namespace zarn::testing
