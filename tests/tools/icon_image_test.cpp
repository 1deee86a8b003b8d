/*
 * Checks how a region of a frame becomes an icon. Small frames with a few set pixels pin the
 * colours and the averaging of scaled_region, and a plain picture pins the placing by centred_on.
 * The maskable icon is then put together from both, with the size from maskable_inner_size, and
 * tested on the drawn match. The last test holds chosen pixels of that match picture to their
 * colour numbers.
 */
#include "tools/icon/icon_image.h"

#include <gtest/gtest.h>

#include <cmath>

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
  // The region is given as x, y, width and height. At 2 x 2 into 2 x 2 no pixels mix, and the
  // pixel left unset shows the background.
  const RgbImage image = scaled_region(frame, {10, 20, 2, 2}, 2, 2);
  EXPECT_EQ(image.at(0, 0), rgb_of(PcColour::cyan));
  EXPECT_EQ(image.at(1, 0), rgb_of(PcColour::magenta));
  EXPECT_EQ(image.at(0, 1), rgb_of(PcColour::light_grey));
  EXPECT_EQ(image.at(1, 1), rgb_of(PcColour::blue));
}

// Every colour here has 0xAA in blue, so only red and green tell how much grey went in. One grey
// pixel in four gives 170 / 4 = 42.5, rounded up to 0x2B; one in two gives 85 = 0x55. Going from 3
// to 2 pixels, each result covers 2.25 pixels, and 170 / 2.25 = 75.6 rounds to 0x4C.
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

// The average of a single colour must be that very colour at every size. The last pixel is the one
// looked at, as its area ends on the region's far edges, where rounding could reach outside.
TEST(IconImageTest, ScalesToTheSizeAsked) {
  for (const int size : {1, 16, 32, 48, 64, 128, 256, 512}) {
    const RgbImage image = scaled_region(blue_frame(), kIconRegion, size, size);
    ASSERT_EQ(image.width, size);
    ASSERT_EQ(image.height, size);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(size * size));
    EXPECT_EQ(image.at(size - 1, size - 1), rgb_of(PcColour::blue)) << size;
  }
}

// Shown at 4:3, a region is width * 4 / 320 wide and height * 3 / 200 high. The two are equal when
// width * 5 = height * 6, as with 240 x 200, where both come to 3.
TEST(IconImageTest, TheRegionIsSquareAtFourByThree) {
  // 320 x 200 shown at 4:3: a canvas row is 6/5 of a column.
  EXPECT_EQ(kIconRegion.width * 5, kIconRegion.height * 6);
  EXPECT_LE(kIconRegion.x + kIconRegion.width, pc::kCanvasWidth);
  EXPECT_LE(kIconRegion.y + kIconRegion.height, pc::kCanvasHeight);
}

// The zone is a circle with a radius of 0.4 of the size, and a square inside it can have a side of
// radius * sqrt(2). For 512 that is 204.8 * 1.414 = 289.6, cut down to 289; rounding up would push
// the corners out.
TEST(IconImageTest, TheMaskableInnerSquareIsTheLargestInTheSafeZone) {
  const struct {
    int size;
    int inner;
  } cases[] = {{512, 289}, {192, 108}, {100, 56}, {10, 5}};
  for (const auto& c : cases) {
    const int inner = maskable_inner_size(c.size);
    EXPECT_EQ(inner, c.inner) << c.size;
    // Half the square's diagonal within the zone's radius, one pixel more past it.
    const double radius = 0.4 * c.size;
    EXPECT_LE(inner * std::sqrt(2.0) / 2, radius) << c.size;
    EXPECT_GT((inner + 1) * std::sqrt(2.0) / 2, radius) << c.size;
  }
}

TEST(IconImageTest, CentredOnPutsThePictureInTheMiddleOfTheBackground) {
  const pc::Rgb grey = rgb_of(PcColour::light_grey);
  const pc::Rgb blue = rgb_of(PcColour::blue);
  const RgbImage picture{2, 2, {grey, grey, grey, grey}};
  const RgbImage icon = centred_on(picture, 6, blue);
  ASSERT_EQ(icon.width, 6);
  ASSERT_EQ(icon.height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      // The margin is (6 - 2) / 2 = 2 on each side, so the picture fills columns and rows 2 and 3.
      const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(icon.at(x, y), inside ? grey : blue) << x << ", " << y;
    }
  }
}

TEST(IconImageTest, TheMaskableIconKeepsTheMatchInTheSafeZone) {
  const pc::Frame frame = match_in_progress();
  const int size = 192;
  const int inner = maskable_inner_size(size);
  const RgbImage icon = centred_on(scaled_region(frame, kIconRegion, inner, inner), size,
                                   rgb_of(frame.colours.background));
  const double centre = size / 2.0;
  int outside_zone = 0;
  int inked = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The frame's own background and the margin are the same blue, so the edge between them does
      // not count as ink. A pixel blended from blue and another colour does.
      const bool background = icon.at(x, y) == rgb_of(PcColour::blue);
      inked += background ? 0 : 1;
      // The distance is taken from the pixel's middle, hence the 0.5.
      if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) > 0.4 * size && !background) {
        ++outside_zone;
      }
    }
  }
  EXPECT_EQ(outside_zone, 0) << "no pixel of the match outside the safe zone";
  // Guards the check above, which an all-blue icon would pass. With an inner size of 108, more
  // than 583 pixels must be inked.
  EXPECT_GT(inked, inner * inner / 20) << "the match drawn";
}

// Both bars come to three rows a tap: 34 * 3 = 102 and 21 * 3 = 63. Looking at the row below as
// well catches a bar drawn too long.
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
