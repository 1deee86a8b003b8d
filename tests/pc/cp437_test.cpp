#include "pc/cp437.h"

#include <gtest/gtest.h>

namespace zarn::pc {
namespace {

TEST(Cp437Test, MapsEveryHighCodeBack) {
  for (std::size_t i = 0; i < kCp437HighCodePoints.size(); ++i) {
    EXPECT_EQ(cp437_from_code_point(kCp437HighCodePoints[i]), 0x80 + i);
  }
  EXPECT_EQ(cp437_from_code_point(U'€'), std::nullopt);
}

}  // namespace
}  // namespace zarn::pc
