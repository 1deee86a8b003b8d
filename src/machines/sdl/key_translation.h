#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "pc/key_event.h"

namespace zarn::machines::sdl {

// SDL reports a keystroke that types a printable character twice: as a key-down and as text
// input with the layout, Shift, Caps Lock and dead keys already applied. Such a character is
// taken from the text input alone; every other key event is built from the key-down, so each
// keystroke gives exactly one event. Only the left Alt is Alt: the right one is AltGr and types.

// Whether this key-down types a printable character and must be left to the text input: a
// character key, or a keypad key on its NumLock side, with neither Ctrl nor the left Alt held.
bool key_down_is_text(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);

// The PC key event of a key-down, auto-repeats included; none for a key the PC keyboard does
// not deliver, for a modifier alone, and for a key that is text input.
std::optional<pc::KeyEvent> translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode,
                                               Uint16 modifiers);

// The characters of one text input event in code page 437, in order; characters outside the
// code page, control characters and malformed UTF-8 are dropped.
std::vector<pc::KeyEvent> translate_text_input(std::string_view utf8);

// Alt-Enter (left Alt, either Enter key), which switches the window to and from full screen
// instead of reaching the program.
bool is_fullscreen_toggle(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace zarn::machines::sdl
