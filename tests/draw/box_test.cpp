/*
 * Draws boxes on the fixture's 320 by 200 canvas and counts pixels by colour to check which ones
 * change. Both corners belong to a box, so it is x2 - x1 + 1 pixels wide. Small wrappers turn
 * plain numbers into the types the drawing call needs, one for whole corners and one whose second
 * corner is real and gets rounded. Errors are checked by the number raised_error gives for a call.
 */
#include "draw/box.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace zarn::testing {
namespace {

using draw::BoxKind;
using draw::kSolidStyle;

class BoxTest : public ScreenTest {
 protected:
  void box(int x1, int y1, int x2, int y2, BoxKind kind, std::uint8_t colour = 1,
           std::int16_t style = kSolidStyle) {
    draw::draw_box(screen, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                   static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), colour, style,
                   kind);
  }
  // The first corner stays whole; only the second is passed as float, which selects the rounding
  // form of the call.
  void real_box(int x1, int y1, float x2, float y2, std::uint8_t colour = 1) {
    draw::draw_box(screen, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), x2, y2,
                   colour, kSolidStyle, BoxKind::filled);
  }
  // The pixels of a colour inside a rectangle, both ends included.
  int count_in(int left, int top, int right, int bottom, std::uint8_t colour) const {
    const pc::Canvas c = canvas();
    int count = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) count += c.at(x, y) == colour;
    }
    return count;
  }
};

TEST_F(BoxTest, BarOfHeightThreeSetsEightyFourPixels) {
  real_box(50, 0, 70.0f, 3.0f);
  // Columns 50 to 70 are 21 and rows 0 to 3 are 4: 21 * 4 = 84.
  EXPECT_EQ(count_pixels(canvas(), 1), 84);
  EXPECT_EQ(count_in(50, 0, 70, 3, 1), 84);
}

TEST_F(BoxTest, TrackOutlineIsAFrameWithItsInsideUntouched) {
  // A pixel in another colour inside the frame, to show that the outline does not clear it.
  video.draw([](pc::Canvas& c) { c.at(60, 75) = 3; });
  box(50, 0, 70, 150, BoxKind::outline, 2);
  // Two edges of 21 and two of 151, less the four corners that each lie on two edges: 340.
  EXPECT_EQ(count_pixels(canvas(), 2), 2 * 21 + 2 * 151 - 4);
  EXPECT_EQ(count_in(50, 0, 50, 150, 2), 151);
  EXPECT_EQ(count_in(70, 0, 70, 150, 2), 151);
  EXPECT_EQ(count_in(50, 0, 70, 0, 2), 21);
  EXPECT_EQ(count_in(50, 150, 70, 150, 2), 21);
  EXPECT_EQ(canvas().at(60, 75), 3) << "inside an outline stays";
}

TEST_F(BoxTest, FullBarCoversTheFrameExactly) {
  box(50, 0, 70, 150, BoxKind::outline, 1);
  // A copy, since the bar is drawn over the frame in the same colour.
  const pc::Canvas outline = canvas();
  real_box(50, 0, 70.0f, 150.0f, 1);
  EXPECT_EQ(count_pixels(canvas(), 1), 21 * 151);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (outline.at(x, y) == 1) {
        ASSERT_EQ(canvas().at(x, y), 1);
      }
    }
  }
}

TEST_F(BoxTest, CornerOrderDoesNotMatterWithASolidMask) {
  for (const BoxKind kind : {BoxKind::outline, BoxKind::filled}) {
    screen.clear_screen();
    box(10, 20, 30, 45, kind);
    const pc::Canvas first = canvas();
    for (const auto& [x1, y1, x2, y2] :
         {std::tuple{30, 45, 10, 20}, std::tuple{10, 45, 30, 20}, std::tuple{30, 20, 10, 45}}) {
      screen.clear_screen();
      box(x1, y1, x2, y2, kind);
      EXPECT_EQ(canvas().pixels, first.pixels) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
  }
}

TEST_F(BoxTest, RealCornersRoundHalfToEven) {
  real_box(0, 0, 2.5f, 0.0f);
  EXPECT_EQ(count_in(0, 0, 319, 0, 1), 3) << "2.5 lands on pixel 2";
  screen.clear_screen();
  real_box(0, 0, 3.5f, 0.0f);
  EXPECT_EQ(count_in(0, 0, 319, 0, 1), 5) << "3.5 lands on pixel 4";
  screen.clear_screen();
  real_box(0, 0, 0.0f, 2.4999f);
  EXPECT_EQ(count_in(0, 0, 0, 199, 1), 3);
}

TEST_F(BoxTest, RealCornerTooLargeForAWholeNumberOverflows) {
  // What counts is the value after rounding: -32768.6 becomes -32769 and no longer fits 16 bits,
  // while 32767.4 and -32768.4 become 32767 and -32768, which just do.
  EXPECT_EQ(raised_error([&] { real_box(0, 0, 40000.0f, 1.0f); }), 6);
  EXPECT_EQ(raised_error([&] { real_box(0, 0, 1.0f, -32768.6f); }), 6);
  EXPECT_EQ(raised_error([&] { real_box(0, 0, 32767.4f, -32768.4f); }), 0);
}

TEST_F(BoxTest, BoxesAreCutToTheCanvas) {
  box(300, 190, 400, 250, BoxKind::filled);
  // Columns 300 to 319 and rows 190 to 199 are left.
  EXPECT_EQ(count_pixels(canvas(), 1), 20 * 10);
  screen.clear_screen();
  box(-10, -10, 5, 5, BoxKind::outline);
  // Only the right and bottom edges reach the canvas: x = 5 and y = 5 from 0 to 5.
  EXPECT_EQ(count_pixels(canvas(), 1), 6 + 6 - 1);
}

TEST_F(BoxTest, BoxesWhollyOffTheCanvasDrawNothing) {
  // Each box stops one pixel short of a side of the canvas: x2 = -1, x1 = 320, y2 = -1, y1 = 200.
  const struct {
    int x1, y1, x2, y2;
  } off[] = {{-50, 10, -1, 20}, {320, 10, 400, 20}, {10, -30, 20, -1}, {10, 200, 20, 260}};
  for (const auto& o : off) {
    for (const BoxKind kind : {BoxKind::outline, BoxKind::filled}) {
      box(o.x1, o.y1, o.x2, o.y2, kind);
      EXPECT_EQ(count_pixels(canvas(), 1), 0) << o.x1 << "," << o.y1;
    }
  }
}

TEST_F(BoxTest, BoxReplacesOtherColoursAndNothingElse) {
  video.draw([](pc::Canvas& c) {
    c.at(15, 15) = 2;
    c.at(40, 40) = 3;
  });
  box(10, 10, 20, 20, BoxKind::filled, 1);
  EXPECT_EQ(canvas().at(15, 15), 1);
  EXPECT_EQ(canvas().at(40, 40), 3);
}

TEST_F(BoxTest, StyleMaskStartsAtBitFifteenAndCarriesAcrossEdges) {
  // One bit in sixteen: the first pixel of the first edge, (x1, y2), then every sixteenth pixel
  // counted through the edges in their order.
  box(0, 0, 9, 9, BoxKind::outline, 1, static_cast<std::int16_t>(0x8000));
  const pc::Canvas c = canvas();
  EXPECT_EQ(c.at(0, 9), 1) << "edge (x1,y2)-(x2,y2) starts the mask";
  EXPECT_EQ(c.at(6, 0), 1) << "the 17th pixel: the 7th of the second edge";
  EXPECT_EQ(c.at(0, 2), 1) << "the 33rd pixel: the 3rd of the fourth edge";
  EXPECT_EQ(count_pixels(c, 1), 3) << "forty pixels in all";
}

TEST_F(BoxTest, NeedsTheGraphicsMode) {
  pc::VideoMemory other;
  screen::Screen text_screen(other, true);
  EXPECT_EQ(raised_error([&] {
              draw::draw_box(text_screen, std::int16_t{0}, std::int16_t{0}, std::int16_t{5},
                             std::int16_t{5}, 1, kSolidStyle, BoxKind::filled);
            }),
            5);
}

}  // namespace
}  // namespace zarn::testing
