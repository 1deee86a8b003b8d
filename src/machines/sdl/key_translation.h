#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "machines/keys/key_table.h"
#include "pc/key_event.h"

namespace zarn::machines::sdl {

// SDL's key names onto the places of the PC keyboard (keys/key_table.h says what each gives).

// The key-down as the key table takes it. Only the left Alt is Alt: the right one is AltGr and
// types. SDL reports what a key typed afterwards, as text input: the press carries no `typed`.
keys::KeyPress sdl_key_press(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);

// The characters of one text input event in code page 437, in order; characters outside the
// code page, control characters and malformed UTF-8 are dropped.
std::vector<pc::KeyEvent> translate_text_input(std::string_view utf8);

// The keystrokes of SDL's keyboard: each key-down is asked of the key table once, and its answer
// also says whether the text input SDL sends after it is the keystroke's character.
class SdlKeystrokes {
 public:
  keys::KeyMeaning key_down(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);
  // The PC key events of a text input: none when the last key-down gave its key itself.
  std::vector<pc::KeyEvent> text_input(std::string_view utf8) const;

 private:
  bool text_is_taken_ = true;
};

}  // namespace zarn::machines::sdl
