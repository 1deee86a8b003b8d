#pragma once

#include <istream>
#include <ostream>
#include <vector>

#include "pc/palette.h"

namespace zarn::e2e {

// An RGB picture, row after row from the top left.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<pc::Rgb> pixels;

  pc::Rgb at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Reads a binary PPM (P6), 8 or 16 bits per sample; throws std::runtime_error if malformed.
RgbImage read_ppm(std::istream& in);

// Writes a binary PPM with 8 bits per sample.
void write_ppm(std::ostream& out, const RgbImage& image);

}  // namespace zarn::e2e
