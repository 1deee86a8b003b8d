/*
 * Checks the messages that explain why the window cannot be shown: a driver started without a real
 * display, a display that did not answer, and a screen with too few bits a pixel. An empty
 * optional means there is nothing to refuse.
 */
#include "machines/window/display_check.h"

#include <gtest/gtest.h>

namespace zarn::machines::window {
namespace {

TEST(DisplayCheck, RefusesADriverThatDrawsNowhereUnlessTheUserAskedForIt) {
  struct Case {
    // Holds, in order, the driver that started, the one the user requested, and the values of
    // DISPLAY and WAYLAND_DISPLAY, with null for a variable that is not set.
    DisplayChoice choice;
    std::optional<std::string> missing;
  };
  // The same offscreen driver passes when it was requested and is refused when it was not. An
  // empty string counts as unset, for the request as for both variables, and a variable that is
  // set turns the message from "neither is set" to "cannot connect".
  const Case cases[] = {
      {{"x11", nullptr, ":0", nullptr}, std::nullopt},
      {{"wayland", nullptr, nullptr, "wayland-0"}, std::nullopt},
      {{"KMSDRM", nullptr, nullptr, nullptr}, std::nullopt},
      {{"offscreen", "offscreen", nullptr, nullptr}, std::nullopt},
      {{"dummy", "dummy", ":0", nullptr}, std::nullopt},
      {{"offscreen", nullptr, nullptr, nullptr},
       "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{"offscreen", "", "", ""},
       "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{"offscreen", nullptr, ":99", nullptr},
       "no display to open the window on: cannot connect to DISPLAY=:99"},
      {{"dummy", nullptr, nullptr, "wayland-1"},
       "no display to open the window on: cannot connect to WAYLAND_DISPLAY=wayland-1"},
      {{"evdev", nullptr, ":1", "wayland-0"},
       "no display to open the window on: cannot connect to DISPLAY=:1 or "
       "WAYLAND_DISPLAY=wayland-0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(missing_display(c.choice), c.missing)
        << c.choice.started_driver << " requested "
        << (c.choice.requested_driver == nullptr ? "(unset)" : c.choice.requested_driver);
  }
}

TEST(DisplayCheck, NamesADisplayThatNeverAnsweredAsOneThatCannotBeReached) {
  EXPECT_EQ(unanswered_display(":7", nullptr),
            "no display to open the window on: cannot connect to DISPLAY=:7");
  EXPECT_EQ(unanswered_display(":7", "wayland-0"),
            "no display to open the window on: cannot connect to DISPLAY=:7 or "
            "WAYLAND_DISPLAY=wayland-0");
  // With neither name to give, null or empty, the message falls back to "the display".
  EXPECT_EQ(unanswered_display(nullptr, ""),
            "no display to open the window on: cannot connect to the display");
}

TEST(DisplayCheck, RefusesAScreenWithAColourMapOrPixelsSdlDoesNotKnow) {
  struct Case {
    int bits_per_pixel;
    bool indexed;
    bool refused;
  };
  // 15 bits is the lowest depth accepted; 8 bits is refused with or without a colour map, and so
  // is a depth of 0.
  const Case cases[] = {
      {32, false, false}, {24, false, false}, {16, false, false}, {15, false, false},
      {8, true, true},    {8, false, true},   {4, true, true},    {0, false, true},
  };
  for (const Case& c : cases) {
    const auto refusal = unsupported_depth(c.bits_per_pixel, c.indexed);
    EXPECT_EQ(refusal.has_value(), c.refused) << c.bits_per_pixel << " bits, indexed " << c.indexed;
    if (refusal) {
      EXPECT_EQ(*refusal,
                "the display's depth is not supported: the game needs 15 bits a pixel or more");
    }
  }
}

}  // namespace
}  // namespace zarn::machines::window
