/*
 * Checks the arithmetic that allows for a window manager's frame. frame_offset() works out, from
 * the place asked for, the place found and the frame's extents, how much of a window's move is due
 * to its frame; framed_opening() sizes and centres a window so that it fits the work area with its
 * frame around it. Both are driven by tables of named cases.
 */
#include "machines/window/window_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/test_names.h"

namespace zarn::machines::window {
namespace {

// A frame of 5 pixels with a title bar of 23 above the window, and a border of one.
constexpr FrameExtents kTitled{5, 5, 23, 5};
constexpr FrameExtents kBorder{1, 1, 1, 1};

// With a known frame the offset is its left and top extents, or zero when the window stands
// exactly where it was asked to. With an empty frame the difference of the two places serves: {36,
// 120} less {32, 100} gives {4, 20}. It is believed up to 64 either way on each axis; a difference
// of 65 on one axis drops both.
struct OffsetCase {
  std::string name;
  WindowPosition asked;
  WindowPosition placed;
  FrameExtents frame;
  WindowPosition offset;
};

// GoogleTest finds this overload by the argument's namespace and prints a case by its name instead
// of its bytes.
void PrintTo(const OffsetCase& c, std::ostream* out) {
  *out << c.name;
}

const OffsetCase kOffsets[] = {
    {"no window manager", {32, 100}, {32, 100}, {}, {0, 0}},
    {"the place taken for the window's own", {32, 100}, {32, 100}, kBorder, {0, 0}},
    {"the place taken for the frame's", {32, 100}, {37, 123}, kTitled, {5, 23}},
    // The window moved down to fit the screen: the frame is where the window manager put it.
    {"moved to fit the screen", {32, -60}, {37, 23}, kTitled, {5, 23}},
    {"moved far", {32, 100}, {900, 700}, kTitled, {5, 23}},
    {"an unknown frame", {32, 100}, {36, 120}, {}, {4, 20}},
    {"an unknown frame at its widest", {32, 100}, {32 - 64, 164}, {}, {-64, 64}},
    {"moved farther than any frame", {32, 100}, {37, 165}, {}, {0, 0}},
};

class FrameOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(FrameOffsetTest, TakesWhatTheWindowManagerAdds) {
  const OffsetCase& c = GetParam();
  EXPECT_EQ(frame_offset(c.asked, c.placed, c.frame), c.offset);
}

INSTANTIATE_TEST_SUITE_P(Offsets, FrameOffsetTest, ::testing::ValuesIn(kOffsets),
                         zarn::testing::PrintedName());

struct OpeningCase {
  std::string name;
  WindowPlacement wanted;
  DesktopRect work_area;
  FrameExtents frame;
  WindowPlacement opening;
};

void PrintTo(const OpeningCase& c, std::ostream* out) {
  *out << c.name;
}

// Leaves the other fields at their defaults; without a position the window is to be centred.
WindowPlacement sized(int width, int height, std::optional<WindowPosition> position = {}) {
  WindowPlacement placement;
  placement.width = width;
  placement.height = height;
  placement.position = position;
  return placement;
}

// The position is the frame's corner, not the window's: under a title bar 960x720 becomes 970x748,
// and (1280 - 970) / 2 = 155, (1024 - 748) / 2 = 138. A work area's own corner is added: 1920 +
// 315 = 2235. Where even 320x200 does not fit, the corner stays at the work area's instead of
// going negative.
const OpeningCase kOpenings[] = {
    {"no frame",
     sized(960, 720),
     {0, 0, 1280, 1024},
     {},
     sized(960, 720, WindowPosition{160, 152})},
    {"a border",
     sized(960, 720),
     {0, 0, 1280, 1024},
     kBorder,
     sized(960, 720, WindowPosition{159, 151})},
    {"a title bar",
     sized(960, 720),
     {0, 0, 1280, 1024},
     kTitled,
     sized(960, 720, WindowPosition{155, 138})},
    {"filling the screen without a frame",
     sized(800, 600),
     {0, 0, 1024, 600},
     {},
     sized(800, 600, WindowPosition{112, 0})},
    // 1024x600 less the frame's 10x28: 190 blocks of 4x3, the frame's 770x598 centred.
    {"a title bar on a small screen",
     sized(800, 600),
     {0, 0, 1024, 600},
     kTitled,
     sized(760, 570, WindowPosition{127, 1})},
    {"a border on a small screen",
     sized(800, 600),
     {0, 0, 1024, 600},
     kBorder,
     sized(796, 597, WindowPosition{113, 0})},
    {"a panel along the bottom",
     sized(960, 720),
     {0, 0, 1024, 760},
     kTitled,
     sized(960, 720, WindowPosition{27, 6})},
    {"a work area off the screen's corner",
     sized(640, 480),
     {1920, 56, 1280, 1024},
     kTitled,
     sized(640, 480, WindowPosition{2235, 314})},
    {"a work area smaller than the canvas",
     sized(800, 600),
     {0, 0, 300, 180},
     kTitled,
     sized(320, 200, WindowPosition{0, 0})},
};

class FramedOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(FramedOpeningTest, FitsTheWorkAreaInItsFrame) {
  const OpeningCase& c = GetParam();
  EXPECT_EQ(framed_opening(c.wanted, c.work_area, c.frame), c.opening);
}

INSTANTIATE_TEST_SUITE_P(Openings, FramedOpeningTest, ::testing::ValuesIn(kOpenings),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::window
