/*
 * Runs the tone player against the real speaker, change queue and tone clock, with the test
 * standing in for the audio output that takes the changes. Tones are queued ahead as switch-ons
 * and switch-offs stamped with periods, and the clock tells which period has come. The last tests
 * take the clock alone, for waits that run to their period and waits that a stop ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

#include "machines/threaded/real_speaker.h"
#include "machines/threaded/real_tone_clock.h"
#include "machines/threaded/speaker_change_queue.h"
#include "pc/machine.h"
#include "pc/tone_periods.h"
#include "sound/tones.h"
#include "support/blocked_call.h"
#include "support/speaker_change_print.h"

namespace zarn::machines::threaded {
namespace {

class RealTonePathTest : public ::testing::Test {
 protected:
  // The queue keeps nothing while nobody listens, so this must come before the first tone.
  RealTonePathTest() { changes.set_listening(true); }

  // Empties the queue whatever the periods, in a single call: a test that queues more than 64
  // changes would get only the first 64.
  std::vector<pc::SpeakerChange> taken() {
    std::array<pc::SpeakerChange, 64> chunk{};
    const std::size_t count = changes.take_due(chunk, [](std::uint64_t) { return true; });
    return {chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count)};
  }

  StopSignal stop;
  RunningTime time;
  RealToneClock clock{stop, time};
  SpeakerChangeQueue changes;
  // Declared before the speaker, whose callback counts in it.
  int sound_due_calls = 0;
  RealSpeaker speaker{changes, [this] { ++sound_due_calls; }};
};

TEST_F(RealTonePathTest, QueuedTonesReachTheAudioAtOnceWithTheirPeriodsBackToBack) {
  sound::Tones tones(speaker, clock);
  // Read before and after the calls, the clock brackets the period in which the first tone may
  // start, which the test can't know exactly.
  const std::uint64_t before = clock.current_period();
  tones.play_tone(400, 1.0f);  // 33 periods each
  tones.play_tone(500, 1.0f);
  const std::uint64_t after = clock.current_period();
  const std::vector<pc::SpeakerChange> all = taken();
  // Each tone queues a switch-on and a switch-off, four in all; the second tone starts where the
  // first ends and withdraws the switch-off there.
  ASSERT_EQ(all.size(), 3u) << "the switch-off between the two was taken back";
  EXPECT_EQ(sound_due_calls, 2) << "the output is told of each switch-on";
  const std::uint64_t first = all[0].period;
  EXPECT_GT(first, before);
  EXPECT_LE(first, after + 1);
  // With 33 periods to a tone, the second starts at first + 33 and the only switch-off left comes
  // at first + 66.
  EXPECT_EQ(all, (std::vector<pc::SpeakerChange>{
                     {first, true, 2982}, {first + 33, true, 2386}, {first + 66, false, 0}}));
  tones.wait_for_silence();
  EXPECT_GE(clock.current_period(), first + 66);
  EXPECT_FALSE(tones.playing());
}

TEST_F(RealTonePathTest, StopTonesSwitchesOffNowAndWithdrawsWhatIsAhead) {
  sound::Tones tones(speaker, clock);
  tones.play_tone(400, 100.0f);
  const std::uint64_t before = clock.current_period();
  tones.stop_tones();
  const std::vector<pc::SpeakerChange> rest = taken();
  // The tone's end is gone, and its switch-on too unless its period had come.
  ASSERT_FALSE(rest.empty());
  // Either the switch-off alone is left, or the switch-on and then the switch-off; with one
  // change, front and back are the same.
  ASSERT_LE(rest.size(), 2u);
  EXPECT_FALSE(rest.back().on);
  EXPECT_GE(rest.back().period, before);
  EXPECT_LE(rest.back().period, clock.current_period());
  EXPECT_LE(rest.front().period, rest.back().period);
  EXPECT_FALSE(tones.playing());
}

TEST(RealToneClock, AWaitEndsInThePeriodItWaitsFor) {
  StopSignal stop;
  RunningTime time;
  RealToneClock clock(stop, time);
  // With 0 ahead the target is the period already running, so the wait has nothing left to wait
  // for.
  for (const std::uint64_t ahead : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{6}}) {
    const std::uint64_t target = clock.current_period() + ahead;
    clock.wait_until_period(target);
    EXPECT_GE(clock.current_period(), target) << ahead;
    EXPECT_GE(time.now(), clock.epoch() + pc::start_of_period(target));
  }
}

TEST(RealToneClock, TheStopEndsAWaitAtOnceAndEveryWaitAfterIt) {
  StopSignal stop;
  RunningTime time;
  RealToneClock clock(stop, time);
  // Nothing but the stop or its time ends the wait: far enough for "at once" to show, near
  // enough for a wait that missed the stop to end by itself within the test's time limit.
  const std::uint64_t far =
      clock.current_period() + pc::period_at(kBlockedCallEndLimit + std::chrono::seconds(3));
  expect_blocked_call_ends_on_stop(
      stop, [&] { clock.wait_until_period(far); }, [] {});
  EXPECT_THROW(clock.wait_until_period(far), pc::ShutdownRequested);
  // The target still lies ahead, so it was the stop and not the time that ended both waits.
  EXPECT_LT(clock.current_period(), far);
}

}  // namespace
}  // namespace zarn::machines::threaded
