/*
 * Checks how a wanted window placement is fitted to the screens there are. placement_on() keeps a
 * placement the screens can show, moves one whose top edge lies outside the work area, and
 * otherwise falls back to a default window no larger than the first screen's work area. The second
 * table checks fitted_window() by itself, which finds the largest 4:3 window for an area less its
 * frame.
 */
#include "machines/window/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace zarn::machines::window {
namespace {

// A screen whose work area is all of it.
Screen whole(DesktopRect bounds) {
  // The first rectangle is the whole screen, the second its work area, which a panel makes
  // smaller.
  return {bounds, bounds};
}

// Two screens side by side, the second smaller and lower: 1920x1080 and 1280x1024 at 1920,56.
const std::vector<Screen> kTwoScreens{whole({0, 0, 1920, 1080}), whole({1920, 56, 1280, 1024})};
// A small laptop's screen with a panel of 30 rows along its top.
const std::vector<Screen> kPanelAtTop{{{0, 0, 1024, 600}, {0, 30, 1024, 570}}};
// And one along its bottom.
const std::vector<Screen> kPanelAtBottom{{{0, 0, 1024, 600}, {0, 0, 1024, 570}}};

// A size is refused below 320x200, or when no single screen can hold it: 1921 columns are too many
// although the two screens together span 3200. A place is refused unless at least 64 columns and
// 64 rows of the window show. At x = 3136 the second screen, which ends at 3200, shows just 64
// columns; at 3137 it shows 63.
struct PlacementCase {
  std::string name;
  // Without a position the window is to be centred on the first screen, and its size is judged by
  // that screen's work area; a placed window may be as large as the whole screen, as 1024x600
  // beside a panel is.
  WindowPlacement wanted;
  std::vector<Screen> screens;
  // A place that is kept may still be moved so that the window's top edge lies in a work area with
  // 64 rows below it. At y = -400 a window of 480 rows shows 80, enough to be kept, and moves to
  // 0; at -420 it shows 60 and the defaults take over. At y = 530, with a panel along the bottom,
  // it moves up to 570 - 64 = 506.
  WindowPlacement opened;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
  *out << c.name;
}

WindowPlacement at(int width, int height, std::optional<WindowPosition> position,
                   bool fullscreen = false, bool maximized = false) {
  return {width, height, position, fullscreen, maximized};
}

// The default window, centred, in a window.
const WindowPlacement kDefault = at(960, 720, std::nullopt);

// Anything the screens cannot show is the defaults whole: 960x720, centred, in a window, or on a
// first screen whose work area is smaller, the largest window at 4:3 that fits it.
const PlacementCase kCases[] = {
    {"the defaults", {}, kTwoScreens, {}},
    {"on the first screen", at(640, 480, WindowPosition{300, 200}), kTwoScreens,
     at(640, 480, WindowPosition{300, 200})},
    {"on the second screen", at(640, 480, WindowPosition{2500, 600}), kTwoScreens,
     at(640, 480, WindowPosition{2500, 600})},
    {"across both", at(640, 480, WindowPosition{1700, 100}), kTwoScreens,
     at(640, 480, WindowPosition{1700, 100})},
    {"as large as the first", at(1920, 1080, WindowPosition{0, 0}), kTwoScreens,
     at(1920, 1080, WindowPosition{0, 0})},
    {"in full screen", at(800, 600, WindowPosition{10, 10}, true), kTwoScreens,
     at(800, 600, WindowPosition{10, 10}, true)},
    {"centred", at(640, 480, std::nullopt, true), kTwoScreens, at(640, 480, std::nullopt, true)},
    {"the canvas's size", at(320, 200, std::nullopt), kTwoScreens, at(320, 200, std::nullopt)},
    {"narrower than the canvas", at(319, 480, WindowPosition{0, 0}), kTwoScreens, {}},
    {"lower than the canvas", at(640, 199, std::nullopt), kTwoScreens, {}},
    {"a size of 0", at(0, 0, WindowPosition{300, 200}, true), kTwoScreens, {}},
    {"a size of 100000", at(100000, 100000, std::nullopt), kTwoScreens, {}},
    {"wider than every screen", at(1921, 600, std::nullopt), kTwoScreens, {}},
    {"showing just enough", at(640, 480, WindowPosition{1920 + 1280 - 64, 1080 - 64}), kTwoScreens,
     at(640, 480, WindowPosition{1920 + 1280 - 64, 1080 - 64})},
    {"a pixel too little on the right",
     at(640, 480, WindowPosition{1920 + 1280 - 63, 200}),
     kTwoScreens,
     {}},
    {"below the second screen",
     at(640, 480, WindowPosition{2000, 1080 + 56 - 63}),
     kTwoScreens,
     {}},
    {"under the first screen beside the second",
     at(640, 480, WindowPosition{1000, 1100}),
     kTwoScreens,
     {}},
    {"left of every screen", at(640, 480, WindowPosition{-600, 100}, true), kTwoScreens, {}},
    {"above every screen", at(640, 480, WindowPosition{100, -420}), kTwoScreens, {}},
    {"far beyond any screen",
     at(640, 480, WindowPosition{2147483000, -2147483000}),
     kTwoScreens,
     {}},
    {"no screen known", at(640, 480, WindowPosition{300, 200}), {}, {}},
    {"centred, larger than the first screen but not the second",
     at(1920, 1080, std::nullopt),
     {whole({0, 0, 1280, 1024}), whole({1280, 0, 1920, 1080})},
     kDefault},
    // Small screens: the first window fits the work area.
    {"1024x600", {}, {whole({0, 0, 1024, 600})}, at(800, 600, std::nullopt)},
    {"800x600", {}, {whole({0, 0, 800, 600})}, at(800, 600, std::nullopt)},
    {"640x480", {}, {whole({0, 0, 640, 480})}, at(640, 480, std::nullopt)},
    {"1280x720", {}, {whole({0, 0, 1280, 720})}, kDefault},
    {"1366x768", {}, {whole({0, 0, 1366, 768})}, kDefault},
    {"a panel taking the default's rows", {}, kPanelAtTop, at(760, 570, std::nullopt)},
    {"centred in full screen, too large for the work area", at(1024, 600, std::nullopt, true, true),
     kPanelAtTop, at(760, 570, std::nullopt, true, true)},
    {"remembered from a larger screen",
     at(1200, 900, WindowPosition{40, 30}),
     {whole({0, 0, 1024, 600})},
     at(800, 600, std::nullopt)},
    {"placed, as large as a screen with a panel", at(1024, 600, WindowPosition{0, 0}), kPanelAtTop,
     at(1024, 600, WindowPosition{0, 30})},
    // The title bar, along the window's top edge, always in a work area.
    {"the title bar above the screen",
     at(640, 480, WindowPosition{100, -400}),
     {whole({0, 0, 1024, 600})},
     at(640, 480, WindowPosition{100, 0})},
    {"the title bar a row above the screen",
     at(640, 480, WindowPosition{100, -1}),
     {whole({0, 0, 1024, 600})},
     at(640, 480, WindowPosition{100, 0})},
    {"the title bar under a panel", at(640, 480, WindowPosition{100, 10}), kPanelAtTop,
     at(640, 480, WindowPosition{100, 30})},
    {"the title bar on the panel's first row", at(640, 480, WindowPosition{100, 30}), kPanelAtTop,
     at(640, 480, WindowPosition{100, 30})},
    {"the title bar under a panel along the bottom", at(640, 480, WindowPosition{100, 530}),
     kPanelAtBottom, at(640, 480, WindowPosition{100, 570 - 64})},
    {"the title bar above the second screen", at(640, 480, WindowPosition{2200, 0}), kTwoScreens,
     at(640, 480, WindowPosition{2200, 56})},
    {"the title bar on the first screen, above the second", at(640, 480, WindowPosition{1700, 0}),
     kTwoScreens, at(640, 480, WindowPosition{1700, 0})},
    {"maximised, the title bar above the screen",
     at(640, 480, WindowPosition{0, -300}, false, true), kTwoScreens,
     at(640, 480, WindowPosition{0, 0}, false, true)},
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, OpensWhereTheScreensShowIt) {
  const PlacementCase& c = GetParam();
  // The whole placement is compared, so the two flags count as well: a centred window shrunk to
  // the work area keeps full screen and maximised, while one replaced by the defaults loses full
  // screen.
  EXPECT_EQ(placement_on(c.wanted, c.screens), c.opened);
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacementTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

struct FitCase {
  std::string name;
  DesktopRect area;
  // The frame's columns on both sides together, taken from the area before the window is fitted:
  // 1024x600 less 10x28 leaves 1014x572.
  int frame_width;
  int frame_height;
  int width;
  int height;
};

void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

// The size is made of blocks of 4x3 so that it stays exactly at 4:3: 719 rows hold 239 blocks,
// which gives 956x717. It stops at 960x720 however large the area is, and at the canvas's 320x200,
// which is not 4:3, even where the frame leaves less than nothing.
const FitCase kFits[] = {
    {"a large screen", {0, 0, 1920, 1080}, 0, 0, 960, 720},
    {"just the default", {0, 0, 960, 720}, 0, 0, 960, 720},
    {"a row too low for the default", {0, 0, 960, 719}, 0, 0, 956, 717},
    {"a small laptop", {0, 0, 1024, 600}, 0, 0, 800, 600},
    {"a small laptop, in a frame", {0, 0, 1024, 600}, 10, 28, 760, 570},
    {"a narrow area", {0, 0, 500, 1000}, 0, 0, 500, 375},
    {"a narrow area, in a frame", {0, 0, 500, 1000}, 2, 2, 496, 372},
    {"no larger than the canvas", {0, 0, 200, 100}, 0, 0, 320, 200},
    {"a frame larger than the area", {0, 0, 50, 50}, 100, 100, 320, 200},
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, TheLargestAtFourToThreeThatFits) {
  const FitCase& c = GetParam();
  EXPECT_EQ(fitted_window(c.area, c.frame_width, c.frame_height),
            at(c.width, c.height, std::nullopt));
}

INSTANTIATE_TEST_SUITE_P(Fits, FitTest, ::testing::ValuesIn(kFits), zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::window
