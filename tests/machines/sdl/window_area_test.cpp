/*
 * Checks surface_fits against sizes on both sides of the largest byte count an int holds,
 * 2147483647, when rows are padded to a multiple of four bytes.
 */
#include "machines/sdl/window_area.h"

#include <gtest/gtest.h>

namespace zarn::machines::sdl {
namespace {

TEST(SurfaceFitsTest, UpToWhatAnIntCountsInBytes) {
  // One row more at 32767x32768x2 makes 65536 * 32768 = 2147483648, one byte too many; the last
  // case reaches 4 * 536870911 = 2147483644 and fits.
  const struct {
    int width, height, bytes_per_pixel;
    bool fits;
  } cases[] = {
      {960, 720, 4, true},
      {8000, 8000, 4, true},
      {23170, 23170, 4, true},   // 2147395600 bytes
      {23171, 23171, 4, false},  // 2147580964 bytes
      {32767, 32767, 4, false},
      {32767, 32767, 2, true},  // rows of 65534 bytes padded to 65536: 2147418112
      {32767, 32768, 2, false},
      {32767, 32767, 3, false},
      {1, 2147483647, 1, false},  // a one-byte row takes 4
      {1, 536870911, 1, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(surface_fits(c.width, c.height, c.bytes_per_pixel), c.fits)
        << c.width << "x" << c.height << "x" << c.bytes_per_pixel;
  }
}

}  // namespace
}  // namespace zarn::machines::sdl
