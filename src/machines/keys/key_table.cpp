#include "machines/keys/key_table.h"

#include <algorithm>
#include <iterator>

#include "pc/control_codes.h"
#include "pc/cp437.h"

namespace zarn::machines::keys {
namespace {

using Gives = std::optional<pc::KeyEvent>;
using K = PhysicalKey;
namespace k = pc::pc_key;
namespace c = pc::control;

constexpr Gives none = std::nullopt;
constexpr Gives ch(std::uint8_t code) {
  return pc::KeyEvent::character(code);
}
constexpr Gives ext(std::uint8_t code) {
  return pc::KeyEvent::extended(code);
}
constexpr Gives brk = pc::KeyEvent::break_key();

// How a keypad key relates to text.
enum class Keypad : std::uint8_t {
  no,       // not a keypad key that types
  numeric,  // a digit or the point on its NumLock side, an editing key on the other
  text,     // / * - + always type
};

struct Row {
  PhysicalKey key{};
  Gives plain, shift, ctrl, alt;
  Keypad keypad = Keypad::no;
};

constexpr std::uint8_t offset(PhysicalKey key, PhysicalKey first) {
  return static_cast<std::uint8_t>(static_cast<int>(key) - static_cast<int>(first));
}

// What each key gives alone and with Shift, Ctrl or Alt, as the PC keyboard's tables have it.
// Character keys alone or with Shift type through their text; Ctrl with a letter follows the
// layout and is not in the table; Alt goes by the key's position, as the PC's scan codes do.
constexpr Row kRows[] = {
    {K::enter, ch(c::kCarriageReturn), ch(c::kCarriageReturn), ch(c::kLineFeed), none},
    {K::keypad_enter, ch(c::kCarriageReturn), ch(c::kCarriageReturn), ch(c::kLineFeed), none},
    {K::backspace, ch(c::kBackspace), ch(c::kBackspace), ch(c::kDelete), none},
    {K::tab, ch(c::kTab), ext(k::kShiftTab), none, none},
    {K::escape, ch(c::kEscape), ch(c::kEscape), ch(c::kEscape), none},
    {K::space, none, none, ch(' '), ch(' ')},
    {K::left_bracket, none, none, ch(c::ctrl('[')), none},
    {K::backslash, none, none, ch(c::ctrl('\\')), none},
    {K::right_bracket, none, none, ch(c::ctrl(']')), none},

    {K::digit_1, none, none, none, ext(k::kAlt1)},
    {K::digit_2, none, none, ext(k::kCtrl2), ext(k::kAlt1 + 1)},
    {K::digit_3, none, none, none, ext(k::kAlt1 + 2)},
    {K::digit_4, none, none, none, ext(k::kAlt1 + 3)},
    {K::digit_5, none, none, none, ext(k::kAlt1 + 4)},
    {K::digit_6, none, none, ch(c::ctrl('^')), ext(k::kAlt1 + 5)},
    {K::digit_7, none, none, none, ext(k::kAlt1 + 6)},
    {K::digit_8, none, none, none, ext(k::kAlt1 + 7)},
    {K::digit_9, none, none, none, ext(k::kAlt1 + 8)},
    {K::digit_0, none, none, none, ext(k::kAlt1 + 9)},
    {K::minus, none, none, ch(c::ctrl('_')), ext(k::kAlt1 + 10)},
    {K::equals, none, none, none, ext(k::kAltEquals)},

    {K::home, ext(k::kHome), ext(k::kHome), ext(k::kCtrlHome), none},
    {K::up, ext(k::kUp), ext(k::kUp), none, none},
    {K::page_up, ext(k::kPgUp), ext(k::kPgUp), ext(k::kCtrlPgUp), none},
    {K::left, ext(k::kLeft), ext(k::kLeft), ext(k::kCtrlLeft), none},
    {K::right, ext(k::kRight), ext(k::kRight), ext(k::kCtrlRight), none},
    {K::end, ext(k::kEnd), ext(k::kEnd), ext(k::kCtrlEnd), none},
    {K::down, ext(k::kDown), ext(k::kDown), none, none},
    {K::page_down, ext(k::kPgDn), ext(k::kPgDn), ext(k::kCtrlPgDn), none},
    {K::insert, ext(k::kIns), ext(k::kIns), none, none},
    {K::delete_key, ext(k::kDel), ext(k::kDel), none, none},

    {K::keypad_7, ext(k::kHome), ext(k::kHome), ext(k::kCtrlHome), none, Keypad::numeric},
    {K::keypad_8, ext(k::kUp), ext(k::kUp), none, none, Keypad::numeric},
    {K::keypad_9, ext(k::kPgUp), ext(k::kPgUp), ext(k::kCtrlPgUp), none, Keypad::numeric},
    {K::keypad_4, ext(k::kLeft), ext(k::kLeft), ext(k::kCtrlLeft), none, Keypad::numeric},
    {K::keypad_5, none, none, none, none, Keypad::numeric},
    {K::keypad_6, ext(k::kRight), ext(k::kRight), ext(k::kCtrlRight), none, Keypad::numeric},
    {K::keypad_1, ext(k::kEnd), ext(k::kEnd), ext(k::kCtrlEnd), none, Keypad::numeric},
    {K::keypad_2, ext(k::kDown), ext(k::kDown), none, none, Keypad::numeric},
    {K::keypad_3, ext(k::kPgDn), ext(k::kPgDn), ext(k::kCtrlPgDn), none, Keypad::numeric},
    {K::keypad_0, ext(k::kIns), ext(k::kIns), none, none, Keypad::numeric},
    {K::keypad_period, ext(k::kDel), ext(k::kDel), none, none, Keypad::numeric},
    {K::keypad_divide, none, none, none, none, Keypad::text},
    {K::keypad_multiply, none, none, none, none, Keypad::text},
    {K::keypad_minus, none, none, none, none, Keypad::text},
    {K::keypad_plus, none, none, none, none, Keypad::text},

    {K::print_screen, none, none, ext(k::kCtrlPrtSc), none},
    // Ctrl-Break arrives as Ctrl with Pause; keyboards without Pause have Scroll Lock.
    {K::pause, none, none, brk, none},
    {K::scroll_lock, none, none, brk, none},
};

// The PC scan codes of the letters, a to z, for Alt with a letter.
constexpr std::uint8_t kLetterScanCodes[26] = {
    k::kAltA,     k::kAltZ + 4, k::kAltZ + 2, k::kAltA + 2, k::kAltQ + 2, k::kAltA + 3,
    k::kAltA + 4, k::kAltA + 5, k::kAltQ + 7, k::kAltA + 6, k::kAltA + 7, k::kAltL,
    k::kAltM,     k::kAltZ + 5, k::kAltQ + 8, k::kAltP,     k::kAltQ,     k::kAltQ + 3,
    k::kAltA + 1, k::kAltQ + 4, k::kAltQ + 6, k::kAltZ + 3, k::kAltQ + 1, k::kAltZ + 1,
    k::kAltQ + 5, k::kAltZ,
};

const Row* find_row(PhysicalKey key) {
  const auto* row = std::find_if(std::begin(kRows), std::end(kRows),
                                 [&](const auto& entry) { return entry.key == key; });
  return row == std::end(kRows) ? nullptr : row;
}

bool is_letter(PhysicalKey key) {
  return key >= K::letter_a && key <= K::letter_z;
}

bool is_function_key(PhysicalKey key) {
  return key >= K::f1 && key <= K::f12;
}

// F1 to F10 and F11, F12 have codes in two separate runs.
Gives function_key(PhysicalKey key, const HeldModifiers& held) {
  const std::uint8_t n = offset(key, K::f1);
  if (n >= 10) {
    const std::uint8_t base = held.alt     ? k::kAltF11
                              : held.ctrl  ? k::kCtrlF11
                              : held.shift ? k::kShiftF11
                                           : k::kF11;
    return ext(static_cast<std::uint8_t>(base + n - 10));
  }
  const std::uint8_t base = held.alt     ? k::kAltF1
                            : held.ctrl  ? k::kCtrlF1
                            : held.shift ? k::kShiftF1
                                         : k::kF1;
  return ext(static_cast<std::uint8_t>(base + n));
}

// A character that shows: neither a control code nor the delete code.
constexpr bool is_printable(char32_t code_point) {
  return code_point >= ' ' && code_point != pc::control::kDelete;
}

// The letter that Ctrl goes with: the layout's, or on a layout without Latin letters (Cyrillic,
// say) the letter at the key's position.
std::optional<int> control_letter(const KeyPress& press) {
  const char32_t c = press.layout_character;
  if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a');
  if (c >= 0x80 && is_letter(press.key)) return offset(press.key, K::letter_a);
  return std::nullopt;
}

bool is_text(const KeyPress& press) {
  if (press.held.ctrl || press.held.alt) return false;
  const Row* row = find_row(press.key);
  switch (row == nullptr ? Keypad::no : row->keypad) {
    case Keypad::text:
      return true;
    case Keypad::numeric:  // Shift turns the keypad to its other side, as on the PC
      return press.held.num_lock != press.held.shift;
    case Keypad::no:
      break;
  }
  return is_printable(press.layout_character);
}

// The PC key event of a key-down that is not text.
Gives pc_key_event(const KeyPress& press) {
  const HeldModifiers& held = press.held;
  if (held.ctrl && !held.alt) {
    if (const auto letter = control_letter(press)) {
      return pc::KeyEvent::character(static_cast<std::uint8_t>(*letter + 1));
    }
  }
  if (is_function_key(press.key)) return function_key(press.key, held);
  if (is_letter(press.key)) {
    if (!held.alt) return none;
    return ext(kLetterScanCodes[offset(press.key, K::letter_a)]);
  }
  const Row* row = find_row(press.key);
  if (row == nullptr) return none;
  // Alt before Ctrl before Shift, as the PC keyboard ranks them.
  return held.alt ? row->alt : held.ctrl ? row->ctrl : held.shift ? row->shift : row->plain;
}

}  // namespace

KeyMeaning meaning_of(const KeyPress& press) {
  using Kind = KeyMeaning::Kind;
  const bool takes_text = !press.held.ctrl && !press.held.alt;
  if (press.held.alt && (press.key == K::enter || press.key == K::keypad_enter)) {
    return {.kind = Kind::fullscreen_toggle, .event = none, .takes_text = takes_text};
  }
  if (is_text(press)) {
    const Gives typed = press.typed != 0 ? pc_typed_character(press.typed) : none;
    return {.kind = Kind::text, .event = typed, .takes_text = takes_text};
  }
  const Gives event = pc_key_event(press);
  return {.kind = event ? Kind::pc_key : Kind::nothing, .event = event, .takes_text = takes_text};
}

std::optional<pc::KeyEvent> pc_typed_character(char32_t code_point) {
  if (!is_printable(code_point)) return none;
  if (const auto code = pc::cp437_from_code_point(code_point)) return ch(*code);
  return none;
}

}  // namespace zarn::machines::keys
