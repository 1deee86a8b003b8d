/*
 * Drives a tone clock from simulated time and notes the period at each run of its handler. Time
 * moves when a test spends work, advances periods or waits for a condition, so the results are
 * exact and need no real delay. The handler runs while the clock is started, once for a boundary
 * crossed. The last test uses a whole headless machine to see which speaker outputs are logged.
 */
#include "machine/headless/virtual_tone_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/headless/headless_machine.h"
#include "machine/tone_periods.h"
#include "support/speaker_change_print.h"

namespace zarn::machine::headless {
namespace {

class VirtualToneClockTest : public ::testing::Test {
 protected:
  VirtualToneClockTest() {
    // Reading the period inside the handler also shows that the clock has already moved on to the
    // new period when it calls.
    tone_clock.set_period_handler([this] { handled.push_back(tone_clock.period()); });
  }

  VirtualClock clock;
  VirtualToneClock tone_clock{clock};
  std::vector<std::uint64_t> handled;
};

TEST_F(VirtualToneClockTest, BusyWorkRunsTheHandlerOncePerBoundaryCrossedInOrder) {
  tone_clock.start();
  clock.spend(Work::prompt_step, 1000);  // 2.5 ms: past the boundary of period 1
  EXPECT_EQ(handled, (std::vector<std::uint64_t>{1}));
  clock.spend(Work::pause_step, 100);  // 5 ms more, to 7.5 ms: periods 2, 3 and 4
  EXPECT_EQ(handled, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  EXPECT_EQ(tone_clock.period(), 4u);
}

TEST_F(VirtualToneClockTest, NothingRunsWhileStoppedAndAStartWaitsForTheNextBoundary) {
  clock.spend(Work::pause_step, 100);
  EXPECT_TRUE(handled.empty());
  // A period lasts about 1.7 ms, so 5 ms lies in period 2. The boundaries of 1 and 2 passed while
  // the clock was stopped and are not made up for after the start.
  EXPECT_EQ(tone_clock.period(), 2u);
  tone_clock.start();
  tone_clock.advance_periods(2);
  EXPECT_EQ(handled, (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(clock.now(), start_of_period(4));
}

TEST_F(VirtualToneClockTest, TheHandlerMayStopTheClock) {
  tone_clock.set_period_handler([this] {
    handled.push_back(tone_clock.period());
    // Stopping from inside the handler takes effect at once, although seven of the ten periods
    // asked for are still to come.
    if (handled.size() == 3) tone_clock.stop();
  });
  tone_clock.start();
  tone_clock.advance_periods(10);
  EXPECT_EQ(handled, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_FALSE(tone_clock.started());
}

TEST_F(VirtualToneClockTest, AWaitMovesTimeOnAPeriodAtATimeUntilItsConditionHolds) {
  tone_clock.start();
  tone_clock.wait_until([this] { return handled.size() == 5; });
  EXPECT_EQ(tone_clock.period(), 5u);
  EXPECT_EQ(clock.now(), start_of_period(5));
  tone_clock.wait_until([] { return true; });
  EXPECT_EQ(tone_clock.period(), 5u) << "a condition that holds needs no time";
}

TEST_F(VirtualToneClockTest, AWaitThatNeverEndsIsReported) {
  EXPECT_THROW(tone_clock.wait_until([] { return false; }), EndlessToneWait);
  // The clock was not started here, yet the wait moves time on up to its limit before it throws.
  EXPECT_EQ(tone_clock.period(), VirtualToneClock::kWaitLimitPeriods);
}

TEST(RecordingSpeaker, LogsOnlyChangesOfTheOutputWithTheirPeriods) {
  HeadlessMachine machine;
  RecordingSpeaker& speaker = machine.speaker();
  // The speaker begins switched off, so this changes nothing and is not logged.
  speaker.set_output(false, 0);
  speaker.set_output(true, 2982);
  machine.tone_clock().advance_periods(3);
  speaker.set_output(true, 2982);
  speaker.set_output(true, 2386);
  // Switching off is logged with divisor 0 whatever divisor is passed, which makes the next call a
  // repeat that is left out.
  speaker.set_output(false, 2386);
  speaker.set_output(false, 0);
  EXPECT_EQ(speaker.changes(),
            (std::vector<SpeakerChange>{{0, true, 2982}, {3, true, 2386}, {3, false, 0}}));
}

}  // namespace
}  // namespace zarn::machine::headless
