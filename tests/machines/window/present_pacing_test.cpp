/*
 * Checks how presents are held to the display's refresh: set_refresh_rate() gives the interval,
 * presented() starts it, and may_present() and wait_from() tell whether it has passed and how long
 * is left. Times are handed in, so no test sleeps.
 */
#include "machines/window/present_pacing.h"

#include <gtest/gtest.h>

namespace zarn::machines::window {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(PresentPacing, OnePresentPerRefreshOfTheDisplay) {
  struct Case {
    int reported_hertz;
    nanoseconds interval;
  };
  // The interval is a second divided by the rate, cut to whole nanoseconds: 1,000,000,000 / 60
  // gives 16,666,666. Rates of 0, -1, 1 and 100000 are not believed and get the interval of 60 Hz.
  const Case cases[] = {
      {60, nanoseconds(16'666'666)},     {75, nanoseconds(13'333'333)},
      {144, nanoseconds(6'944'444)},     {24, nanoseconds(41'666'666)},
      {0, nanoseconds(16'666'666)},  // unknown
      {-1, nanoseconds(16'666'666)},     {1, nanoseconds(16'666'666)},
      {100000, nanoseconds(16'666'666)},
  };
  for (const Case& c : cases) {
    PresentPacing pacing;
    pacing.set_refresh_rate(c.reported_hertz);
    EXPECT_EQ(pacing.interval(), c.interval) << c.reported_hertz << " Hz";
  }
}

TEST(PresentPacing, TheFirstPresentAndOneAfterAQuietSpellGoAtOnce) {
  PresentPacing pacing;
  const auto start = PresentPacing::SteadyClock::now();
  EXPECT_TRUE(pacing.may_present(start));
  EXPECT_EQ(pacing.wait_from(start), milliseconds(0));
  pacing.presented(start);
  const auto later = start + milliseconds(500);
  EXPECT_TRUE(pacing.may_present(later));
  EXPECT_EQ(pacing.wait_from(later), milliseconds(0));
}

TEST(PresentPacing, APresentSoonAfterAnotherWaitsForTheNextRefresh) {
  PresentPacing pacing;
  pacing.set_refresh_rate(60);
  const auto start = PresentPacing::SteadyClock::now();
  pacing.presented(start);
  struct Case {
    nanoseconds since_present;
    bool may_present;
    milliseconds wait;
  };
  // The wait is rounded up to whole milliseconds: 1 ms after a present 15,666,666 ns are left,
  // which makes 16. Rounded down, the last 666,666 ns would give a wait of 0 while may_present()
  // still says no.
  const Case cases[] = {
      {nanoseconds(0), false, milliseconds(17)},
      {milliseconds(1), false, milliseconds(16)},
      {nanoseconds(16'000'001), false, milliseconds(1)},
      {nanoseconds(16'666'665), false, milliseconds(1)},
      {nanoseconds(16'666'666), true, milliseconds(0)},
      {milliseconds(17), true, milliseconds(0)},
  };
  for (const Case& c : cases) {
    const auto now = start + c.since_present;
    EXPECT_EQ(pacing.may_present(now), c.may_present) << c.since_present.count() << " ns";
    EXPECT_EQ(pacing.wait_from(now), c.wait) << c.since_present.count() << " ns";
  }
}

}  // namespace
}  // namespace zarn::machines::window
