#include "machines/audio/audio_timeline.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zarn::machines::audio {
namespace {

using std::chrono::milliseconds;
using SteadyClock = AudioTimeline::SteadyClock;

constexpr int kRate = 48000;
constexpr int kBuffer = 512;
constexpr double kSamplesPerPeriod = 4915200.0 / 59659.0;  // 48000 x 2048 / 1193180

class AudioTimelineTest : public ::testing::Test {
 protected:
  SteadyClock::time_point epoch = SteadyClock::time_point{} + std::chrono::hours(1);
  AudioTimeline timeline{epoch, milliseconds(50), kRate, kBuffer};
};

TEST_F(AudioTimelineTest, PeriodsLandTheLatencyBehindTheirWallClockTime) {
  // The first callback, two seconds after the epoch, renders from stream position 1000.
  timeline.at_callback(epoch + std::chrono::seconds(2), 1000);
  ASSERT_TRUE(timeline.anchored());
  const double epoch_sample = 1000 - 2.0 * kRate + 0.05 * kRate;
  EXPECT_NEAR(timeline.sample_of(0), epoch_sample, 1e-6);
  EXPECT_NEAR(timeline.sample_of(1200), epoch_sample + 1200 * kSamplesPerPeriod, 1e-6);
  // 600 periods span the same number of samples wherever they start, weeks later too.
  for (const std::uint64_t start : {0ull, 1ull, 12345ull, 987654321ull}) {
    EXPECT_NEAR(timeline.sample_of(start + 600) - timeline.sample_of(start),
                600 * kSamplesPerPeriod, 1e-4)
        << start;
  }
}

TEST_F(AudioTimelineTest, CallbacksKeepingPaceWithTheWallClockLeaveTheMappingAlone) {
  std::int64_t position = 0;
  auto now = epoch + milliseconds(100);
  timeline.at_callback(now, position);
  const double mapped = timeline.sample_of(1000);
  for (int i = 0; i < 5000; ++i) {
    position += kBuffer;
    // Jitter of a few milliseconds either way.
    now += std::chrono::microseconds(kBuffer * 1'000'000 / kRate + (i % 2 == 0 ? 3000 : -3000));
    timeline.at_callback(now, position);
  }
  EXPECT_EQ(timeline.reanchors(), 0);
  EXPECT_EQ(timeline.sample_of(1000), mapped);
}

TEST_F(AudioTimelineTest, AStreamThatRunsFastIsFollowedOnceItDriftsByABuffer) {
  std::int64_t position = 0;
  auto now = epoch;
  timeline.at_callback(now, position);
  const double mapped = timeline.sample_of(1000);
  // The stream takes 513 samples for every 512 of wall-clock time.
  const auto step = std::chrono::nanoseconds(std::int64_t{kBuffer} * 1'000'000'000 / kRate);
  int callbacks = 0;
  while (timeline.reanchors() == 0 && callbacks < 10000) {
    position += kBuffer + 1;
    now += step;
    timeline.at_callback(now, position);
    ++callbacks;
  }
  EXPECT_EQ(timeline.reanchors(), 1);
  EXPECT_GT(callbacks, kBuffer);
  EXPECT_NEAR(timeline.sample_of(1000) - mapped, kBuffer, 40);
}

TEST_F(AudioTimelineTest, ADriftIsFollowedOnlyOnceTheSpeakerIsSilent) {
  std::int64_t position = 0;
  auto now = epoch;
  timeline.at_callback(now, position);
  const double mapped = timeline.sample_of(1000);
  const auto step = std::chrono::nanoseconds(std::int64_t{kBuffer} * 1'000'000'000 / kRate);
  // The stream runs fast, as above, for twice as long as it takes to drift by a buffer, while
  // a tone sounds: the tone's length must not change.
  for (int i = 0; i < 4 * kBuffer; ++i) {
    position += kBuffer + 1;
    now += step;
    timeline.at_callback(now, position, true);
  }
  EXPECT_EQ(timeline.reanchors(), 0);
  EXPECT_EQ(timeline.sample_of(1000), mapped);
  position += kBuffer + 1;
  now += step;
  timeline.at_callback(now, position, false);
  EXPECT_EQ(timeline.reanchors(), 1);
  EXPECT_GT(timeline.sample_of(1000) - mapped, kBuffer);
}

TEST_F(AudioTimelineTest, AJumpUnderAToneWaitsForTheSilence) {
  std::int64_t position = 0;
  auto now = epoch;
  timeline.at_callback(now, position);
  const double mapped = timeline.sample_of(1000);
  const auto step = std::chrono::nanoseconds(std::int64_t{kBuffer} * 1'000'000'000 / kRate);
  // The stream stalls for ten buffers' time, then keeps pace again, while a tone sounds.
  now += 10 * step;
  for (int i = 0; i < 20; ++i) {
    position += kBuffer;
    now += step;
    timeline.at_callback(now, position, true);
  }
  EXPECT_EQ(timeline.reanchors(), 0);
  EXPECT_EQ(timeline.sample_of(1000), mapped);
  position += kBuffer;
  now += step;
  timeline.at_callback(now, position, false);
  EXPECT_EQ(timeline.reanchors(), 1);
  EXPECT_NEAR(timeline.sample_of(1000) - mapped, -10 * kBuffer, 1);
}

TEST_F(AudioTimelineTest, ACallbackHeldUpUnderAToneLeavesTheMappingAlone) {
  std::int64_t position = 0;
  auto now = epoch;
  timeline.at_callback(now, position);
  const double mapped = timeline.sample_of(1000);
  const auto step = std::chrono::nanoseconds(std::int64_t{kBuffer} * 1'000'000'000 / kRate);
  // One callback comes six buffers late and the next five make up for it at once.
  for (int i = 0; i < 40; ++i) {
    position += kBuffer;
    now += i == 10 ? 6 * step : i > 10 && i <= 15 ? std::chrono::nanoseconds(0) : step;
    timeline.at_callback(now, position, true);
  }
  for (int i = 0; i < 40; ++i) {
    position += kBuffer;
    now += step;
    timeline.at_callback(now, position, false);
  }
  EXPECT_EQ(timeline.reanchors(), 0);
  EXPECT_EQ(timeline.sample_of(1000), mapped);
}

}  // namespace
}  // namespace zarn::machines::audio
