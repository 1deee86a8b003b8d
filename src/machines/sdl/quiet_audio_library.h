#pragma once

namespace zarn::machines::sdl {

// Keeps the system sound library's own error lines (a dozen for a machine without a sound card)
// off standard error: the game says in one line that it plays silent. Does nothing where that
// library is not installed.
void quiet_audio_library();

}  // namespace zarn::machines::sdl
