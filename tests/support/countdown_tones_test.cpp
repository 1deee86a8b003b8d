#include "support/countdown_tones.h"

#include <gtest/gtest.h>

namespace zarn::testing {
namespace {

// What the tests of the tones heard rely on: three rising tones of one length, 400, 500 and
// 600 Hz as the timer divides them, about a second each.
TEST(CountdownTonesTest, ThreeRisingTonesOfOneLength) {
  const std::vector<CountdownTone> tones = countdown_tones();
  ASSERT_EQ(tones.size(), 3u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_NEAR(tones[i].frequency_hz(), 400.0 + 100.0 * static_cast<double>(i), 0.5) << i;
    EXPECT_EQ(tones[i].periods, tones[0].periods) << i;
  }
  EXPECT_NEAR(tones[0].seconds(), 1.0, 0.05);
}

}  // namespace
}  // namespace zarn::testing
