#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zarn::e2e {

// One tone found in a recording: where it starts, how long it lasts, at what pitch.
struct ToneSegment {
  double start_s = 0;
  double duration_s = 0;
  double frequency_hz = 0;
};

// Finds the square-wave tones of a mono recording. A sound is a stretch of samples louder than
// `threshold`, with no quiet spell longer than 2 ms; it is split into tones where its half cycles
// change length, the split placed where a phase-continuous change of pitch must have been. A
// tone's ends lie where the sound crosses half its amplitude, and its frequency comes from its
// zero crossings, interpolated between samples and fitted by least squares.
std::vector<ToneSegment> find_tone_segments(std::span<const std::int16_t> samples, int sample_rate,
                                            int threshold = 1000);

}  // namespace zarn::e2e
