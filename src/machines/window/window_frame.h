#pragma once

#include "machines/window/window_placement.h"

namespace zarn::machines::window {

// The frame a window manager puts around the window: its edges' widths, the top one holding the
// title bar. All 0 where no window manager frames it.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// The widest frame of a window manager that does not say how wide its frame is.
inline constexpr int kWidestFrame = 64;

// How far from the place asked for (`asked`) the window manager puts a window (`placed`, the
// window's own top left corner), to be taken off the place remembered so that the next run's
// window is where this one was and not lower by a title bar each run: nothing where the place
// was taken for the window's own; the frame's top left edges where the window manager has a
// frame, which is where X11 has a place taken for the frame's, and the one place that is where
// the window manager put it when it chose one of its own (a window moved to fit the screen);
// without a frame's widths, a move as small as a frame, else nothing.
WindowPosition frame_offset(WindowPosition asked, WindowPosition placed, const FrameExtents& frame);

// The window that opens unplaced in `work_area` with `frame` around it: `wanted`'s size where it
// fits there in its frame, else the largest that does (window::fitted_window), at the place that
// centres the frame in the work area. The place is the frame's top left, which is where X11 has
// a window manager put it.
WindowPlacement framed_opening(const WindowPlacement& wanted, const DesktopRect& work_area,
                               const FrameExtents& frame);

}  // namespace zarn::machines::window
