/*
 * Renders tones of known start, length and divisor into samples, runs find_tone_segments over them
 * and compares the measurements with the schedule. Schedules are in tone clock periods:
 * kSamplesPerPeriod turns them into sample positions for the renderer, and kPeriodS into the
 * seconds expected of the result. The cases are tones that join, tones of one pitch with a silence
 * between them, and silence alone.
 */
#include "tone_segments.h"

#include <gtest/gtest.h>

#include <vector>

#include "machines/audio/tone_renderer.h"
#include "pc/tone_clock.h"

namespace zarn::e2e {
namespace {

constexpr int kRate = 48000;
constexpr double kPeriodS = double{pc::kToneClockDivisor} / pc::kTimerInputHz;
constexpr double kSamplesPerPeriod = kRate * kPeriodS;

constexpr double pitch_of(std::uint16_t divisor) {
  return double{pc::kTimerInputHz} / divisor;
}

struct Scheduled {
  double start_periods;
  double length_periods;
  std::uint16_t divisor;
};

// `count` must reach past the last tone's end, or fall_time would take the end of the buffer for
// the end of the tone.
std::vector<std::int16_t> render(const std::vector<Scheduled>& tones, std::size_t count) {
  machines::audio::ToneRenderer renderer(kRate, 8192);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const Scheduled& tone = tones[i];
    // Compared exactly with the next start: 100.3 + 600 has to equal 700.3 as a double for the two
    // to count as joined.
    const double end = tone.start_periods + tone.length_periods;
    renderer.schedule({tone.start_periods * kSamplesPerPeriod, true, tone.divisor});
    // As the tone clock does it: a tone that follows at once changes the pitch, nothing else.
    if (i + 1 == tones.size() || tones[i + 1].start_periods != end) {
      renderer.schedule({end * kSamplesPerPeriod, false, 0});
    }
  }
  std::vector<std::int16_t> samples(count);
  renderer.render(samples);
  return samples;
}

TEST(ToneSegments, FindsJoinedTonesWithTheirPitchesAndLengths) {
  const std::vector<Scheduled> tones = {
      {100.3, 600, 2982}, {700.3, 600, 2386}, {1300.3, 600, 1988}};
  const std::vector<std::int16_t> samples = render(tones, 4 * kRate);
  const std::vector<ToneSegment> segments = find_tone_segments(samples, kRate);
  ASSERT_EQ(segments.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(segments[i].frequency_hz, pitch_of(tones[i].divisor), 0.005) << i;
    // 2e-5 s is just under one sample at 48000 Hz (about 2.08e-5 s).
    EXPECT_NEAR(segments[i].duration_s, tones[i].length_periods * kPeriodS, 2e-5) << i;
    EXPECT_NEAR(segments[i].start_s, tones[i].start_periods * kPeriodS, 2e-5) << i;
  }
  EXPECT_DOUBLE_EQ(segments[1].start_s, segments[0].start_s + segments[0].duration_s) << "no gap";
}

TEST(ToneSegments, ASilenceSeparatesTwoTonesOfOnePitch) {
  // The silence lasts 300 - (10 + 150) = 140 periods. With one pitch on both sides, only that
  // quiet spell can split the sound.
  const std::vector<std::int16_t> samples = render({{10, 150, 1491}, {300, 33, 1491}}, kRate);
  const std::vector<ToneSegment> segments = find_tone_segments(samples, kRate);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_NEAR(segments[0].frequency_hz, pitch_of(1491), 0.005);
  EXPECT_NEAR(segments[0].duration_s, 150 * kPeriodS, 2e-5);
  EXPECT_NEAR(segments[1].start_s - (segments[0].start_s + segments[0].duration_s), 140 * kPeriodS,
              2e-5);
}

TEST(ToneSegments, SilenceHasNoTones) {
  const std::vector<std::int16_t> samples(kRate, 0);
  EXPECT_TRUE(find_tone_segments(samples, kRate).empty());
}

}  // namespace
}  // namespace zarn::e2e
