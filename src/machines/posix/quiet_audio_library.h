#pragma once

namespace zarn::machines::posix {

// Keeps the system sound library's own error lines (a dozen for a machine without a sound card)
// off standard error: the game says in one line that it plays silent. Does nothing where that
// library is not installed.
void quiet_audio_library();

// Keeps the sound server's client library's own lines (a socket or shared memory it cannot get,
// under a limit on files or memory) off standard error: that library writes them to the system
// log instead, where there is one. It reads the switch from the environment, so this must run
// before any thread starts. A user who asks for its lines (PULSE_LOG) keeps them.
void quiet_sound_server_library();

}  // namespace zarn::machines::posix
