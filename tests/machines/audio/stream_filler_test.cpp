/*
 * Calls the filler as an audio device would, with chosen callback times, and joins the buffers
 * into one stream whose samples are then measured. The speaker changes wait in a shared queue
 * until the filler takes them. The filler settles, that is, ties stream positions to wall-clock
 * time, at a callback that comes a buffer's time after the one before. From then on a period's
 * sound lies 50 ms behind its time, so the tests can work out the sample at which a tone must
 * start and end.
 */
#include "machines/audio/stream_filler.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "pc/tone_periods.h"

namespace zarn::machines::audio {
namespace {

using std::chrono::microseconds;
using SteadyClock = StreamFiller::SteadyClock;

constexpr std::size_t kBuffer = StreamFiller::kBufferFrames;
constexpr double kRate = StreamFiller::kSampleRate;
constexpr int kLoud = 1000;

class StreamFillerTest : public ::testing::Test {
 protected:
  StreamFillerTest() { changes.set_listening(true); }

  // One callback at `at` after the epoch; its samples go to the end of the stream.
  bool callback(microseconds at) {
    std::array<std::int16_t, kBuffer> buffer{};
    // The result stays true while a change is still waiting, not just while a tone sounds.
    const bool sounding = filler.fill(epoch + at, buffer);
    stream.insert(stream.end(), buffer.begin(), buffer.end());
    return sounding;
  }
  // Callbacks at the stream's pace from `from` on until the stream holds `samples`.
  void run_until(microseconds from, std::size_t samples) {
    // The stream grows by whole buffers, so it may end up to a buffer longer than asked for.
    for (microseconds at = from; stream.size() < samples; at += buffer_time) callback(at);
  }
  std::optional<std::size_t> first_loud(std::size_t from = 0) const {
    for (std::size_t i = from; i < stream.size(); ++i) {
      if (std::abs(stream[i]) > kLoud) return i;
    }
    return std::nullopt;
  }
  // Gives 0 when nothing is loud, the same as for a loud first sample, so callers first make sure
  // that first_loud has a value.
  std::size_t last_loud() const {
    std::size_t last = 0;
    for (std::size_t i = 0; i < stream.size(); ++i) {
      if (std::abs(stream[i]) > kLoud) last = i;
    }
    return last;
  }
  static double samples_between(std::uint64_t from_period, std::uint64_t to_period) {
    return std::chrono::duration<double>(pc::start_of_period(to_period) -
                                         pc::start_of_period(from_period))
               .count() *
           kRate;
  }
  static double seconds_of(std::uint64_t period) {
    return std::chrono::duration<double>(pc::start_of_period(period)).count();
  }

  const SteadyClock::time_point epoch = SteadyClock::time_point{} + std::chrono::hours(1);
  // Cut down to whole microseconds, so callbacks come up to a microsecond early; the filler must
  // still see them as paced.
  const microseconds buffer_time{static_cast<long>(1e6 * kBuffer / kRate)};
  threaded::SpeakerChangeQueue changes;
  // Built from the queue and the epoch, which must therefore be declared before it.
  StreamFiller filler{changes, epoch};
  std::vector<std::int16_t> stream;
};

TEST_F(StreamFillerTest, TheStartBurstStaysSilentAndTheFirstPacedCallbackMapsTheStream) {
  // A tone from period 600 (about 1.03 s) for 300 periods.
  changes.push({600, true, 2982});
  changes.push({900, false, 0});
  const microseconds open{1'020'000};
  // The burst: four buffers taken within half a millisecond.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(callback(open + microseconds(100 * i)));
  EXPECT_FALSE(filler.settled());
  // One buffer's time after the last burst callback, which came at 300 microseconds.
  const microseconds paced = open + microseconds(300) + buffer_time;
  run_until(paced, 48000);
  EXPECT_TRUE(filler.settled());
  // Mapped at the first paced callback: its first sample is 50 ms behind its time.
  const double mapped_at = 4.0 * kBuffer;
  const double wall_at = std::chrono::duration<double>(paced).count();
  // Period 600 begins at about 1.0299 s. The mapping callback comes at 1.0203 s plus a buffer's
  // time, so the tone starts 59.6 ms less a buffer's time after the four silent buffers.
  const double expected_start = mapped_at + (seconds_of(600) - wall_at + 0.050) * kRate;
  ASSERT_TRUE(first_loud().has_value());
  EXPECT_NEAR(static_cast<double>(*first_loud()), expected_start, 2.0);
  EXPECT_NEAR(static_cast<double>(last_loud() - *first_loud()), samples_between(600, 900), 2.0);
  EXPECT_EQ(filler.late_changes(), 0u);
}

TEST_F(StreamFillerTest, ChangesStayInTheQueueUntilTheBufferTheyFallIn) {
  callback(microseconds(0));
  callback(buffer_time);  // paced: mapped here
  changes.push({600, true, 2982});
  changes.push({900, false, 0});
  // Well before period 600's buffer nothing is taken, so the tone can still be withdrawn.
  for (int i = 2; i < 20; ++i) EXPECT_TRUE(callback(buffer_time * i));
  EXPECT_FALSE(changes.empty());
  // Takes back the end at period 900, so that the new end at 750 halves the tone from 300 periods
  // to 150. Had the filler already taken the old end, this would come too late.
  changes.withdraw_from(900);
  changes.push({750, false, 0});
  run_until(buffer_time * 20, 96000);
  ASSERT_TRUE(first_loud().has_value());
  EXPECT_NEAR(static_cast<double>(last_loud() - *first_loud()), samples_between(600, 750), 2.0);
  EXPECT_TRUE(changes.empty());
}

TEST_F(StreamFillerTest, SaysWhetherAnythingSoundsOrIsDue) {
  EXPECT_FALSE(callback(microseconds(0)));
  EXPECT_FALSE(callback(buffer_time));
  changes.push({100, true, 2982});  // about 172 ms
  changes.push({110, false, 0});
  EXPECT_TRUE(callback(buffer_time * 2)) << "due";
  run_until(buffer_time * 3, 48000);
  EXPECT_FALSE(callback(buffer_time * 100)) << "over";
}

TEST_F(StreamFillerTest, ARestartedStreamCountsFromZeroAndSettlesAgain) {
  callback(microseconds(0));
  callback(buffer_time);
  EXPECT_TRUE(filler.settled());
  filler.restart();
  EXPECT_FALSE(filler.settled());
  // A long gap since the last callback before the restart does not count as pace: the first
  // callback of a new stream has nothing to be compared with, and the second one settles it.
  callback(buffer_time * 50);
  EXPECT_FALSE(filler.settled());
  callback(buffer_time * 51);
  EXPECT_TRUE(filler.settled());
}

}  // namespace
}  // namespace zarn::machines::audio
