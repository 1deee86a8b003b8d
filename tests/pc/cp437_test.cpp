/*
 * Checks that code page 437 bytes and Unicode code points map to each other and back without loss,
 * over all 256 codes.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

namespace zarn::pc {
namespace {

TEST(Cp437Test, MapsEveryHighCodeBack) {
  for (std::size_t i = 0; i < kCp437HighCodePoints.size(); ++i) {
    // The table begins at code 0x80, so entry 2 belongs to 0x82.
    EXPECT_EQ(cp437_from_code_point(kCp437HighCodePoints[i]), 0x80 + i);
  }
  EXPECT_EQ(cp437_from_code_point(U'€'), std::nullopt);
}

TEST(Cp437Test, EveryCodeStandsForTheCharacterThatMapsBackToIt) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(cp437_from_code_point(cp437_code_point(byte)), byte) << code;
  }
  EXPECT_EQ(cp437_code_point('A'), U'A');
  EXPECT_EQ(cp437_code_point(0x82), U'é');
}

}  // namespace
}  // namespace zarn::pc
