/*
 * Plays tones through the real clock and speaker and reads the resulting changes back from the
 * queue between them and a listener. Periods here follow real time, so the tests compare them with
 * a first period or with a range instead of fixed numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "machine/real_speaker.h"
#include "machine/real_tone_clock.h"
#include "machine/speaker_change_queue.h"
#include "sound/tones.h"
#include "support/speaker_change_print.h"

namespace zarn::machine {
namespace {

class RealTonePathTest : public ::testing::Test {
 protected:
  // The queue keeps nothing while nobody listens, so this has to come before the first tone.
  RealTonePathTest() { changes.set_listening(true); }

  std::vector<SpeakerChange> taken() {
    std::array<SpeakerChange, 64> chunk{};
    const std::size_t count = changes.take(chunk);
    return {chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count)};
  }

  RealToneClock clock;
  SpeakerChangeQueue changes;
  // Built from the two members above, so it must stay declared after them.
  RealSpeaker speaker{clock, changes};
};

TEST_F(RealTonePathTest, TonesFollowEachOtherPeriodForPeriodOnTheClocksThread) {
  sound::Tones tones(speaker, clock);
  tones.play_tone(400, 1.0f);  // 33 periods each
  tones.play_tone(500, 1.0f);
  tones.play_tone(600, 1.0f);
  clock.wait_until([&] { return !tones.playing(); });
  const std::vector<SpeakerChange> all = taken();
  ASSERT_EQ(all.size(), 4u);
  // The start depends on when the clock got going; the rest is counted from it. With 33 periods a
  // tone, the changes fall at 0, 33, 66 and 99, and no off comes between two tones.
  const std::uint64_t first = all[0].period;
  EXPECT_EQ(all, (std::vector<SpeakerChange>{{first, true, 2982},
                                             {first + 33, true, 2386},
                                             {first + 66, true, 1988},
                                             {first + 99, false, 0}}));
}

TEST_F(RealTonePathTest, StopTonesFromTheProgramsThreadIsStampedWithTheWallClocksPeriod) {
  sound::Tones tones(speaker, clock);
  tones.play_tone(400, 100.0f);
  // The condition itself drains the queue: once it has seen the tone's start, that change is gone
  // and the stop is the one change left to take.
  clock.wait_until([&] { return clock.current_period() > 0 && !taken().empty(); });
  const std::uint64_t before = clock.current_period();
  tones.stop_tones();
  const std::vector<SpeakerChange> rest = taken();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_FALSE(rest[0].on);
  EXPECT_GE(rest[0].period, before);
  EXPECT_LE(rest[0].period, clock.current_period());
  EXPECT_FALSE(tones.playing());
}

}  // namespace
}  // namespace zarn::machine
