#pragma once

namespace zarn::machines::posix {

// Keeps the Wayland client library's own lines off standard error: SDL tries Wayland when no X
// display answers, and that library writes "error: XDG_RUNTIME_DIR is invalid or not set in the
// environment." before the game's one line saying there is no display. Only where that folder
// is missing, the one case it writes about before SDL gives up, and where the library is
// installed: elsewhere the start loads nothing more.
void quiet_display_library();

}  // namespace zarn::machines::posix
