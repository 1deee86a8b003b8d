#pragma once

#include <cstdint>
#include <optional>

#include "pc/key_event.h"
#include "pc/pc_key_codes.h"

namespace zarn::machines::keys {

// A key by its place on the keyboard, whatever the front end calls it. Letters and digits in
// order, so that a key's offset from the first gives its letter or digit.
enum class PhysicalKey : std::uint8_t {
  other,  // a key the PC keyboard has no place for
  enter,
  keypad_enter,
  backspace,
  tab,
  escape,
  space,
  left_bracket,
  backslash,
  right_bracket,
  minus,
  equals,
  digit_1,  // ... digit_9, then digit_0, as the row runs
  digit_2,
  digit_3,
  digit_4,
  digit_5,
  digit_6,
  digit_7,
  digit_8,
  digit_9,
  digit_0,
  letter_a,  // ... letter_z
  letter_b,
  letter_c,
  letter_d,
  letter_e,
  letter_f,
  letter_g,
  letter_h,
  letter_i,
  letter_j,
  letter_k,
  letter_l,
  letter_m,
  letter_n,
  letter_o,
  letter_p,
  letter_q,
  letter_r,
  letter_s,
  letter_t,
  letter_u,
  letter_v,
  letter_w,
  letter_x,
  letter_y,
  letter_z,
  f1,  // ... f12
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  home,
  up,
  page_up,
  left,
  right,
  end,
  down,
  page_down,
  insert,
  delete_key,
  keypad_0,  // ... keypad_9
  keypad_1,
  keypad_2,
  keypad_3,
  keypad_4,
  keypad_5,
  keypad_6,
  keypad_7,
  keypad_8,
  keypad_9,
  keypad_period,
  keypad_divide,
  keypad_multiply,
  keypad_minus,
  keypad_plus,
  print_screen,
  pause,
  scroll_lock,
};

// The modifiers held with a key. Only the left Alt is Alt: the right one is AltGr and types.
struct HeldModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
  friend bool operator==(const HeldModifiers&, const HeldModifiers&) = default;
};

// One key-down as every front end reports it.
struct KeyPress {
  PhysicalKey key = PhysicalKey::other;
  // The printable character the key types under the layout without Shift (lower case for a
  // letter), or 0 when it types none.
  char32_t layout_character = 0;
  // The printable character the keystroke typed, with the layout, Shift, Caps Lock and dead keys
  // applied, where the front end has it with the key-down (a browser's `key`); 0 where it comes
  // after the key-down as text of its own (SDL's text input) or the key types none.
  char32_t typed = 0;
  HeldModifiers held;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// What a key-down is: the one question a front end asks the table of each keystroke.
struct KeyMeaning {
  enum class Kind : std::uint8_t {
    nothing,            // a modifier alone, or a key the PC keyboard does not deliver
    pc_key,             // `event`, built from the key and the modifiers
    text,               // a printable character: `event` when the press carried it (and code page
                        // 437 has it), else it is the text the front end reports next
    fullscreen_toggle,  // Alt-Enter (either Enter key): never reaches the program
  };
  Kind kind = Kind::nothing;
  std::optional<pc::KeyEvent> event;
  // Whether a text the front end reports for this keystroke is its character. Not with Ctrl or
  // Alt held: the key-down has given the key, and the text the system may make of it too would
  // give it twice.
  bool takes_text = true;
  friend bool operator==(const KeyMeaning&, const KeyMeaning&) = default;
};

// Front ends report a key that types a printable character as a key-down and as the text it
// typed, with the layout, Shift, Caps Lock and dead keys applied: such a key-down is text, and
// its character comes from the text. A character key, or a keypad key on its NumLock side, is
// text when neither Ctrl nor Alt is held. Every other PC key event is built from the key-down,
// so each keystroke gives exactly one event, auto-repeats included.
KeyMeaning meaning_of(const KeyPress& press);

// The PC key event of a typed character: its code page 437 code; none for a control character
// or a character outside the code page.
std::optional<pc::KeyEvent> pc_typed_character(char32_t code_point);

}  // namespace zarn::machines::keys
