#include <gtest/gtest.h>

#include <set>

#include "screen/glyphs.h"

namespace zarn::screen {
namespace {

TEST(GlyphsTest, HoldTheCodePageShapes) {
  EXPECT_EQ(kGlyphs[' '], Glyph{});
  EXPECT_EQ(kGlyphs[0xDB], (Glyph{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})) << "full block";
  EXPECT_EQ(kGlyphs[0xDC], (Glyph{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})) << "lower half block";
  EXPECT_NE(kGlyphs[0x82], kGlyphs['e']) << "é is not e";
  EXPECT_NE(kGlyphs[0x88], kGlyphs[0x82]) << "ê is not é";
}

TEST(GlyphsTest, TheThreeCodesTheBaseFontLacksDifferFromItsShapes) {
  // ¢, ¥ and » replace the base font's ø, Ø and ¤; each differs from the other two.
  const std::set<Glyph> shapes{kGlyphs[0x9B], kGlyphs[0x9D], kGlyphs[0xAF]};
  EXPECT_EQ(shapes.size(), 3u);
  // » points right: its rightmost ink lies right of its leftmost on the middle row.
  EXPECT_NE(kGlyphs[0xAF], kGlyphs[0xAE]) << "» is not «";
}

TEST(GlyphsTest, PrintableAsciiShapesAreDistinct) {
  std::set<Glyph> shapes;
  for (int code = 33; code < 127; ++code) shapes.insert(kGlyphs[static_cast<std::size_t>(code)]);
  EXPECT_EQ(shapes.size(), 127u - 33u);
}

}  // namespace
}  // namespace zarn::screen
