/*
 * Schedules speaker changes at fractional sample positions, renders them and measures the samples.
 * The helpers find where the sound begins and ends, and take the pitch from interpolated zero
 * crossings, which is much finer than counting whole samples. The renderer keeps its own position
 * between calls, so buffers rendered one after another form one stream. The tests cover pitch,
 * length, joins between tones, silence, edges, late changes and the idle state.
 */
#include "machines/audio/tone_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "pc/tone_clock.h"

namespace zarn::machines::audio {
namespace {

constexpr int kRate = 48000;
constexpr double kAmplitude = 8192;
constexpr double kSamplesPerPeriod = double{kRate} * pc::kToneClockDivisor / pc::kTimerInputHz;
constexpr std::uint64_t kCountdownPeriods = 600;
constexpr double kToneSamples = kCountdownPeriods * kSamplesPerPeriod;  // 49433.0

// A divisor is a whole number, so the pitch is a little off the nominal one: 2982 gives 400.127 Hz
// and not 400. The tight limits in the tests need this exact value.
struct Tone {
  std::uint16_t divisor;
  double expected_hz;
};
constexpr Tone tone_of(std::uint16_t divisor) {
  return {divisor, double{pc::kTimerInputHz} / divisor};
}
constexpr Tone k400 = tone_of(2982);
constexpr Tone k500 = tone_of(2386);
constexpr Tone k600 = tone_of(1988);

std::vector<std::int16_t> render(ToneRenderer& renderer, std::size_t count,
                                 std::size_t chunk = 512) {
  std::vector<std::int16_t> out(count);
  for (std::size_t at = 0; at < count; at += chunk) {
    // The last chunk is cut to what is left: 60000 samples in chunks of 512 end with one of 96.
    renderer.render(std::span(out).subspan(at, std::min(chunk, count - at)));
  }
  return out;
}

// Tones back to back from `start`, each kCountdownPeriods long, then silence.
std::vector<std::int16_t> render_tones(const std::vector<Tone>& tones, double start,
                                       std::size_t count, std::size_t chunk = 512) {
  ToneRenderer renderer(kRate, kAmplitude);
  double at = start;
  for (const Tone& tone : tones) {
    // Positions stay fractional and are summed without rounding, so the length of one tone does
    // not shift the next.
    renderer.schedule({at, true, tone.divisor});
    at += kToneSamples;
  }
  renderer.schedule({at, false, 0});
  return render(renderer, count, chunk);
}

// Half the amplitude, 4096, separates a full level from silence and from the samples in the middle
// of an edge.
bool loud(std::int16_t sample) {
  return std::abs(sample) > kAmplitude / 2;
}

// Both ends are inclusive, so a length is last - first + 1. The value -1 means that nothing was
// loud.
struct Extent {
  std::ptrdiff_t first = -1;
  std::ptrdiff_t last = -1;
};

Extent loud_extent(const std::vector<std::int16_t>& samples) {
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  if (first == samples.end()) return {};
  // Turns the reverse position into an index: if the final sample of n is loud, rend() - last is n
  // and the index n - 1.
  return {first - samples.begin(), samples.rend() - last - 1};
}

// Times of the zero crossings between `from` and `to`, to a fraction of a sample.
std::vector<double> crossings(const std::vector<std::int16_t>& samples, std::ptrdiff_t from,
                              std::ptrdiff_t to) {
  std::vector<double> times;
  for (std::ptrdiff_t i = from; i + 1 < to; ++i) {
    const double a = samples[static_cast<std::size_t>(i)];
    const double b = samples[static_cast<std::size_t>(i + 1)];
    // Zero counts as positive. The line between the two samples gives the fraction: from -4096 to
    // 8192 it crosses a third of the way, at i + 1/3.
    if ((a < 0) != (b < 0) && a != b) times.push_back(static_cast<double>(i) + a / (a - b));
  }
  return times;
}

// Needs at least two crossings in the range. With n crossings there are n - 1 half cycles between
// the first and the last: 801 crossings spread over 48000 samples are 400 cycles in one second, or
// 400 Hz.
double frequency(const std::vector<std::int16_t>& samples, std::ptrdiff_t from, std::ptrdiff_t to) {
  const std::vector<double> times = crossings(samples, from, to);
  const double half_cycles = static_cast<double>(times.size() - 1);
  return half_cycles / 2 / ((times.back() - times.front()) / kRate);
}

TEST(ToneRenderer, AToneHasItsPitchAndItsLengthToTheSample) {
  const double start = 1000.3;
  const std::vector<std::int16_t> samples = render_tones({k400}, start, 60000);
  const Extent extent = loud_extent(samples);
  EXPECT_NEAR(static_cast<double>(extent.first), start, 1.0);
  EXPECT_NEAR(static_cast<double>(extent.last - extent.first + 1), kToneSamples, 2.0);
  EXPECT_NEAR(frequency(samples, extent.first, extent.last), k400.expected_hz, 0.002);
}

TEST(ToneRenderer, ConsecutiveTonesJoinWithoutGapAndWithoutASliverOfACycle) {
  const double start = 250.71;
  const std::vector<std::int16_t> samples = render_tones({k400, k500, k600}, start, 150000);
  const Extent extent = loud_extent(samples);
  // Three tones of 49433 samples make about 148299; a gap or an overlap at a join would change
  // this sum.
  EXPECT_NEAR(static_cast<double>(extent.last - extent.first + 1), 3 * kToneSamples, 2.0);

  // No more than the two samples of an edge are ever quiet inside the sound.
  int quiet_run = 0;
  int longest_quiet_run = 0;
  for (std::ptrdiff_t i = extent.first; i <= extent.last; ++i) {
    quiet_run = loud(samples[static_cast<std::size_t>(i)]) ? 0 : quiet_run + 1;
    longest_quiet_run = std::max(longest_quiet_run, quiet_run);
  }
  EXPECT_LE(longest_quiet_run, 2);

  // The phase runs on across each change of pitch: every half cycle lies between the shortest
  // and the longest of the three tones'.
  const std::vector<double> times = crossings(samples, extent.first, extent.last);
  // Half cycles run from about 39.99 samples for the highest tone to 59.98 for the lowest. A phase
  // that started afresh at a change of pitch would leave a shorter piece and fail the lower limit.
  const double shortest = kRate / k600.expected_hz / 2;
  const double longest = kRate / k400.expected_hz / 2;
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], shortest - 0.2) << times[i];
    EXPECT_LE(times[i] - times[i - 1], longest + 0.2) << times[i];
  }

  const Tone tones[] = {k400, k500, k600};
  for (int i = 0; i < 3; ++i) {
    // Each tone's own stretch, a little inside its ends.
    const auto from = static_cast<std::ptrdiff_t>(start + i * kToneSamples + 200);
    // Staying 200 samples inside the ends keeps the half cycles of mixed pitch at the joins out of
    // the measurement.
    const auto to = static_cast<std::ptrdiff_t>(start + (i + 1) * kToneSamples - 200);
    EXPECT_NEAR(frequency(samples, from, to), tones[i].expected_hz, 0.005) << i;
  }
}

TEST(ToneRenderer, InaudiblePitchesAndTheSpeakerOffAreSilent) {
  ToneRenderer renderer(kRate, kAmplitude);
  renderer.schedule({10.5, true, 18});  // about 66 kHz
  renderer.schedule({5000, false, 0});
  renderer.schedule({6000.25, true, 59});  // 20223 Hz, above hearing too
  renderer.schedule({9000, true, 61});     // 19560 Hz: heard
  const std::vector<std::int16_t> samples = render(renderer, 10000);
  // The speaker is on for much of this stretch, yet the output must be exactly zero and not just
  // quiet.
  EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 9000, [](auto s) { return s == 0; }));
  EXPECT_TRUE(std::any_of(samples.begin() + 9000, samples.end(), loud));
}

TEST(ToneRenderer, EdgesAreBandLimitedWithoutOvershoot) {
  const std::vector<std::int16_t> samples = render_tones({k400, k600}, 3.4, 110000);
  int largest_step = 0;
  int largest_sample = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    largest_step = std::max(largest_step, std::abs(samples[i] - samples[i - 1]));
    largest_sample = std::max(largest_sample, std::abs(int{samples[i]}));
  }
  // An edge from -A to +A is spread over two samples: no single step of 2A.
  EXPECT_LE(largest_step, 1.5 * kAmplitude + 1);
  // Of an edge of 2A spread over two samples, one step must carry at least half, so a smaller
  // largest step would mean edges that are too soft.
  EXPECT_GT(largest_step, kAmplitude);
  EXPECT_LE(largest_sample, kAmplitude + 1);
}

TEST(ToneRenderer, TheOutputDoesNotDependOnTheBufferSize) {
  const std::vector<std::int16_t> in_512 = render_tones({k400, k500}, 77.7, 100000, 512);
  // Chunks of 37 put the buffer boundaries at other places than 512 does, and the last one holds
  // 26 samples. Edges and phase must carry over exactly for the streams to be equal.
  const std::vector<std::int16_t> in_37 = render_tones({k400, k500}, 77.7, 100000, 37);
  const std::vector<std::int16_t> whole = render_tones({k400, k500}, 77.7, 100000, 100000);
  EXPECT_EQ(in_512, in_37);
  EXPECT_EQ(in_512, whole);
}

TEST(ToneRenderer, ALateChangeTakesEffectAtOnce) {
  ToneRenderer renderer(kRate, kAmplitude);
  render(renderer, 100);
  // The renderer already stands at sample 100, so position 50 is past. The change is counted as
  // late and applied at the next sample instead of being dropped.
  renderer.schedule({50, true, k400.divisor});
  EXPECT_EQ(renderer.late_changes(), 1u);
  const std::vector<std::int16_t> samples = render(renderer, 100);
  EXPECT_EQ(samples[0], kAmplitude / 2) << "the jump smoothed at the first sample";
  EXPECT_EQ(samples[1], kAmplitude);
  EXPECT_EQ(renderer.position(), 200);
}

TEST(ToneRenderer, IsIdleOnlyWithTheSpeakerOffAndNoChangeWaiting) {
  ToneRenderer renderer(kRate, kAmplitude);
  EXPECT_TRUE(renderer.idle());
  renderer.schedule({100, true, k400.divisor});
  EXPECT_FALSE(renderer.idle()) << "a tone about to start";
  render(renderer, 200);
  EXPECT_FALSE(renderer.idle()) << "a tone sounding";
  renderer.schedule({300, true, k500.divisor});
  renderer.schedule({400, false, 0});
  // Stops at 350, between the change of pitch at 300 and the end at 400; the next 100 samples pass
  // the end.
  render(renderer, 150);
  EXPECT_FALSE(renderer.idle()) << "the end of the tones still to come";
  render(renderer, 100);
  EXPECT_TRUE(renderer.idle());
}

}  // namespace
}  // namespace zarn::machines::audio
