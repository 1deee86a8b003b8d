#include "cp437_utf8.h"

#include <gtest/gtest.h>

namespace zarn::e2e {
namespace {

TEST(Cp437Utf8, ConvertsEveryRange) {
  const struct {
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"THE ZARN", "THE ZARN"},     {"B\x82ta", "Béta"},
      {"rapidit\x82", "rapidité"},  {"\x01\x1F", "\u263A\u25BC"},  // the pictures of the low codes
      {"\xDB\xFE", "\u2588\u25A0"},                                // blocks
      {"\x7F", "\uFFFD"},                                          // a cell that reads as no glyph
      {std::string(1, '\0'), " "},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_of_cp437(c.cp437), c.utf8) << c.utf8;
}

}  // namespace
}  // namespace zarn::e2e
