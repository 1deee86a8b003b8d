#include "screen_sampling.h"

#include <gtest/gtest.h>

#include "screen/glyphs.h"
#include "support/text_grid.h"

namespace zarn::e2e {
namespace {

using pc::kCanvasHeight;
using pc::kCanvasWidth;
using pc::PcColour;

TEST(NearestPcColour, EveryColourIsItselfExactly) {
  for (std::size_t i = 0; i < pc::kPcColourRgb.size(); ++i) {
    const NearestColour nearest = nearest_pc_colour(pc::kPcColourRgb[i]);
    EXPECT_EQ(static_cast<std::size_t>(nearest.colour), i);
    EXPECT_TRUE(nearest.exact);
  }
}

TEST(NearestPcColour, NearbyShadesAreInexact) {
  const struct {
    pc::Rgb rgb;
    PcColour expected;
  } cases[] = {
      {{0x00, 0x00, 0xA0}, PcColour::blue},
      {{0x50, 0x50, 0x50}, PcColour::dark_grey},
      {{0xB0, 0xA8, 0xA8}, PcColour::light_grey},
      {{0xA0, 0x60, 0x08}, PcColour::brown},
  };
  for (const auto& c : cases) {
    const NearestColour nearest = nearest_pc_colour(c.rgb);
    EXPECT_EQ(nearest.colour, c.expected);
    EXPECT_FALSE(nearest.exact);
  }
}

// A canvas whose every pixel differs from its neighbours, so that any misplaced sample shows.
PcColour pattern_at(int x, int y) {
  return static_cast<PcColour>((x * 7 + y * 3) % 16);
}

// What the window shows: the border colour around the picture, and in it every window pixel
// taking the canvas pixel under its centre.
RgbImage render(int width, int height, PcColour border, PcColour (*canvas)(int, int)) {
  const PictureRect picture = picture_rect_for(width, height);
  RgbImage image{width, height, {}};
  image.pixels.assign(static_cast<std::size_t>(width * height), pc::rgb_of(border));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int canvas_x = (2 * x + 1) * kCanvasWidth / (2 * picture.width);
      const int canvas_y = (2 * y + 1) * kCanvasHeight / (2 * picture.height);
      image.pixels[static_cast<std::size_t>((picture.y + y) * width + picture.x + x)] =
          pc::rgb_of(canvas(canvas_x, canvas_y));
    }
  }
  return image;
}

TEST(ReadCanvas, ReadsEveryPixelAtAnyWindowSize) {
  const struct {
    int width;
    int height;
    int border_pixels;
  } cases[] = {
      {960, 720, 0},                         // the default window: the picture fills it
      {320, 240, 0},                         // the smallest 4:3 picture
      {1280, 720, 1280 * 720 - 960 * 720},   // wide: bars left and right
      {800, 800, 800 * 800 - 800 * 600},     // tall: bars above and below
      {1001, 751, 1001 * 751 - 1001 * 750},  // odd sizes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const CanvasReading reading = read_canvas(render(c.width, c.height, PcColour::red, pattern_at));
    EXPECT_EQ(reading.inexact_samples, 0);
    int wrong = 0;
    for (int y = 0; y < kCanvasHeight; ++y) {
      for (int x = 0; x < kCanvasWidth; ++x) wrong += reading.at(x, y) == pattern_at(x, y) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
    const ColourCounts border =
        border_counts(render(c.width, c.height, PcColour::red, pattern_at), reading.picture);
    EXPECT_EQ(border[static_cast<std::size_t>(PcColour::red)], c.border_pixels);
  }
}

TEST(ReadCanvas, CountsColoursAndFindsTheMostCommon) {
  const CanvasReading reading = read_canvas(render(960, 720, PcColour::blue, [](int x, int) {
    return x < 10 ? PcColour::white : PcColour::blue;
  }));
  EXPECT_EQ(reading.counts[static_cast<std::size_t>(PcColour::white)], 10 * kCanvasHeight);
  EXPECT_EQ(reading.counts[static_cast<std::size_t>(PcColour::blue)], 310 * kCanvasHeight);
  EXPECT_EQ(most_common(reading.counts), PcColour::blue);
  EXPECT_EQ(most_common(ColourCounts{}), std::nullopt);
}

// A cyan bar over x 50 to 70, y 0 to 150 on blue, as player 1's full bar is drawn.
PcColour bar_scene(int x, int y) {
  return x >= 50 && x <= 70 && y <= 150 ? PcColour::cyan : PcColour::blue;
}

TEST(RegionCounts, CountsThePixelsOfARectangleCornersIncluded) {
  const CanvasReading reading = read_canvas(render(960, 720, PcColour::blue, bar_scene));
  const auto cyan = static_cast<std::size_t>(PcColour::cyan);
  const auto blue = static_cast<std::size_t>(PcColour::blue);
  const struct {
    CanvasRect rect;
    int cyan;
    int blue;
  } cases[] = {
      {{50, 0, 70, 150}, 21 * 151, 0},                    // exactly the bar
      {{70, 150, 50, 0}, 21 * 151, 0},                    // corners in either order
      {{49, 0, 71, 151}, 21 * 151, 23 * 152 - 21 * 151},  // one pixel more all round
      {{60, 100, 60, 100}, 1, 0},                         // one pixel
      {{300, 190, 400, 300}, 0, 20 * 10},                 // clipped to the canvas
      {{-5, -5, -1, -1}, 0, 0},                           // wholly outside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.x0) + "," + std::to_string(c.rect.y0) + "," +
                 std::to_string(c.rect.x1) + "," + std::to_string(c.rect.y1));
    const ColourCounts counts = region_counts(reading, c.rect);
    EXPECT_EQ(counts[cyan], c.cyan);
    EXPECT_EQ(counts[blue], c.blue);
  }
}

// "A" at row 2, column 3 in light grey on blue, with a cyan box elsewhere that is not ink.
PcColour letter_scene(int x, int y) {
  if (y >= 100) return PcColour::cyan;
  const int glyph_x = x - 16;
  const int glyph_y = y - 8;
  if (glyph_x < 0 || glyph_x >= 8 || glyph_y < 0 || glyph_y >= 8) return PcColour::blue;
  const std::uint8_t bits = screen::kGlyphs['A'][static_cast<std::size_t>(glyph_y)];
  return (bits & (0x80 >> glyph_x)) != 0 ? PcColour::light_grey : PcColour::blue;
}

TEST(InkCanvas, ReadsTextInTheInkColourOnly) {
  const CanvasReading reading = read_canvas(render(960, 720, PcColour::blue, letter_scene));
  const auto rows = testing::read_grid(ink_canvas(reading, PcColour::light_grey));
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "  A");
  EXPECT_EQ(rows[24], "");  // the cyan box is paper
  EXPECT_EQ(testing::read_grid(ink_canvas(reading, PcColour::white))[1], "");
}

TEST(CanvasImage, ShowsTheExactColours) {
  const CanvasReading reading = read_canvas(render(960, 720, PcColour::blue, pattern_at));
  const RgbImage image = canvas_image(reading);
  ASSERT_EQ(image.width, kCanvasWidth);
  ASSERT_EQ(image.height, kCanvasHeight);
  EXPECT_EQ(image.at(5, 7), pc::rgb_of(pattern_at(5, 7)));
  EXPECT_EQ(image.at(319, 199), pc::rgb_of(pattern_at(319, 199)));
}

}  // namespace
}  // namespace zarn::e2e
