#pragma once

#include "pc/video_memory.h"

namespace zarn::icon {

// The screen of a match in progress, as the game draws it: both tracks, player 1's bar well
// ahead of player 2's, with the colours of the start-up set-up.
pc::Frame match_in_progress();

}  // namespace zarn::icon
