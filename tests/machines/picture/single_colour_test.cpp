/*
 * Checks that single_colour gives a value only where every pixel shows the background colour,
 * judged by the colour shown and not by its number. Each case draws on a fresh frame with a black
 * background and palette 1, and the answer is compared with argb_of for the background that the
 * drawing left in place.
 */
#include "machines/picture/single_colour.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "machines/picture/pc_colour_argb.h"
#include "support/test_names.h"

namespace zarn::machines::picture {
namespace {

struct ColourCase {
  std::string name;
  std::function<void(pc::Frame&)> draw;
  bool single;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
  *out << c.name;
}

// Colour 0 black, palette 1: cyan, magenta, light grey.
pc::Frame frame_of(const std::function<void(pc::Frame&)>& draw) {
  pc::Frame frame;
  frame.colours.background = pc::PcColour::black;
  frame.colours.palette = 1;
  draw(frame);
  return frame;
}

// A canvas filled with colour 2 is uniform, yet counts as single only if the background shows that
// colour too. The lone pixels sit at the first and last positions, so a scan that misses either
// end fails.
const ColourCase kCases[] = {
    {"all background", [](pc::Frame&) {}, true},
    {"a pixel of colour 1 at the end", [](pc::Frame& f) { f.canvas.at(319, 199) = 1; }, false},
    {"a pixel of colour 3 at the start", [](pc::Frame& f) { f.canvas.at(0, 0) = 3; }, false},
    {"all colour 2", [](pc::Frame& f) { f.canvas.pixels.fill(2); }, false},
    {"colour 2 on a background shown as it",
     [](pc::Frame& f) {
       f.canvas.pixels.fill(2);
       f.colours.background = pc::shown_colour(f.colours, 2);
     },
     true},
    {"a pixel of a colour shown as the background",
     [](pc::Frame& f) {
       f.colours.background = pc::shown_colour(f.colours, 1);
       f.canvas.at(100, 100) = 1;
     },
     true},
};

class SingleColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(SingleColourTest, IsTheBackgroundWhereEveryPixelShowsIt) {
  const ColourCase& c = GetParam();
  const pc::Frame frame = frame_of(c.draw);
  const std::optional<std::uint32_t> colour = single_colour(frame);
  // A mismatch has to end the test here, because the value is dereferenced below.
  ASSERT_EQ(colour.has_value(), c.single);
  if (c.single) {
    EXPECT_EQ(*colour, argb_of(frame.colours.background));
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, SingleColourTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::picture
