#include "machines/window/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace zarn::machines::window {
namespace {

// Two screens side by side, the second smaller and lower: 1920x1080 and 1280x1024 at 1920,56.
const std::vector<DesktopRect> kTwoScreens{{0, 0, 1920, 1080}, {1920, 56, 1280, 1024}};

struct PlacementCase {
  std::string name;
  WindowPlacement wanted;
  std::vector<DesktopRect> screens;
  WindowPlacement opened;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
  *out << c.name;
}

WindowPlacement at(int width, int height, std::optional<WindowPosition> position,
                   bool fullscreen = false) {
  return {width, height, position, fullscreen};
}

// Anything the screens cannot show is the defaults whole: 960x720, centred, in a window.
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
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, OpensWhereTheScreensShowIt) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(placement_on(c.wanted, c.screens), c.opened);
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacementTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::window
