// Reads a mono recording, raw signed 16-bit little-endian samples at 48000 Hz as
// `parec --raw --format=s16le --rate=48000 --channels=1` writes it, and prints its tones and the
// silences between them, one per line, for scripts and people:
//   tone start_s=S frequency_hz=F duration_s=D
//   gap duration_s=G          (between two tones; 0 when they join)
//   tones N
// Usage: tone_analysis FILE [SAMPLE_RATE]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tone_segments.h"

namespace {

constexpr int kDefaultRate = 48000;

std::vector<std::int16_t> read_samples(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto low = static_cast<unsigned>(bytes[2 * i]);
    const auto high = static_cast<unsigned>(bytes[2 * i + 1]);
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: tone_analysis FILE [SAMPLE_RATE]\n");
    return 2;
  }
  const int rate = argc == 3 ? std::atoi(argv[2]) : kDefaultRate;
  const std::vector<std::int16_t> samples = read_samples(argv[1]);
  if (samples.empty() || rate <= 0) {
    std::fprintf(stderr, "tone_analysis: no samples in %s\n", argv[1]);
    return 2;
  }
  const auto segments = zarn::e2e::find_tone_segments(samples, rate);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto& segment = segments[i];
    if (i > 0) {
      const auto& before = segments[i - 1];
      std::printf("gap duration_s=%.6f\n", segment.start_s - (before.start_s + before.duration_s));
    }
    std::printf("tone start_s=%.6f frequency_hz=%.2f duration_s=%.6f\n", segment.start_s,
                segment.frequency_hz, segment.duration_s);
  }
  std::printf("tones %zu\n", segments.size());
  return 0;
}
