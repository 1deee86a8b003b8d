/*
 * Works out sizes and places around a window manager's frame by plain arithmetic on its arguments.
 * One function turns the gap between the asked and the actual place into a correction, the other
 * sizes and centres an unplaced window. They share no state and need no order of calls.
 */
#include "machines/window/window_frame.h"

#include <algorithm>
#include <cstdlib>

namespace zarn::machines::window {

namespace {

// Where `size` is centred in `area`, never above or left of it, where the title bar is.
int centred_in(int area_start, int area_size, int size) {
  return area_start + std::max(0, (area_size - size) / 2);
}

}  // namespace

WindowPosition frame_offset(WindowPosition asked, WindowPosition placed,
                            const FrameExtents& frame) {
  const WindowPosition moved{placed.x - asked.x, placed.y - asked.y};
  if (moved == WindowPosition{}) return moved;
  if (frame != FrameExtents{}) return {frame.left, frame.top};
  // Both axes must pass: (0, 28) is returned whole, while (10, 65) gives no offset at all.
  if (std::abs(moved.x) <= kWidestFrame && std::abs(moved.y) <= kWidestFrame) return moved;
  return {};
}

WindowPlacement framed_opening(const WindowPlacement& wanted, const DesktopRect& work_area,
                               const FrameExtents& frame) {
  const int frame_width = frame.left + frame.right;
  const int frame_height = frame.top + frame.bottom;
  WindowPlacement opening = wanted;
  // One side too long replaces both, keeping 4:3: 960x720 with a 30 high frame in 1024x700 becomes
  // 892x669.
  if (wanted.width + frame_width > work_area.width ||
      wanted.height + frame_height > work_area.height) {
    const WindowPlacement fitted = fitted_window(work_area, frame_width, frame_height);
    opening.width = fitted.width;
    opening.height = fitted.height;
  }
  opening.position =
      WindowPosition{centred_in(work_area.x, work_area.width, opening.width + frame_width),
                     centred_in(work_area.y, work_area.height, opening.height + frame_height)};
  return opening;
}

}  // namespace zarn::machines::window
