/*
 * Checks how a frame's colour numbers become opaque ARGB pixels and how the picture is fitted into
 * a window. convert_frame reads both the canvas and the colour settings from the Frame, so a
 * change to the settings alone changes the next conversion.
 */
#include "machine/sdl/frame_conversion.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/sdl/presenter.h"

namespace zarn::machine::sdl {
namespace {

TEST(FrameConversionTest, MapsColourNumbersThroughThePaletteInForce) {
  Frame frame;
  // Number 0 takes the blue given here; numbers 1 to 3 come from the palette that the second field
  // selects.
  frame.colours = {PcColour::blue, 1, false};
  frame.canvas.at(0, 0) = 0;
  frame.canvas.at(1, 0) = 1;
  frame.canvas.at(2, 0) = 2;
  frame.canvas.at(3, 0) = 3;
  std::vector<std::uint32_t> out(kCanvasWidth * kCanvasHeight);
  convert_frame(frame, std::span<std::uint32_t, kCanvasWidth * kCanvasHeight>(out));
  EXPECT_EQ(out[0], 0xFF0000AAu);
  EXPECT_EQ(out[1], 0xFF00AAAAu);
  EXPECT_EQ(out[2], 0xFFAA00AAu);
  EXPECT_EQ(out[3], 0xFFAAAAAAu);

  // The canvas stays as it was: pixel 3 still holds number 3, but goes from grey to brown.
  frame.colours = {PcColour::blue, 0, false};
  convert_frame(frame, std::span<std::uint32_t, kCanvasWidth * kCanvasHeight>(out));
  EXPECT_EQ(out[3], 0xFFAA5500u) << "brown";
}

TEST(FrameConversionTest, StandardColourValues) {
  EXPECT_EQ(argb_of(PcColour::brown), 0xFFAA5500u);
  EXPECT_EQ(argb_of(PcColour::dark_grey), 0xFF555555u);
  EXPECT_EQ(argb_of(PcColour::light_cyan), 0xFF55FFFFu);
  EXPECT_EQ(argb_of(PcColour::yellow), 0xFFFFFF55u);
}

// The larger 4:3 rectangle that fits is centred, rounding down. For 320x200 the width is 200 * 4 /
// 3 = 266, the height 266 * 3 / 4 = 199, and the left margin (320 - 266) / 2 = 27.
TEST(PictureRectTest, KeepsFourByThreeCentred) {
  const struct {
    int width, height;
    SDL_Rect expected;
  } cases[] = {{960, 720, {0, 0, 960, 720}},
               {1920, 1080, {240, 0, 1440, 1080}},
               {800, 1000, {0, 200, 800, 600}},
               {320, 200, {27, 0, 266, 199}}};
  for (const auto& c : cases) {
    const SDL_Rect r = picture_rect(c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.w, c.expected.w);
    EXPECT_EQ(r.h, c.expected.h);
  }
}

}  // namespace
}  // namespace zarn::machine::sdl
