/*
 * Checks the PPM code through string streams, without touching the disk: a write and read back, a
 * header with comments and two-byte samples, and inputs that must throw.
 */
#include "ppm_image.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace zarn::e2e {
namespace {

TEST(Ppm, WritesAndReadsBack) {
  const RgbImage image{2, 1, {{1, 2, 3}, {250, 128, 0}}};
  std::stringstream file;
  write_ppm(file, image);
  // The header is 11 characters long here; the six pixel bytes follow it.
  EXPECT_EQ(file.str().substr(0, 11), "P6\n2 1\n255\n");
  const RgbImage back = read_ppm(file);
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.height, 1);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(Ppm, ReadsCommentsAndSixteenBitSamples) {
  std::stringstream file;
  file << "P6\n# made by hand\n1 # width\n1\n65535\n";
  // Three samples, high byte first: 0xFFFF, 0x8000 and 0 scale to 255, 128 and 0.
  for (const char byte : {'\xFF', '\xFF', '\x80', '\x00', '\x00', '\x00'}) file.put(byte);
  const RgbImage image = read_ppm(file);
  ASSERT_EQ(image.pixels.size(), 1u);
  EXPECT_EQ(image.pixels[0], (pc::Rgb{255, 128, 0}));
}

TEST(Ppm, RejectsMalformedFiles) {
  const std::string cases[] = {
      "",
      "P3\n1 1\n255\n0 0 0\n",       // text PPM
      "P6\n0 1\n255\n",              // no width
      "P6\n1 1\n",                   // no maximum value
      "P6\n2 1\n255\n\x01\x02\x03",  // pixels end early
  };
  // The zero width fails the range check, while the last case gives three of the six bytes its two
  // pixels need.
  for (const std::string& text : cases) {
    std::stringstream file(text);
    EXPECT_THROW(read_ppm(file), std::runtime_error) << text;
  }
}

}  // namespace
}  // namespace zarn::e2e
