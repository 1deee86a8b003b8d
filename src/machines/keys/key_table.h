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
  HeldModifiers held;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// Front ends report a key that types a printable character twice, as a key-down and as the text
// it typed, with the layout, Shift, Caps Lock and dead keys applied. Such a key-down is text:
// its character comes from the text alone. Every other key event is built from the key-down,
// so each keystroke gives exactly one event.

// Whether this key-down types a printable character and is left to its text: a character key,
// or a keypad key on its NumLock side, with neither Ctrl nor Alt held.
bool key_press_is_text(const KeyPress& press);

// The PC key event of a key-down, auto-repeats included; none for a key the PC keyboard does
// not deliver, for a modifier alone, and for a key-down that is text.
std::optional<pc::KeyEvent> pc_key_event(const KeyPress& press);

// The PC key event of a typed character: its code page 437 code; none for a control character
// or a character outside the code page.
std::optional<pc::KeyEvent> pc_typed_character(char32_t code_point);

// Alt-Enter (either Enter key), which switches to and from full screen instead of reaching the
// program.
bool is_fullscreen_toggle(const KeyPress& press);

}  // namespace zarn::machines::keys
