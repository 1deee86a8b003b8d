#pragma once

#include "machines/window/window_icon.h"

namespace zarn::desktop {

// The game's icon, drawn from its own match screen when the game is built (tools/icon) and
// compiled into it, so that the start reads no file for it.
machines::window::WindowIcon window_icon();

}  // namespace zarn::desktop
