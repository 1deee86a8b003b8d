/*
 * Turns SDL's key presses and typed text into the game's key meanings and PC key events. A key
 * down becomes a KeyPress of physical key, layout character and held modifiers, from which
 * keys::meaning_of decides what it stands for. That meaning also settles whether the text that
 * follows is wanted, so key_down() has to see a keystroke before text_input() does. Text let
 * through is decoded from UTF-8 and mapped one character at a time.
 */
#include "machines/sdl/key_translation.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "base/utf8.h"
#include "machines/keys/key_table.h"

namespace zarn::machines::sdl {
namespace {

using K = keys::PhysicalKey;

struct Name {
  SDL_Scancode scancode;
  keys::PhysicalKey key;
};

// SDL's names of the keys the PC keyboard has beyond the letters, digits and function keys.
constexpr Name kNames[] = {
    {SDL_SCANCODE_RETURN, K::enter},
    {SDL_SCANCODE_KP_ENTER, K::keypad_enter},
    {SDL_SCANCODE_BACKSPACE, K::backspace},
    {SDL_SCANCODE_TAB, K::tab},
    {SDL_SCANCODE_ESCAPE, K::escape},
    {SDL_SCANCODE_SPACE, K::space},
    {SDL_SCANCODE_LEFTBRACKET, K::left_bracket},
    {SDL_SCANCODE_BACKSLASH, K::backslash},
    {SDL_SCANCODE_RIGHTBRACKET, K::right_bracket},
    {SDL_SCANCODE_MINUS, K::minus},
    {SDL_SCANCODE_EQUALS, K::equals},
    {SDL_SCANCODE_HOME, K::home},
    {SDL_SCANCODE_UP, K::up},
    {SDL_SCANCODE_PAGEUP, K::page_up},
    {SDL_SCANCODE_LEFT, K::left},
    {SDL_SCANCODE_RIGHT, K::right},
    {SDL_SCANCODE_END, K::end},
    {SDL_SCANCODE_DOWN, K::down},
    {SDL_SCANCODE_PAGEDOWN, K::page_down},
    {SDL_SCANCODE_INSERT, K::insert},
    {SDL_SCANCODE_DELETE, K::delete_key},
    {SDL_SCANCODE_KP_0, K::keypad_0},
    {SDL_SCANCODE_KP_PERIOD, K::keypad_period},
    {SDL_SCANCODE_KP_DIVIDE, K::keypad_divide},
    {SDL_SCANCODE_KP_MULTIPLY, K::keypad_multiply},
    {SDL_SCANCODE_KP_MINUS, K::keypad_minus},
    {SDL_SCANCODE_KP_PLUS, K::keypad_plus},
    {SDL_SCANCODE_PRINTSCREEN, K::print_screen},
    {SDL_SCANCODE_PAUSE, K::pause},
    {SDL_SCANCODE_SCROLLLOCK, K::scroll_lock},
};

// SDL numbers the runs of letters, digits (1 to 9, then 0), F1 to F12 and the keypad's 1 to 9
// in the same order as PhysicalKey.
keys::PhysicalKey in_run(SDL_Scancode scancode, SDL_Scancode first, SDL_Scancode last,
                         K first_key) {
  // K::other also stands for "not in this run", which sends physical_key() on to its next
  // candidate.
  if (scancode < first || scancode > last) return K::other;
  // For SDL_SCANCODE_C in the run from A, the distance is 2, which gives the second key after
  // letter_a. A new enumerator put inside a run of PhysicalKey would shift the keys behind it.
  return static_cast<K>(static_cast<int>(first_key) + (scancode - first));
}

keys::PhysicalKey physical_key(SDL_Scancode scancode) {
  // The four runs do not overlap, so at most one gives a key. The keypad's 0 comes after its 9 in
  // SDL's numbering, outside the last run, and is found in kNames.
  for (const auto key : {in_run(scancode, SDL_SCANCODE_A, SDL_SCANCODE_Z, K::letter_a),
                         in_run(scancode, SDL_SCANCODE_1, SDL_SCANCODE_0, K::digit_1),
                         in_run(scancode, SDL_SCANCODE_F1, SDL_SCANCODE_F12, K::f1),
                         in_run(scancode, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, K::keypad_1)}) {
    if (key != K::other) return key;
  }
  const auto* name = std::find_if(std::begin(kNames), std::end(kNames),
                                  [&](const auto& entry) { return entry.scancode == scancode; });
  return name == std::end(kNames) ? K::other : name->key;
}

// A key that types a character has that character, unshifted, as its keycode.
bool types_character(SDL_Keycode keycode) {
  // SDL sets the mask bit in keycodes derived from a scancode, such as the arrows and function
  // keys. Enter, Tab, Escape and Backspace lie below the space, and Delete, at 127, has to be
  // excluded by name.
  return keycode >= ' ' && keycode != SDLK_DELETE && (keycode & SDLK_SCANCODE_MASK) == 0;
}

}  // namespace

keys::KeyPress sdl_key_press(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
  // The shift and ctrl masks cover the left and right keys, so either one counts as held. Alt is
  // tested on the left key alone: the right one, AltGr on many layouts, does not count.
  const auto any = [modifiers](int mask) { return (modifiers & mask) != 0; };
  return {.key = physical_key(scancode),
          .layout_character = types_character(keycode) ? static_cast<char32_t>(keycode) : 0,
          .typed = 0,
          .held = {.shift = any(KMOD_SHIFT),
                   .ctrl = any(KMOD_CTRL),
                   .alt = any(KMOD_LALT),
                   .num_lock = any(KMOD_NUM)}};
}

std::vector<pc::KeyEvent> translate_text_input(std::string_view utf8) {
  std::vector<pc::KeyEvent> events;
  // The loop has no step of its own and relies on next_code_point to move `at` forward, also when
  // it yields no code point.
  for (std::size_t at = 0; at < utf8.size();) {
    const auto code_point = base::next_code_point(utf8, at);
    if (!code_point) continue;
    // A character without a PC event is dropped, so the result can be shorter than the text, or
    // empty.
    if (const auto event = keys::pc_typed_character(*code_point)) events.push_back(*event);
  }
  return events;
}

keys::KeyMeaning SdlKeystrokes::key_down(SDL_Scancode scancode, SDL_Keycode keycode,
                                         Uint16 modifiers) {
  const keys::KeyMeaning meaning = keys::meaning_of(sdl_key_press(scancode, keycode, modifiers));
  // Each key down replaces the flag and text_input() only reads it, so several texts after one key
  // are all treated alike.
  text_is_taken_ = meaning.takes_text;
  return meaning;
}

std::vector<pc::KeyEvent> SdlKeystrokes::text_input(std::string_view utf8) const {
  if (!text_is_taken_) return {};
  return translate_text_input(utf8);
}

}  // namespace zarn::machines::sdl
