/*
 * Checks when tones start and stop, and how long a call to play one keeps the program waiting.
 * Time is counted in periods of the tone clock, and the headless machine moves that clock only
 * when a test advances it, the program spends work or a call waits. Tones are queued as records:
 * the clock takes one at its next period, or where the sounding tone ends, and the speaker logs
 * each switch with its period. The tests compare that log and the current period, so both the
 * sound and the waiting are exact.
 */
#include "sound/tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "errors/program_end.h"
#include "errors/run_time_error.h"
#include "machines/headless/headless_machine.h"
#include "program/program.h"
#include "support/speaker_change_print.h"

namespace zarn::testing {
namespace {

using pc::SpeakerChange;

// Divisors of the PC timer's input clock of about 1193182 Hz, with the fraction dropped: 1193182 /
// 400 is 2982.96 and becomes 2982.
constexpr std::uint16_t k400Hz = 2982;
constexpr std::uint16_t k500Hz = 2386;
constexpr std::uint16_t k600Hz = 1988;
constexpr std::uint16_t k1000Hz = 1193;
// Comes out at about 66 kHz, far above hearing; frequency 0 is played with it.
constexpr std::uint16_t kInaudible = 18;
// About a second at 18.2 clock ticks a second. It lasts 600 periods, the length behind most of the
// numbers below.
constexpr float kCountdownTicks = 18.2f;

SpeakerChange on(std::uint64_t period, std::uint16_t divisor) {
  return {period, true, divisor};
}
// A switch-off carries divisor 0, since the comparison covers the divisor too.
SpeakerChange off(std::uint64_t period) {
  return {period, false, 0};
}

class TonesTest : public ::testing::Test {
 protected:
  // The switches that have taken effect by the current period; scheduled() also holds those still
  // to come.
  std::vector<SpeakerChange> changes() { return machine.speaker().changes(); }
  // Nothing is left to happen: the old clock has stopped.
  bool nothing_due() { return machine.speaker().scheduled() == machine.speaker().changes(); }
  std::uint64_t period() { return machine.tone_clock().current_period(); }
  void advance(std::uint64_t periods) { machine.tone_clock().advance_periods(periods); }

  // The call ends the program with "Illegal function call"; returns the period it did so in.
  std::uint64_t expect_illegal_call(const std::function<void()>& call) {
    try {
      call();
      // Records the failure and goes on: FAIL() returns without a value, so it cannot be used in a
      // function that returns one.
      ADD_FAILURE() << "no run-time error";
    } catch (const errors::ProgramEnd& end) {
      EXPECT_EQ(end.cause, errors::EndCause::run_time_error);
      EXPECT_EQ(end.error, errors::kIllegalFunctionCall);
    }
    // Tells the caller whether the call waited before it failed.
    return period();
  }

  // Must stay declared before the tones, which are built from its speaker and its clock.
  machines::headless::HeadlessMachine machine;
  sound::Tones tones{machine.speaker(), machine.tone_clock()};
};

TEST_F(TonesTest, AToneReturnsAtOnceAndSoundsFromTheNextPeriodForItsLength) {
  tones.play_tone(400, kCountdownTicks);
  EXPECT_EQ(period(), 0u) << "no wait";
  EXPECT_TRUE(changes().empty()) << "the clock's next period takes the record";
  EXPECT_TRUE(tones.playing());
  advance(2000);
  // The record is taken in period 1, so 600 periods later the switch-off falls in period 601.
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), off(601)}))
      << "600 periods at the divisor of 400 Hz";
  EXPECT_FALSE(tones.playing());
  EXPECT_TRUE(nothing_due());
}

TEST_F(TonesTest, BusyWorkOfTheProgramAdvancesTheTones) {
  tones.play_tone(400, kCountdownTicks);
  // 10000 pause counts: half a second, about 291 periods.
  machine.clock().spend(pc::Work::pause_step, 10000);
  EXPECT_EQ(period(), 291u);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz)}));
  // Brings the clock to about period 582, still short of the end at 601; the third pause passes
  // it.
  machine.clock().spend(pc::Work::pause_step, 10000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz)}));
  machine.clock().spend(pc::Work::pause_step, 10000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), off(601)}));
}

// The call returns at 600, one period before the first tone ends at 601. The new record is
// therefore in the queue in time, and the speaker goes straight from one divisor to the other with
// no switch-off between.
TEST_F(TonesTest, ACallDuringAToneWaitsUntilItsLastPeriodAndFollowsWithoutGap) {
  tones.play_tone(400, kCountdownTicks);
  advance(101);  // the first tone began in period 1: this is 100 periods into it
  tones.play_tone(500, kCountdownTicks);
  EXPECT_EQ(period(), 101u + 499u) << "returns when one period of the first tone is left";
  advance(2000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), on(601, k500Hz), off(1201)}));
}

TEST_F(TonesTest, AMachineThatLetsWaitsGoEarlyKeepsTheTonesExact) {
  // The real machine lets the wait go four periods early, so that a late wake-up of the
  // program's thread still queues the tone in time; the tones themselves do not move.
  machine.tone_clock().set_wait_lead_periods(4);
  tones.play_tone(400, kCountdownTicks);
  advance(101);
  tones.play_tone(500, kCountdownTicks);
  // The tone ends at 601 and an undisturbed wait would end at 600; a lead of four periods brings
  // that to 596.
  EXPECT_EQ(period(), 101u + 495u) << "five periods of the first tone are left";
  advance(2000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), on(601, k500Hz), off(1201)}));
}

TEST_F(TonesTest, AWakeUpLaterThanTheLeadStillJoinsTheNextToneToTheSoundingOne) {
  // However late the program's thread wakes from the wait, it queues the tone as of the
  // period it waited for, where the old machine would have: the next tone starts where the
  // sounding one ends. Woken at or after that end, the switch-off has taken effect already,
  // and the switch-on follows it in the same period.
  const std::vector joined{on(1, k400Hz), on(601, k500Hz), off(1201)};
  const std::vector switched_off_first{on(1, k400Hz), off(601), on(601, k500Hz), off(1201)};
  // The wait ends at 596. A delay of 4 wakes the program at 600, still before the end at 601,
  // while a delay of 5 wakes it at 601, when the switch-off has been logged. The lists are held by
  // reference, so they have to outlive the table.
  const struct {
    std::uint64_t late;
    const std::vector<SpeakerChange>& changes;
  } cases[] = {{0, joined},
               {4, joined},
               {5, switched_off_first},
               {10, switched_off_first},
               {100, switched_off_first}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.late);
    machines::headless::HeadlessMachine busy;
    sound::Tones busy_tones{busy.speaker(), busy.tone_clock()};
    busy.tone_clock().set_wait_lead_periods(4);
    busy.tone_clock().set_wake_delay_periods(c.late);
    busy_tones.play_tone(400, kCountdownTicks);
    busy.tone_clock().advance_periods(101);
    busy_tones.play_tone(500, kCountdownTicks);
    // The delay shows in the program's own time but not in the start of the second tone, which
    // stays at 601 even when the program wakes at 696.
    EXPECT_EQ(busy.tone_clock().current_period(), 101u + 495u + c.late);
    busy.tone_clock().advance_periods(2000);
    EXPECT_EQ(busy.speaker().changes(), c.changes);
  }
}

TEST_F(TonesTest, ACallBeforeTheFirstToneIsTakenQueuesBehindItWithoutWaiting) {
  tones.play_tone(400, kCountdownTicks);
  // The first record is still queued at period 0, so there is no sounding tone to wait for and the
  // second goes in behind it.
  tones.play_tone(500, kCountdownTicks);
  EXPECT_EQ(period(), 0u);
  // Two records queued: the third waits until one is taken and the tone sounding has one
  // period left.
  tones.play_tone(600, kCountdownTicks);
  EXPECT_EQ(period(), 600u);
  advance(3000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), on(601, k500Hz), on(1201, k600Hz), off(1801)}));
}

// The pauses of about 291 periods are shorter than the tones, so each call still finds a tone
// sounding and waits for its last period. The second tone runs from 601 to 1201, which is why the
// third call returns at 1200.
TEST_F(TonesTest, TheCountdownWithShortPausesIsOneUnbrokenSound) {
  tones.play_tone(400, kCountdownTicks);
  machine.clock().spend(pc::Work::pause_step, 10000);
  tones.play_tone(500, kCountdownTicks);
  EXPECT_EQ(period(), 600u);
  machine.clock().spend(pc::Work::pause_step, 10000);
  tones.play_tone(600, kCountdownTicks);
  EXPECT_EQ(period(), 1200u);
  advance(1000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), on(601, k500Hz), on(1201, k600Hz), off(1801)}));
}

TEST_F(TonesTest, APauseLongerThanAToneLeavesASilence) {
  tones.play_tone(400, kCountdownTicks);
  // The first tone ended at 601, so at 700 the speaker is idle: the call does not wait, and the
  // silence lasts until period 701.
  advance(700);
  tones.play_tone(500, kCountdownTicks);
  EXPECT_EQ(period(), 700u);
  advance(1000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), off(601), on(701, k500Hz), off(1301)}));
}

TEST_F(TonesTest, ZeroDurationSilencesAtOnceAndEmptiesTheQueueWhateverTheFrequency) {
  // Some of these are illegal for a tone with a length; a duration of zero is acted on before the
  // frequency is checked.
  const std::int16_t frequencies[] = {400, 0, 36, 1, -5, 32767, -32768};
  for (const std::int16_t frequency : frequencies) {
    machines::headless::HeadlessMachine fresh;
    sound::Tones fresh_tones(fresh.speaker(), fresh.tone_clock());
    fresh_tones.play_tone(400, kCountdownTicks);
    fresh_tones.play_tone(500, kCountdownTicks);
    fresh.tone_clock().advance_periods(50);
    fresh_tones.play_tone(frequency, 0.0f);
    EXPECT_FALSE(fresh_tones.playing()) << frequency;
    fresh.tone_clock().advance_periods(3000);
    // The switch-off falls in the current period, 50, not the next one, and the queued 500 Hz tone
    // does not sound.
    EXPECT_EQ(fresh.speaker().changes(), (std::vector{on(1, k400Hz), off(50)})) << frequency;
  }
}

// The duration times 22 is rounded to a whole count and cut to 65535. The length is the count plus
// half of it, the half rounded down, and is cut to 65535 again. So 0.03 gives a count of 1 and a
// length of 1, and 0.0682 gives 2 + 1 = 3.
TEST_F(TonesTest, DurationsBecomeLengthsInPeriods) {
  const struct {
    float duration_ticks;
    std::uint64_t length_periods;  // 0: nothing sounds
  } cases[] = {
      {0.02f, 0},         // 0.44 counts
      {0.0227f, 0},       // 0.4994 counts
      {0.03f, 1},         // 0.66 counts: 1
      {0.0682f, 3},       // 1.5004 counts: 2, and half of it again
      {1.0f, 33},         // 22 + 11
      {18.2f, 600},       // 400.4 counts in single precision: 400 + 200
      {1985.86f, 65533},  // 43689 + 21844
      {1985.9f, 65535},   // 43690 + 21845, just the longest
      {2000.0f, 65535},   // 44000 + 22000, cut to the longest
      {65535.0f, 65535},  // the count itself is cut to 65535 first
  };
  for (const auto& c : cases) {
    machines::headless::HeadlessMachine fresh;
    sound::Tones fresh_tones(fresh.speaker(), fresh.tone_clock());
    fresh_tones.play_tone(400, c.duration_ticks);
    EXPECT_EQ(fresh.tone_clock().current_period(), 0u) << c.duration_ticks;
    // Further than the longest tone of 65535 periods, so each switch-off has been logged.
    fresh.tone_clock().advance_periods(70000);
    const std::vector<SpeakerChange> expected =
        c.length_periods == 0 ? std::vector<SpeakerChange>{}
                              : std::vector{on(1, k400Hz), off(1 + c.length_periods)};
    EXPECT_EQ(fresh.speaker().changes(), expected) << c.duration_ticks;
  }
}

TEST_F(TonesTest, ADurationOfNoCountReturnsAtOnceEvenWhileAToneSounds) {
  tones.play_tone(400, kCountdownTicks);
  tones.play_tone(500, kCountdownTicks);
  // 0.02 ticks round to a count of 0, so nothing is queued. With two records waiting, a tone of
  // some length would have held the program until period 600. Unlike a duration of exactly zero,
  // this one leaves the queued tones alone.
  tones.play_tone(600, 0.02f);
  EXPECT_EQ(period(), 0u);
  advance(2000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), on(601, k500Hz), off(1201)}));
}

// The frequency is checked after the wait, so a refused call takes as long as an accepted one. 37
// is accepted and 36 is not; 0 is a special case that plays the inaudible pitch, and negative
// values fail.
TEST_F(TonesTest, FrequenciesBecomePitchesOrFailAfterTheWait) {
  const struct {
    std::int16_t frequency;
    std::uint16_t divisor;  // 0: "Illegal function call"
  } cases[] = {
      {37, 32248},     {32767, 36}, {400, k400Hz}, {500, k500Hz}, {600, k600Hz},
      {0, kInaudible}, {36, 0},     {1, 0},        {-1, 0},       {-32768, 0},
  };
  for (const auto& c : cases) {
    machines::headless::HeadlessMachine fresh;
    sound::Tones fresh_tones(fresh.speaker(), fresh.tone_clock());
    fresh_tones.play_tone(1000, kCountdownTicks);
    // Lets the clock take the first tone, so that the next call has a sounding one to wait for.
    fresh.tone_clock().advance_periods(1);
    if (c.divisor == 0) {
      EXPECT_THROW(fresh_tones.play_tone(c.frequency, 1.0f), errors::ProgramEnd) << c.frequency;
    } else {
      fresh_tones.play_tone(c.frequency, 1.0f);
    }
    EXPECT_EQ(fresh.tone_clock().current_period(), 600u)
        << "checked after the wait: " << c.frequency;
    fresh.tone_clock().advance_periods(1000);
    // A refused call leaves the sounding tone to end at 601. An accepted one follows it there for
    // 33 periods, the length of one tick, and ends at 634.
    const std::vector<SpeakerChange> expected =
        c.divisor == 0 ? std::vector{on(1, k1000Hz), off(601)}
                       : std::vector{on(1, k1000Hz), on(601, c.divisor), off(634)};
    EXPECT_EQ(fresh.speaker().changes(), expected) << c.frequency;
  }
}

TEST_F(TonesTest, IllegalFrequencyIsRunTimeErrorFiveAtTheCaller) {
  // Passed on explicitly, so the location in the error can be compared with a known call site.
  const auto here = errors::CallSite::current();
  try {
    tones.play_tone(36, 1.0f, here);
    FAIL() << "no run-time error";
  } catch (const errors::ProgramEnd& end) {
    EXPECT_EQ(end.cause, errors::EndCause::run_time_error);
    EXPECT_EQ(end.error, errors::kIllegalFunctionCall);
    EXPECT_EQ(end.location, errors::location_of(here));
  }
  // The refused call has left no record behind: this tone starts in period 1 and ends 33 periods
  // later.
  tones.play_tone(37, 1.0f);
  advance(100);
  EXPECT_EQ(changes(), (std::vector{on(1, 32248), off(34)}));
}

TEST_F(TonesTest, FrequencyZeroOccupiesTheSpeakerSilently) {
  // Takes up the full 600 periods like an audible tone, so the next call waits and follows at 601.
  tones.play_tone(0, kCountdownTicks);
  advance(10);
  tones.play_tone(400, kCountdownTicks);
  EXPECT_EQ(period(), 600u) << "the silent tone is waited for";
  advance(1000);
  EXPECT_EQ(changes(), (std::vector{on(1, kInaudible), on(601, k400Hz), off(1201)}));
}

TEST_F(TonesTest, BadDurationsFailAtOnceWithoutWaiting) {
  // Values on both sides of the accepted range, among them the negative one nearest to zero here:
  // -0.01 fails, although a small positive duration is accepted and merely sounds nothing.
  const float cases[] = {
      -1.0f,
      -0.01f,
      -std::numeric_limits<float>::infinity(),
      65535.5f,  // halfway goes to the even 65536
      65536.0f,
      1e9f,
      std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
  };
  tones.play_tone(400, kCountdownTicks);
  for (const float duration : cases) {
    // Even with an illegal frequency, the duration is looked at first.
    EXPECT_EQ(expect_illegal_call([&] { tones.play_tone(36, duration); }), 0u) << duration;
    EXPECT_EQ(expect_illegal_call([&] { tones.play_tone(400, duration); }), 0u) << duration;
  }
  EXPECT_EQ(changes(), std::vector<SpeakerChange>{}) << "the first tone is untouched";
}

TEST_F(TonesTest, TheLongestDurationsAreAccepted) {
  // Values that round to 65535 or just below. Each count grows by half and is cut back to 65535
  // periods, so the tone ends at 65536.
  for (const float duration : {65535.0f, 65534.5f, 65535.49f}) {
    machines::headless::HeadlessMachine fresh;
    sound::Tones fresh_tones(fresh.speaker(), fresh.tone_clock());
    fresh_tones.play_tone(400, duration);
    fresh.tone_clock().advance_periods(70000);
    EXPECT_EQ(fresh.speaker().changes(), (std::vector{on(1, k400Hz), off(65536)})) << duration;
  }
}

TEST_F(TonesTest, StopTonesCutsAToneOffAndForgetsTheQueue) {
  tones.play_tone(400, kCountdownTicks);
  tones.play_tone(500, kCountdownTicks);
  advance(100);
  // Cuts the sound off in the current period, 100, and drops the queued tone, so the log has
  // nothing more to come.
  tones.stop_tones();
  EXPECT_FALSE(tones.playing());
  EXPECT_TRUE(nothing_due());
  advance(2000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), off(100)}));
  tones.play_tone(600, kCountdownTicks);
  // The clock stood at 2100 when the new tone was queued, so it starts at 2101 and ends at 2701.
  advance(1000);
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), off(100), on(2101, k600Hz), off(2701)}));
}

TEST_F(TonesTest, TheBellBeepsAQuarterSecondAndReturnsOnceItHasSounded) {
  advance(5);
  // No advance is needed after this: the call itself waits until the switch-off at 156, where
  // play_tone would have returned at once. 1193182 / 800 gives the divisor 1491.
  tones.ring_bell();
  EXPECT_EQ(changes(), (std::vector{on(6, 1491), off(156)})) << "800 Hz, 150 periods";
  EXPECT_EQ(period(), 156u);
  EXPECT_FALSE(tones.playing());
}

TEST_F(TonesTest, TheBellWaitsForTheToneBeforeIt) {
  tones.play_tone(400, kCountdownTicks);
  tones.ring_bell();
  // The bell follows the first tone without a gap and lasts 150 periods from 601.
  EXPECT_EQ(changes(), (std::vector{on(1, k400Hz), on(601, 1491), off(751)}));
  EXPECT_EQ(period(), 751u);
}

TEST(ProgramTones, TheScreensBellCodeRingsTheBell) {
  machines::headless::HeadlessMachine machine;
  program::Program program(machine);
  // The program connects the screen's bell to its tones, so writing code 7 plays the whole beep
  // before the call returns.
  program.screen.write_character(7);
  EXPECT_EQ(machine.speaker().changes(), (std::vector{on(1, 1491), off(151)}));
}

}  // namespace
}  // namespace zarn::testing
