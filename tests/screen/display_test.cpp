/*
 * Checks the screen's colour setting, display mode, clearing and key bar by acting through the
 * screen object and reading the result back from video memory. Pixels hold colour numbers 0 to 3
 * and the colour setting decides which PC colours those numbers show, so either can change without
 * the other. The ScreenTest cases start with the four-colour mode already set. The DisplayModeTest
 * cases build their own memory and screen, because they need the start-up mode or a display
 * without colour.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "support/screen_fixture.h"
#include "support/test_names.h"

namespace zarn::testing {
namespace {

using pc::ColourSetting;
using pc::PcColour;

struct ColourCase {
  int background;
  int palette;
  ColourSetting expected;
  PcColour colour1;
  PcColour colour2;
  PcColour colour3;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColourCase.
void PrintTo(const ColourCase& c, std::ostream* out) {
  *out << "background " << c.background << ", palette " << c.palette;
}

class SetColoursTest : public ScreenTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SetColoursTest, ReducesBackgroundAndPalette) {
  const ColourCase c = GetParam();
  screen.set_colours(static_cast<std::int16_t>(c.background), static_cast<std::int16_t>(c.palette));
  const ColourSetting shown = video.colours();
  EXPECT_EQ(shown, c.expected);
  // Colour number 0 shows the background itself; the palette and its brightness decide numbers 1
  // to 3.
  EXPECT_EQ(pc::shown_colour(shown, 0), c.expected.background);
  EXPECT_EQ(pc::shown_colour(shown, 1), c.colour1);
  EXPECT_EQ(pc::shown_colour(shown, 2), c.colour2);
  EXPECT_EQ(pc::shown_colour(shown, 3), c.colour3);
}

// The background is reduced to its low four bits and the palette to its lowest bit, and bit 3 of
// the background also picks the bright palette. So 17 becomes 1, blue and not bright; 8 is dark
// grey and bright; 255 becomes 15, white and bright; palettes 3 and 4 become 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Calls, SetColoursTest,
    ::testing::Values(
        ColourCase{1,
                   1,
                   {PcColour::blue, 1, false},
                   PcColour::cyan,
                   PcColour::magenta,
                   PcColour::light_grey},
        ColourCase{
            0, 0, {PcColour::black, 0, false}, PcColour::green, PcColour::red, PcColour::brown},
        ColourCase{
            17, 0, {PcColour::blue, 0, false}, PcColour::green, PcColour::red, PcColour::brown},
        ColourCase{8,
                   1,
                   {PcColour::dark_grey, 1, true},
                   PcColour::light_cyan,
                   PcColour::light_magenta,
                   PcColour::white},
        ColourCase{15,
                   0,
                   {PcColour::white, 0, true},
                   PcColour::light_green,
                   PcColour::light_red,
                   PcColour::yellow},
        ColourCase{2,
                   3,
                   {PcColour::green, 1, false},
                   PcColour::cyan,
                   PcColour::magenta,
                   PcColour::light_grey},
        ColourCase{
            2, 4, {PcColour::green, 0, false}, PcColour::green, PcColour::red, PcColour::brown},
        ColourCase{255,
                   255,
                   {PcColour::white, 1, true},
                   PcColour::light_cyan,
                   PcColour::light_magenta,
                   PcColour::white}),
    PrintedName());

TEST_F(ScreenTest, SetColoursRefusesValuesOutsideAByte) {
  screen.set_colours(1, 1);
  // A setting other than the one the mode starts with, so that a refused call that reset the
  // colours would show too.
  const ColourSetting before = video.colours();
  // Named members, not a structured binding: a lambda captures one only from clang 16 on.
  struct Colours {
    int background;
    int palette;
  };
  // One step past either end of 0 to 255, for one argument at a time while the other stays legal.
  for (const Colours colours : {Colours{256, 0}, Colours{-1, 0}, Colours{0, 256}, Colours{0, -1}}) {
    EXPECT_EQ(raised_error([&] {
                screen.set_colours(static_cast<std::int16_t>(colours.background),
                                   static_cast<std::int16_t>(colours.palette));
              }),
              5)
        << colours.background << "," << colours.palette;
    EXPECT_EQ(video.colours(), before);
  }
}

TEST_F(ScreenTest, ModeStartsBlackWithTheBrightSecondPalette) {
  // The extra parentheses keep the macro from splitting the braced value at its commas.
  EXPECT_EQ(video.colours(), (ColourSetting{PcColour::black, 1, true}));
  EXPECT_EQ(video.mode(), pc::VideoMode::four_colour);
  EXPECT_EQ(count_pixels(canvas(), 0), 320 * 200);
}

TEST_F(ScreenTest, RecolouringChangesNoPixel) {
  screen.print_line("THE ZARN");
  // A pixel well below the printed row, so the comparison covers drawing as well as text.
  video.draw([](pc::Canvas& c) { c.at(100, 100) = 1; });
  const pc::Canvas before = canvas();
  screen.set_colours(17, 0);
  EXPECT_EQ(canvas().pixels, before.pixels);
  EXPECT_EQ(pc::shown_colour(video.colours(), 3), PcColour::brown);
}

TEST_F(ScreenTest, SecondDisplayModeLeavesTheScreenAlone) {
  screen.set_colours(1, 1);
  screen.print_line("kept");
  // The fixture has set this mode already, so the call must not blank the screen, home the cursor
  // or reset the colours.
  screen.set_display_mode();
  EXPECT_EQ(row(1), "kept");
  EXPECT_EQ(cursor(), (screen::TextCursor{2, 1}));
  EXPECT_EQ(video.colours().background, PcColour::blue);
}

TEST_F(ScreenTest, ClearScreenKeepsTheColours) {
  screen.set_colours(1, 1);
  screen.print_line("gone");
  // With the key bar off, row 25 can be written and is cleared along with the other rows.
  screen.move_cursor(25, 1);
  screen.write_text("gone too");
  screen.clear_screen();
  EXPECT_EQ(count_pixels(canvas(), 0), 320 * 200);
  EXPECT_EQ(cursor(), (screen::TextCursor{1, 1}));
  EXPECT_EQ(video.colours(), (ColourSetting{PcColour::blue, 1, false}));
}

TEST_F(ScreenTest, KeyBarSurvivesClearScreenAndClosesRowTwentyFive) {
  screen.set_key_bar(true);
  screen.clear_screen();
  // Each label takes eight columns, so the five fill the 40 of the row; the blanks after the 5 are
  // not part of the text compared.
  EXPECT_EQ(row(25), "1       2       3       4       5");
  EXPECT_EQ(raised_error([&] { screen.move_cursor(25, 1); }), 5);
  screen.set_key_bar(false);
  EXPECT_EQ(row(25), "");
  // An error of 0 means that the call raised none: taking the bar away opens row 25 again.
  EXPECT_EQ(raised_error([&] { screen.move_cursor(25, 1); }), 0);
}

TEST(DisplayModeTest, FailsOnADisplayWithoutColour) {
  pc::VideoMemory video;
  screen::Screen screen(video, false);
  EXPECT_EQ(raised_error([&] { screen.set_display_mode(); }), 5);
  EXPECT_EQ(video.mode(), pc::VideoMode::start_up_text);
}

TEST(DisplayModeTest, ClearScreenBlanksTheStartUpDisplay) {
  pc::VideoMemory video;
  // Fill the canvas with a colour other than 0 first, or the count below would hold without any
  // clearing.
  video.draw([](pc::Canvas& c) { c.pixels.fill(3); });
  screen::Screen screen(video, true);
  screen.clear_screen();
  EXPECT_EQ(count_pixels(video.snapshot().canvas, 0), 320 * 200);
  EXPECT_EQ(video.mode(), pc::VideoMode::start_up_text);
}

}  // namespace
}  // namespace zarn::testing
