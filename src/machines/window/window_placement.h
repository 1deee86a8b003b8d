#pragma once

#include <optional>
#include <span>

#include "machines/window/window_icon.h"

namespace zarn::machines::window {

inline constexpr int kDefaultWindowWidth = 960;  // the canvas at 4:3, three times as wide
inline constexpr int kDefaultWindowHeight = 720;
// The canvas's own size, below which the window cannot be made.
inline constexpr int kSmallestWindowWidth = 320;
inline constexpr int kSmallestWindowHeight = 200;
// A window must show at least this much of itself on a screen, both ways, to be found again.
inline constexpr int kLeastOnScreen = 64;

// A rectangle of the desktop, in the display server's pixels.
struct DesktopRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const DesktopRect&, const DesktopRect&) = default;
};

// A screen, whole, and its work area: the part that the desktop's panels leave to windows.
struct Screen {
  DesktopRect bounds;
  DesktopRect work_area;
};

struct WindowPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

// The window's size and place, and whether it is in full screen or maximised: what a start opens
// and what the end leaves. In full screen or maximised, the size and place are those it goes
// back to as an ordinary window; a window in full screen goes back to being maximised if it was.
struct WindowPlacement {
  int width = kDefaultWindowWidth;
  int height = kDefaultWindowHeight;
  std::optional<WindowPosition> position;  // its top left corner; unset, centred
  bool fullscreen = false;
  bool maximized = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// What the desktop program asks of its window.
struct WindowStart {
  WindowPlacement placement;
  WindowIcon icon;
};

// The largest window at 4:3 whose size and frame (`frame_width` and `frame_height` more) fit
// in `area`, never larger than the default nor smaller than the canvas.
WindowPlacement fitted_window(const DesktopRect& area, int frame_width = 0, int frame_height = 0);

// What to open the window with for `wanted` on these screens, the first of which is the one a
// centred window opens on: `wanted` itself where they show it; the first screen's fitted window,
// centred, where its size is one no screen could show (or smaller than the canvas), its place
// leaves too little of it on every screen (or no screen is known) or, centred, it is larger than
// the first screen's work area, so that a window remembered from another set of screens is never
// one nobody can see; and a place whose top edge, the title bar's, lies above the work area of
// the screen that shows most of the window is moved down to that work area's top, so that the
// window can be taken by its title bar.
WindowPlacement placement_on(const WindowPlacement& wanted, std::span<const Screen> screens);

}  // namespace zarn::machines::window
