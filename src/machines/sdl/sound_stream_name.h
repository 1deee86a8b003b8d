#pragma once

namespace zarn::machines::sdl {

// Names the game's sound stream as a sound server's mixer shows it: the application "THE ZARN"
// with the icon of its desktop entry, a stream of the tones of the PC speaker, in the role of a
// game (which a server may use to set its volume or route it). Reads the environment's switch
// for the sound server's client library, so this must run before any thread starts; what the
// user already set there stays.
void name_sound_stream();

}  // namespace zarn::machines::sdl
