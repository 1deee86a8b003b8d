/*
 * Checks the scaling of a 320 by 200 canvas of colour numbers to ARGB pixels, in a centred 4:3
 * picture with a border in the background colour. The fixture's tests share one frame and one
 * scaler: they change the frame, set the output size, then draw either everything with render or
 * an area with take_frame and draw_rows. A whole render is the reference for the drawing in
 * strips. The plain tests check the rectangle and colour arithmetic that the expected pixels rest
 * on.
 */
#include "machines/picture/picture_scaler.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "machines/picture/pc_colour_argb.h"

namespace zarn::machines::picture {
namespace {

class PictureScalerTest : public ::testing::Test {
 protected:
  // The buffer has no padding, so its stride is the width. It starts at zero, which has no alpha,
  // so a pixel left undrawn cannot pass for an opaque colour.
  std::vector<std::uint32_t> render(int width, int height) {
    scaler.set_output_size(width, height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width * height), 0);
    scaler.render(frame, out.data(), width);
    return out;
  }

  pc::Frame frame;
  PictureScaler scaler;
};

// The larger 4:3 rectangle that fits is centred, with fractions dropped. For 1920x1080 the width
// is 1080 * 4 / 3 = 1440, leaving 240 on each side. For 320x200 it is 266, the height 266 * 3 / 4
// = 199, and the left border (320 - 266) / 2 = 27.
TEST(PictureRectTest, KeepsFourByThreeCentred) {
  const struct {
    int width, height;
    PictureRect expected;
  } cases[] = {{960, 720, {0, 0, 960, 720}},
               {1920, 1080, {240, 0, 1440, 1080}},
               {800, 1000, {0, 200, 800, 600}},
               {320, 200, {27, 0, 266, 199}}};
  for (const auto& c : cases) EXPECT_EQ(picture_rect(c.width, c.height), c.expected) << c.width;
}

TEST(ColourValuesTest, StandardPcColours) {
  EXPECT_EQ(argb_of(pc::PcColour::blue), 0xFF0000AAu);
  EXPECT_EQ(argb_of(pc::PcColour::brown), 0xFFAA5500u);
  EXPECT_EQ(argb_of(pc::PcColour::dark_grey), 0xFF555555u);
  EXPECT_EQ(argb_of(pc::PcColour::light_cyan), 0xFF55FFFFu);
  EXPECT_EQ(argb_of(pc::PcColour::yellow), 0xFFFFFF55u);
}

TEST_F(PictureScalerTest, MapsColourNumbersThroughThePaletteInForce) {
  frame.colours = {pc::PcColour::blue, 1, false};
  // At 960 wide each canvas column covers three output columns, so colour n is read back at out[3
  // * n].
  for (std::uint8_t n = 0; n < 4; ++n) frame.canvas.at(n, 0) = n;
  auto out = render(960, 720);
  EXPECT_EQ(out[0], 0xFF0000AAu);
  EXPECT_EQ(out[3], 0xFF00AAAAu) << "cyan";
  EXPECT_EQ(out[6], 0xFFAA00AAu) << "magenta";
  EXPECT_EQ(out[9], 0xFFAAAAAAu) << "light grey";
  frame.colours = {pc::PcColour::blue, 0, false};
  out = render(960, 720);
  EXPECT_EQ(out[9], 0xFFAA5500u) << "brown: recoloured without touching the canvas";
}

TEST_F(PictureScalerTest, EveryCanvasRowAndColumnGetsTheSameSize) {
  // Light one canvas row (or column) at a time and add up how much of the picture it lights:
  // always picture size / canvas size, wherever it lies.
  frame.colours = {pc::PcColour::black, 1, true};
  for (const auto& [width, height] :
       {std::pair{960, 720}, std::pair{1440, 1080}, std::pair{1000, 750}, std::pair{641, 481}}) {
    // Row and column `line` are lit together, as a cross, and measured separately below.
    for (const int line : {0, 1, 2, 57, 99, 100, 199}) {
      frame.canvas.pixels.fill(0);
      for (int x = 0; x < pc::kCanvasWidth; ++x) frame.canvas.at(x, line) = 3;
      for (int y = 0; y < pc::kCanvasHeight; ++y) frame.canvas.at(line, y) = 3;
      const auto out = render(width, height);
      const PictureRect picture = scaler.picture();
      double down = 0;
      for (int oy = 0; oy < picture.height; ++oy) {
        // The row is measured down the picture's last output column. That lies over canvas column
        // 319, which is never the lit column, so only the lit row adds to the sum.
        const auto at =
            static_cast<std::size_t>((picture.y + oy) * width + picture.x + picture.width - 1);
        // Between black and white a single channel tells how much of the pixel is covered. The sum
        // is therefore the lit height in output rows, 3.6 for a picture 720 high.
        down += (out[at] & 0xFFu) / 255.0;
      }
      // Across, on an output row in the middle of a canvas row that is not lit.
      const int other_row = line == 100 ? 50 : 100;
      // The centre of canvas row r lies at (2r + 1) / 400 of the height: for row 100 of 720 this
      // is 361, inside its span of 360 to 363.6. Were that row itself lit, the whole line would be
      // white, hence the change to row 50.
      const int middle = picture.y + (2 * other_row + 1) * picture.height / 400;
      double across = 0;
      for (int ox = 0; ox < picture.width; ++ox) {
        across += (out[static_cast<std::size_t>(middle * width + picture.x + ox)] & 0xFFu) / 255.0;
      }
      // The tolerance leaves room for blended edges rounded to 8 bits, while a whole output row
      // too many or too few would be off by 1.
      EXPECT_NEAR(down, picture.height / 200.0, 0.02) << width << "x" << height << " row " << line;
      EXPECT_NEAR(across, picture.width / 320.0, 0.02)
          << width << "x" << height << " column " << line;
    }
  }
}

TEST_F(PictureScalerTest, ExactMultiplesNeedNoBlending) {
  frame.colours = {pc::PcColour::black, 1, true};
  frame.canvas.at(1, 0) = 3;
  const auto out = render(960, 720);
  // Across, 960 is three times 320: canvas column 1 is exactly output columns 3 to 5.
  EXPECT_EQ(out[2], 0xFF000000u);
  EXPECT_EQ(out[3], 0xFFFFFFFFu);
  EXPECT_EQ(out[5], 0xFFFFFFFFu);
  EXPECT_EQ(out[6], 0xFF000000u);
}

TEST_F(PictureScalerTest, StraddlingRowsBlendByCoverAndTheBorderIsTheBackground) {
  frame.colours = {pc::PcColour::black, 1, true};
  for (int x = 0; x < pc::kCanvasWidth; ++x) frame.canvas.at(x, 0) = 3;
  // 720 rows for 200: 3.6 rows each; output row 3 is 0.6 white, 0.4 black.
  auto out = render(960, 720);
  EXPECT_EQ(out[2 * 960], 0xFFFFFFFFu);
  // Canvas row 0 ends at 3.6, so output row 3 gets 255 * 6 / 10 = 153 in each channel. The
  // comparison is exact, so a change in how the blend rounds shows here.
  EXPECT_EQ(out[3 * 960] & 0xFFu, 0xFFu * 6 / 10);
  EXPECT_EQ(out[4 * 960], 0xFF000000u);

  frame.colours = {pc::PcColour::blue, 1, false};
  out = render(1200, 720);  // 120 columns of border on each side
  EXPECT_EQ(out[0], 0xFF0000AAu);
  EXPECT_EQ(out[1199], 0xFF0000AAu);
  EXPECT_EQ(out[120], 0xFFAAAAAAu) << "the picture starts after the border";
}

TEST_F(PictureScalerTest, AnAreaDrawnInStripsIsThatPartOfTheWholeAndNothingElse) {
  frame.colours = {pc::PcColour::blue, 1, false};
  for (int y = 0; y < pc::kCanvasHeight; ++y) {
    // Neighbours differ both across and down, since 7 and 3 are no multiples of 4. A strip drawn
    // one canvas pixel off would therefore not match.
    for (int x = 0; x < pc::kCanvasWidth; ++x)
      frame.canvas.at(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3) % 4);
  }
  // Its alpha is not 0xFF, so no opaque colour the scaler draws can be mistaken for it.
  constexpr std::uint32_t kUntouched = 0x12345678u;
  const struct {
    int width, height;
    PictureRect area;
    int strip_rows;
  } cases[] = {
      {1200, 720, {0, 0, 1200, 720}, 720},   // the whole output in one go
      {1200, 720, {0, 0, 1200, 720}, 1},     // a row at a time
      {1200, 720, {100, 50, 300, 200}, 7},   // across the left border into the picture
      {1200, 720, {1100, 0, 100, 720}, 64},  // the right border only
      {640, 900, {10, 150, 600, 100}, 33},   // across the top border into the picture
      {640, 900, {-50, 800, 200, 300}, 16},  // partly outside the output: clipped
      {1000, 750, {333, 333, 334, 334}, 5},  // blended columns and rows in the middle
  };
  for (const auto& c : cases) {
    // The reference comes first because render sets the output size that take_frame then works
    // with, and take_frame must be the last to choose the area before the strips are drawn.
    const auto whole = render(c.width, c.height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.width * c.height), kUntouched);
    scaler.take_frame(frame, c.area);
    // The strips follow the clipped area, not the one asked for: {-50, 800, 200, 300} in 640x900
    // becomes {0, 800, 150, 100}. In strips of 16 rows the last one has only 4.
    const PictureRect area = scaler.area();
    for (int y = area.y; y < area.y + area.height; y += c.strip_rows) {
      const int rows = std::min(c.strip_rows, area.y + area.height - y);
      // The row number counts from the top of the output, but the pointer is to the strip's own
      // first pixel. The stride remains that of the whole output.
      scaler.draw_rows(y, rows, out.data() + y * c.width + area.x, c.width);
    }
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const auto at = static_cast<std::size_t>(y * c.width + x);
        const bool inside =
            x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
        wrong += out[at] != (inside ? whole[at] : kUntouched) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << c.width << "x" << c.height << " area " << c.area.x << "," << c.area.y
                        << " " << c.area.width << "x" << c.area.height;
    EXPECT_EQ(area, intersection(c.area, {0, 0, c.width, c.height}));
  }
}

TEST_F(PictureScalerTest, WhatItHoldsFollowsTheAreaBackDown) {
  scaler.set_output_size(960, 720);
  scaler.take_frame(frame, {0, 0, 960, 720});
  const std::size_t small = scaler.held_bytes();
  scaler.set_output_size(32767, 32767);
  // One row is enough here: the memory has to grow with the width of the picture, which is some 34
  // times that of the small one.
  scaler.take_frame(frame, {0, 0, 32767, 1});
  EXPECT_GT(scaler.held_bytes(), 20 * small) << "a picture 32767 wide takes far more";
  scaler.set_output_size(960, 720);
  scaler.take_frame(frame, {0, 0, 960, 720});
  EXPECT_LE(scaler.held_bytes(), 2 * small);
}

// Right and bottom edges are exclusive, so rectangles that merely touch at x = 100 share nothing.
// An empty result has zero width and height, never negative ones, and keeps the larger of the two
// left and top edges.
TEST(IntersectionTest, ClipsToTheBoundsOrIsEmpty) {
  const struct {
    PictureRect rect, bounds, expected;
  } cases[] = {{{0, 0, 100, 100}, {0, 0, 50, 60}, {0, 0, 50, 60}},
               {{-10, -20, 100, 100}, {0, 0, 1280, 1024}, {0, 0, 90, 80}},
               {{0, 0, 8000, 8000}, {-100, -200, 1280, 1024}, {0, 0, 1180, 824}},
               {{0, 0, 100, 100}, {100, 0, 50, 50}, {100, 0, 0, 0}},
               {{0, 0, 100, 100}, {-500, -500, 10, 10}, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(intersection(c.rect, c.bounds), c.expected) << c.rect.x << "," << c.rect.y;
  }
}

}  // namespace
}  // namespace zarn::machines::picture
