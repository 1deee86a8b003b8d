#include "tools/icon/icon_image.h"

#include <gtest/gtest.h>

#include "tools/icon/match_picture.h"

namespace zarn::icon {
namespace {

using pc::PcColour;
using pc::rgb_of;

// Blue background, palette 1 not bright: colour numbers 0 to 3 show blue, cyan, magenta and
// light grey.
pc::Frame blue_frame() {
  pc::Frame frame;
  frame.colours = {PcColour::blue, 1, false};
  frame.mode = pc::VideoMode::four_colour;
  return frame;
}

TEST(IconImageTest, OneToOneShowsEachPixelsColour) {
  pc::Frame frame = blue_frame();
  frame.canvas.at(10, 20) = 1;
  frame.canvas.at(11, 20) = 2;
  frame.canvas.at(10, 21) = 3;
  const RgbImage image = scaled_region(frame, {10, 20, 2, 2}, 2, 2);
  EXPECT_EQ(image.at(0, 0), rgb_of(PcColour::cyan));
  EXPECT_EQ(image.at(1, 0), rgb_of(PcColour::magenta));
  EXPECT_EQ(image.at(0, 1), rgb_of(PcColour::light_grey));
  EXPECT_EQ(image.at(1, 1), rgb_of(PcColour::blue));
}

TEST(IconImageTest, EachPixelIsTheAverageOfTheAreaItCovers) {
  pc::Frame frame = blue_frame();
  frame.canvas.at(0, 0) = 3;  // light grey 0xAAAAAA beside three blue 0x0000AA
  const struct {
    CanvasRegion region;
    int size;
    pc::Rgb expected;
  } cases[] = {
      {{0, 0, 2, 2}, 1, {0x2B, 0x2B, 0xAA}},  // a quarter of 0xAA, rounded
      {{0, 0, 2, 1}, 1, {0x55, 0x55, 0xAA}},
      {{0, 0, 3, 3}, 2, {0x4C, 0x4C, 0xAA}},  // 1.5 x 1.5 pixels, one of them grey
      {{1, 0, 1, 1}, 1, rgb_of(PcColour::blue)},
  };
  for (const auto& c : cases) {
    const RgbImage image = scaled_region(frame, c.region, c.size, c.size);
    EXPECT_EQ(image.at(0, 0), c.expected) << c.region.width << " x " << c.region.height;
  }
}

TEST(IconImageTest, ScalesToTheSizeAsked) {
  for (const int size : {1, 16, 32, 48, 64, 128, 256, 512}) {
    const RgbImage image = scaled_region(blue_frame(), kIconRegion, size, size);
    ASSERT_EQ(image.width, size);
    ASSERT_EQ(image.height, size);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size * size));
    EXPECT_EQ(image.at(size - 1, size - 1), rgb_of(PcColour::blue)) << size;
  }
}

TEST(IconImageTest, TheRegionIsSquareAtFourByThree) {
  // 320 x 200 shown at 4:3: a canvas row is 6/5 of a column.
  EXPECT_EQ(kIconRegion.width * 5, kIconRegion.height * 6);
  EXPECT_LE(kIconRegion.x + kIconRegion.width, pc::kCanvasWidth);
  EXPECT_LE(kIconRegion.y + kIconRegion.height, pc::kCanvasHeight);
}

TEST(MatchPictureTest, ShowsBothBarsPartlyFilledInTheStartColours) {
  const pc::Frame frame = match_in_progress();
  EXPECT_EQ(frame.colours.background, PcColour::blue);
  const auto& canvas = frame.canvas;
  // Player 1's bar reaches y = 102 after 34 taps, player 2's y = 63 after 21.
  EXPECT_EQ(canvas.at(60, 102), 1);
  EXPECT_EQ(canvas.at(60, 103), 0);
  EXPECT_EQ(canvas.at(260, 63), 2);
  EXPECT_EQ(canvas.at(260, 64), 0);
  EXPECT_EQ(canvas.at(50, 150), 1) << "player 1's outline";
  EXPECT_EQ(canvas.at(270, 150), 2) << "player 2's outline";
  EXPECT_EQ(canvas.at(60, 151), 0);
}

}  // namespace
}  // namespace zarn::icon
