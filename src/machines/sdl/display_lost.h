#pragma once

namespace zarn::machines::sdl {

// Xlib's answer to a lost connection to the X server is a line of its own and exit(): from now
// on the game says `zarn: the display closed` instead and ends at once with status 1, whichever
// thread found the connection gone.
void end_when_display_lost();

}  // namespace zarn::machines::sdl
