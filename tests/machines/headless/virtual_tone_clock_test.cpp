/*
 * Tests how a tone clock derives its period from simulated time, and how the recording speaker
 * handles changes scheduled for periods to come. Work, waits and advances move the one clock
 * forward, and the period follows from its time. In the speaker, a change is first scheduled and
 * can still be withdrawn; it takes effect when the clock reaches its period. The tests tell the
 * two states apart by comparing scheduled() with changes().
 */
#include "machines/headless/virtual_tone_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "machines/headless/headless_machine.h"
#include "pc/tone_periods.h"
#include "support/speaker_change_print.h"

namespace zarn::machines::headless {
namespace {

TEST(VirtualToneClock, BusyWorkOfTheProgramMovesThePeriodOn) {
  VirtualClock clock;
  VirtualToneClock tone_clock{clock};
  EXPECT_EQ(tone_clock.current_period(), 0u);
  clock.spend(pc::Work::prompt_step, 1000);  // 2.5 ms: past the boundary of period 1
  EXPECT_EQ(tone_clock.current_period(), 1u);
  clock.spend(pc::Work::pause_step, 100);  // 5 ms more, to 7.5 ms: in period 4
  EXPECT_EQ(tone_clock.current_period(), 4u);
}

TEST(VirtualToneClock, AWaitMovesTimeToTheStartOfItsPeriodAndNeverBack) {
  const struct {
    std::uint64_t waited_for;
    std::uint64_t period_after;
  } cases[] = {{0, 2}, {2, 2}, {3, 3}, {600, 600}, {65535, 65535}};
  for (const auto& c : cases) {
    VirtualClock clock;
    VirtualToneClock tone_clock{clock};
    clock.spend(pc::Work::pause_step, 100);  // 5 ms: in period 2
    const auto before = clock.now();
    tone_clock.wait_until_period(c.waited_for);
    EXPECT_EQ(tone_clock.current_period(), c.period_after) << c.waited_for;
    // A wait that is already met must not move time at all: it stays at 5 ms and does not go back
    // to the start of period 2 at about 3.4 ms.
    EXPECT_EQ(clock.now(), c.period_after == 2 ? before : pc::start_of_period(c.period_after))
        << c.waited_for;
  }
}

TEST(VirtualToneClock, AdvancingGoesToTheStartOfALaterPeriod) {
  VirtualClock clock;
  VirtualToneClock tone_clock{clock};
  clock.spend(pc::Work::pause_step, 100);
  tone_clock.advance_periods(3);
  // Counted from period boundaries and not from the present moment: 5 ms is in period 2, so three
  // periods on is the start of period 5, about 8.6 ms.
  EXPECT_EQ(clock.now(), pc::start_of_period(5));
}

class RecordingSpeakerTest : public ::testing::Test {
 protected:
  void advance(std::uint64_t periods) { machine.tone_clock().advance_periods(periods); }
  HeadlessMachine machine;
  // Refers to the speaker inside the machine, which must therefore be declared first.
  RecordingSpeaker& speaker = machine.speaker();
};

TEST_F(RecordingSpeakerTest, LogsOnlyChangesOfTheOutputWithTheirPeriods) {
  speaker.schedule({0, false, 0});
  speaker.schedule({0, true, 2982});
  speaker.schedule({3, true, 2982});
  speaker.schedule({3, true, 2386});
  // Switching off is stored with divisor 0, so the next change equals it and is left out.
  speaker.schedule({3, false, 2386});
  speaker.schedule({3, false, 0});
  advance(3);
  EXPECT_EQ(speaker.changes(),
            (std::vector<pc::SpeakerChange>{{0, true, 2982}, {3, true, 2386}, {3, false, 0}}));
}

TEST_F(RecordingSpeakerTest, ChangesAheadTakeEffectWhenTheirPeriodComes) {
  speaker.schedule({2, true, 2982});
  speaker.schedule({5, false, 0});
  // Scheduled changes do not count as output before their period comes, even though no other
  // change is ahead of them.
  EXPECT_TRUE(speaker.changes().empty());
  EXPECT_FALSE(speaker.on());
  advance(2);
  EXPECT_EQ(speaker.changes(), (std::vector<pc::SpeakerChange>{{2, true, 2982}}));
  EXPECT_TRUE(speaker.on());
  advance(3);
  EXPECT_FALSE(speaker.on());
  EXPECT_EQ(speaker.scheduled(), speaker.changes());
}

TEST_F(RecordingSpeakerTest, AWithdrawalTakesBackOnlyWhatIsStillAhead) {
  speaker.schedule({1, true, 2982});
  speaker.schedule({4, true, 2386});
  speaker.schedule({8, false, 0});
  advance(4);
  // The clock is in period 4, so the change at 4 has taken effect and stays although it lies after
  // 2. The end at 8 is removed.
  speaker.withdraw_from(2);  // periods 2 to 4 have sounded already
  EXPECT_EQ(speaker.scheduled(),
            (std::vector<pc::SpeakerChange>{{1, true, 2982}, {4, true, 2386}}));
  // Compared with what is left after the withdrawal, the tone from period 4. Were the withdrawn
  // end at 8 still counted, this would wrongly be kept as a change.
  speaker.schedule({8, true, 2386});  // as it sounds already: no change
  speaker.schedule({9, false, 0});
  EXPECT_EQ(speaker.scheduled(),
            (std::vector<pc::SpeakerChange>{{1, true, 2982}, {4, true, 2386}, {9, false, 0}}));
}

}  // namespace
}  // namespace zarn::machines::headless
