#include "tone_segments.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace zarn::e2e {

namespace {

constexpr double kLongestQuietSpellS = 0.002;
constexpr double kShortestSoundS = 0.005;
// Half cycles of one tone agree within this; the three countdown pitches differ by 17 % or more.
// A half cycle in which the pitch changed and that still passes for the old pitch puts the
// change at most this much of a half cycle early.
constexpr double kSameHalfCycle = 0.01;
constexpr std::size_t kShortestRun = 3;  // half cycles

struct Sound {
  std::size_t first = 0;  // first and last loud samples
  std::size_t last = 0;
};

struct Run {
  std::size_t first = 0;  // indexes of its first and last zero crossings
  std::size_t last = 0;
  double half_cycle = 0;  // samples
};

std::vector<Sound> find_sounds(std::span<const std::int16_t> samples, int sample_rate,
                               int threshold) {
  const auto longest_quiet = static_cast<std::size_t>(kLongestQuietSpellS * sample_rate);
  const auto shortest = static_cast<std::size_t>(kShortestSoundS * sample_rate);
  std::vector<Sound> sounds;
  bool in_sound = false;
  Sound current;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= threshold) continue;
    if (in_sound && i - current.last <= longest_quiet) {
      current.last = i;
      continue;
    }
    if (in_sound && current.last - current.first >= shortest) sounds.push_back(current);
    current = {i, i};
    in_sound = true;
  }
  if (in_sound && current.last - current.first >= shortest) sounds.push_back(current);
  return sounds;
}

double magnitude(std::span<const std::int16_t> samples, std::size_t i) {
  return std::abs(static_cast<double>(samples[i]));
}

// The typical height of the square wave: the median loudness of the sound's samples.
double amplitude_of(std::span<const std::int16_t> samples, const Sound& sound) {
  std::vector<double> heights;
  for (std::size_t i = sound.first; i <= sound.last; ++i) heights.push_back(magnitude(samples, i));
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle;
}

// Where the sound first rises through `level`, between samples.
double rise_time(std::span<const std::int16_t> samples, const Sound& sound, double level) {
  std::size_t i = sound.first;
  while (i < sound.last && magnitude(samples, i) < level) ++i;
  if (i == 0) return 0;
  const double before = magnitude(samples, i - 1);
  const double at = magnitude(samples, i);
  return static_cast<double>(i - 1) + (level - before) / (at - before);
}

// Where the sound last falls through `level`, between samples.
double fall_time(std::span<const std::int16_t> samples, const Sound& sound, double level) {
  std::size_t i = sound.last;
  while (i > sound.first && magnitude(samples, i) < level) --i;
  if (i + 1 >= samples.size()) return static_cast<double>(i);
  const double at = magnitude(samples, i);
  const double after = magnitude(samples, i + 1);
  return static_cast<double>(i) + (at - level) / (at - after);
}

std::vector<double> zero_crossings(std::span<const std::int16_t> samples, const Sound& sound) {
  std::vector<double> times;
  for (std::size_t i = sound.first; i < sound.last; ++i) {
    const double a = samples[i];
    const double b = samples[i + 1];
    if ((a < 0) != (b < 0) && a != b) times.push_back(static_cast<double>(i) + a / (a - b));
  }
  return times;
}

// Groups the half cycles into runs of one length each; the half cycle in which the pitch
// changed belongs to neither of its neighbours.
std::vector<Run> find_runs(const std::vector<double>& crossings) {
  std::vector<Run> runs;
  if (crossings.size() < 2) return runs;
  Run run{0, 1, crossings[1] - crossings[0]};
  for (std::size_t k = 2; k < crossings.size(); ++k) {
    const double half_cycle = crossings[k] - crossings[k - 1];
    if (run.first == run.last) {
      run = {k - 1, k, half_cycle};
      continue;
    }
    if (std::abs(half_cycle - run.half_cycle) <= kSameHalfCycle * run.half_cycle) {
      run.last = k;
      run.half_cycle =
          (crossings[run.last] - crossings[run.first]) / static_cast<double>(run.last - run.first);
      continue;
    }
    if (run.last - run.first >= kShortestRun) runs.push_back(run);
    // The half cycle that broke the run may be the mixed one: the next run starts after it.
    run = {k, k, 0};
  }
  if (run.last - run.first >= kShortestRun) runs.push_back(run);
  return runs;
}

// The length of the run's half cycles, fitted by least squares to all its crossings so that no
// single crossing's error counts much.
double fitted_half_cycle(const std::vector<double>& crossings, const Run& run) {
  const double count = static_cast<double>(run.last - run.first + 1);
  const double mean_index = static_cast<double>(run.last - run.first) / 2;
  double mean_time = 0;
  for (std::size_t k = run.first; k <= run.last; ++k) mean_time += crossings[k];
  mean_time /= count;
  double covariance = 0;
  double variance = 0;
  for (std::size_t k = run.first; k <= run.last; ++k) {
    const double index = static_cast<double>(k - run.first) - mean_index;
    covariance += index * (crossings[k] - mean_time);
    variance += index * index;
  }
  return covariance / variance;
}

// The moment between two runs when the pitch changed, the phase running on: the half cycle
// that spans it is part old pace, part new.
double change_time(const std::vector<double>& crossings, const Run& before, const Run& after) {
  const double from = crossings[before.last];
  const double to = crossings[after.first];
  const double old_rate = 1 / before.half_cycle;
  const double new_rate = 1 / after.half_cycle;
  if (std::abs(old_rate - new_rate) < 1e-12) return (from + to) / 2;
  const double at = (1 + from * old_rate - to * new_rate) / (old_rate - new_rate);
  return std::clamp(at, from, to);
}

}  // namespace

std::vector<ToneSegment> find_tone_segments(std::span<const std::int16_t> samples, int sample_rate,
                                            int threshold) {
  std::vector<ToneSegment> segments;
  const double rate = sample_rate;
  for (const Sound& sound : find_sounds(samples, sample_rate, threshold)) {
    const double half_height = amplitude_of(samples, sound) / 2;
    const std::vector<double> crossings = zero_crossings(samples, sound);
    const std::vector<Run> runs = find_runs(crossings);
    if (runs.empty()) continue;
    double start = rise_time(samples, sound, half_height);
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const Run& run = runs[r];
      const double end = r + 1 < runs.size() ? change_time(crossings, run, runs[r + 1])
                                             : fall_time(samples, sound, half_height);
      segments.push_back(
          {start / rate, (end - start) / rate, rate / 2 / fitted_half_cycle(crossings, run)});
      start = end;
    }
  }
  return segments;
}

}  // namespace zarn::e2e
