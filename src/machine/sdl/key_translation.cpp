#include "machine/sdl/key_translation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "machine/cp437.h"

namespace zarn::machine::sdl {
namespace {

using Gives = std::optional<KeyEvent>;

constexpr Gives none = std::nullopt;
constexpr Gives ch(std::uint8_t code) {
  return KeyEvent::character(code);
}
constexpr Gives ext(std::uint8_t code) {
  return KeyEvent::extended(code);
}
constexpr Gives brk = KeyEvent::break_key();

// How a keypad key relates to text input.
enum class Keypad : std::uint8_t {
  no,       // not a keypad key that types
  numeric,  // a digit or the point on its NumLock side, an editing key on the other
  text,     // / * - + always type
};

struct Row {
  SDL_Scancode scancode;
  Gives plain, shift, ctrl, alt;
  Keypad keypad = Keypad::no;
};

// What each key gives alone and with Shift, Ctrl or Alt, as the PC keyboard's tables have it: an
// extended code is the PC scan code of the key, or of its twin on the keypad. Character keys
// alone or with Shift type through the text input; Ctrl with a letter follows the layout and is
// not in the table; Alt goes by the key's position, as the PC's scan codes do.
constexpr Row kRows[] = {
    {SDL_SCANCODE_RETURN, ch(13), ch(13), ch(10), none},
    {SDL_SCANCODE_KP_ENTER, ch(13), ch(13), ch(10), none},
    {SDL_SCANCODE_BACKSPACE, ch(8), ch(8), ch(127), none},
    {SDL_SCANCODE_TAB, ch(9), ext(15), none, none},
    {SDL_SCANCODE_ESCAPE, ch(27), ch(27), ch(27), none},
    {SDL_SCANCODE_SPACE, none, none, ch(32), ch(32)},
    {SDL_SCANCODE_LEFTBRACKET, none, none, ch(27), none},
    {SDL_SCANCODE_BACKSLASH, none, none, ch(28), none},
    {SDL_SCANCODE_RIGHTBRACKET, none, none, ch(29), none},

    {SDL_SCANCODE_1, none, none, none, ext(120)},
    {SDL_SCANCODE_2, none, none, ext(3), ext(121)},
    {SDL_SCANCODE_3, none, none, none, ext(122)},
    {SDL_SCANCODE_4, none, none, none, ext(123)},
    {SDL_SCANCODE_5, none, none, none, ext(124)},
    {SDL_SCANCODE_6, none, none, ch(30), ext(125)},
    {SDL_SCANCODE_7, none, none, none, ext(126)},
    {SDL_SCANCODE_8, none, none, none, ext(127)},
    {SDL_SCANCODE_9, none, none, none, ext(128)},
    {SDL_SCANCODE_0, none, none, none, ext(129)},
    {SDL_SCANCODE_MINUS, none, none, ch(31), ext(130)},
    {SDL_SCANCODE_EQUALS, none, none, none, ext(131)},

    {SDL_SCANCODE_Q, none, none, none, ext(16)},
    {SDL_SCANCODE_W, none, none, none, ext(17)},
    {SDL_SCANCODE_E, none, none, none, ext(18)},
    {SDL_SCANCODE_R, none, none, none, ext(19)},
    {SDL_SCANCODE_T, none, none, none, ext(20)},
    {SDL_SCANCODE_Y, none, none, none, ext(21)},
    {SDL_SCANCODE_U, none, none, none, ext(22)},
    {SDL_SCANCODE_I, none, none, none, ext(23)},
    {SDL_SCANCODE_O, none, none, none, ext(24)},
    {SDL_SCANCODE_P, none, none, none, ext(25)},
    {SDL_SCANCODE_A, none, none, none, ext(30)},
    {SDL_SCANCODE_S, none, none, none, ext(31)},
    {SDL_SCANCODE_D, none, none, none, ext(32)},
    {SDL_SCANCODE_F, none, none, none, ext(33)},
    {SDL_SCANCODE_G, none, none, none, ext(34)},
    {SDL_SCANCODE_H, none, none, none, ext(35)},
    {SDL_SCANCODE_J, none, none, none, ext(36)},
    {SDL_SCANCODE_K, none, none, none, ext(37)},
    {SDL_SCANCODE_L, none, none, none, ext(38)},
    {SDL_SCANCODE_Z, none, none, none, ext(44)},
    {SDL_SCANCODE_X, none, none, none, ext(45)},
    {SDL_SCANCODE_C, none, none, none, ext(46)},
    {SDL_SCANCODE_V, none, none, none, ext(47)},
    {SDL_SCANCODE_B, none, none, none, ext(48)},
    {SDL_SCANCODE_N, none, none, none, ext(49)},
    {SDL_SCANCODE_M, none, none, none, ext(50)},

    {SDL_SCANCODE_F1, ext(59), ext(84), ext(94), ext(104)},
    {SDL_SCANCODE_F2, ext(60), ext(85), ext(95), ext(105)},
    {SDL_SCANCODE_F3, ext(61), ext(86), ext(96), ext(106)},
    {SDL_SCANCODE_F4, ext(62), ext(87), ext(97), ext(107)},
    {SDL_SCANCODE_F5, ext(63), ext(88), ext(98), ext(108)},
    {SDL_SCANCODE_F6, ext(64), ext(89), ext(99), ext(109)},
    {SDL_SCANCODE_F7, ext(65), ext(90), ext(100), ext(110)},
    {SDL_SCANCODE_F8, ext(66), ext(91), ext(101), ext(111)},
    {SDL_SCANCODE_F9, ext(67), ext(92), ext(102), ext(112)},
    {SDL_SCANCODE_F10, ext(68), ext(93), ext(103), ext(113)},
    {SDL_SCANCODE_F11, ext(133), ext(135), ext(137), ext(139)},
    {SDL_SCANCODE_F12, ext(134), ext(136), ext(138), ext(140)},

    {SDL_SCANCODE_HOME, ext(71), ext(71), ext(119), none},
    {SDL_SCANCODE_UP, ext(72), ext(72), none, none},
    {SDL_SCANCODE_PAGEUP, ext(73), ext(73), ext(132), none},
    {SDL_SCANCODE_LEFT, ext(75), ext(75), ext(115), none},
    {SDL_SCANCODE_RIGHT, ext(77), ext(77), ext(116), none},
    {SDL_SCANCODE_END, ext(79), ext(79), ext(117), none},
    {SDL_SCANCODE_DOWN, ext(80), ext(80), none, none},
    {SDL_SCANCODE_PAGEDOWN, ext(81), ext(81), ext(118), none},
    {SDL_SCANCODE_INSERT, ext(82), ext(82), none, none},
    {SDL_SCANCODE_DELETE, ext(83), ext(83), none, none},

    {SDL_SCANCODE_KP_7, ext(71), ext(71), ext(119), none, Keypad::numeric},
    {SDL_SCANCODE_KP_8, ext(72), ext(72), none, none, Keypad::numeric},
    {SDL_SCANCODE_KP_9, ext(73), ext(73), ext(132), none, Keypad::numeric},
    {SDL_SCANCODE_KP_4, ext(75), ext(75), ext(115), none, Keypad::numeric},
    {SDL_SCANCODE_KP_5, none, none, none, none, Keypad::numeric},
    {SDL_SCANCODE_KP_6, ext(77), ext(77), ext(116), none, Keypad::numeric},
    {SDL_SCANCODE_KP_1, ext(79), ext(79), ext(117), none, Keypad::numeric},
    {SDL_SCANCODE_KP_2, ext(80), ext(80), none, none, Keypad::numeric},
    {SDL_SCANCODE_KP_3, ext(81), ext(81), ext(118), none, Keypad::numeric},
    {SDL_SCANCODE_KP_0, ext(82), ext(82), none, none, Keypad::numeric},
    {SDL_SCANCODE_KP_PERIOD, ext(83), ext(83), none, none, Keypad::numeric},
    {SDL_SCANCODE_KP_DIVIDE, none, none, none, none, Keypad::text},
    {SDL_SCANCODE_KP_MULTIPLY, none, none, none, none, Keypad::text},
    {SDL_SCANCODE_KP_MINUS, none, none, none, none, Keypad::text},
    {SDL_SCANCODE_KP_PLUS, none, none, none, none, Keypad::text},

    {SDL_SCANCODE_PRINTSCREEN, none, none, ext(114), none},
    // Ctrl-Break arrives as Ctrl with Pause; keyboards without Pause have Scroll Lock.
    {SDL_SCANCODE_PAUSE, none, none, brk, none},
    {SDL_SCANCODE_SCROLLLOCK, none, none, brk, none},
};

struct Held {
  bool shift, ctrl, alt, num_lock;
};

Held held(Uint16 modifiers) {
  const auto any = [modifiers](int mask) { return (modifiers & mask) != 0; };
  return {any(KMOD_SHIFT), any(KMOD_CTRL), any(KMOD_LALT), any(KMOD_NUM)};
}

const Row* find_row(SDL_Scancode scancode) {
  const auto* row = std::ranges::find(kRows, scancode, &Row::scancode);
  return row == std::ranges::end(kRows) ? nullptr : row;
}

// A key that types a character has that character, unshifted, as its keycode.
bool types_character(SDL_Keycode keycode) {
  // Enter, Tab, Escape and Backspace have keycodes below the space, and Delete (127) lies above it
  // and needs its own test. Keys without a character, such as the arrows, carry SDLK_SCANCODE_MASK
  // in their keycode.
  return keycode >= ' ' && keycode != SDLK_DELETE && (keycode & SDLK_SCANCODE_MASK) == 0;
}

// The letter that Ctrl goes with: the layout's, or on a layout without Latin letters (Cyrillic,
// say) the letter at the key's position.
std::optional<int> control_letter(SDL_Scancode scancode, SDL_Keycode keycode) {
  if (keycode >= 'a' && keycode <= 'z') return keycode - 'a';
  if (types_character(keycode) && keycode >= 0x80 && scancode >= SDL_SCANCODE_A &&
      scancode <= SDL_SCANCODE_Z) {
    return scancode - SDL_SCANCODE_A;
  }
  return std::nullopt;
}

// The code point that starts at `at`, which moves past it; a malformed byte is skipped alone.
std::optional<char32_t> next_code_point(std::string_view utf8, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(utf8[at++]);
  if (lead < 0x80) return lead;
  const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || lead > 0xF4 || at + extra > utf8.size()) return std::nullopt;
  char32_t code_point = lead & (0x3Fu >> extra);
  for (std::size_t k = 0; k < extra; ++k) {
    const auto next = static_cast<unsigned char>(utf8[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  if (code_point < kShortest[extra]) return std::nullopt;
  at += extra;
  return code_point;
}

}  // namespace

bool key_down_is_text(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
  const Held h = held(modifiers);
  if (h.ctrl || h.alt) return false;
  const Row* row = find_row(scancode);
  switch (row == nullptr ? Keypad::no : row->keypad) {
    case Keypad::text:
      return true;
    case Keypad::numeric:  // Shift turns the keypad to its other side, as on the PC
      return h.num_lock != h.shift;
    case Keypad::no:
      break;
  }
  return types_character(keycode);
}

std::optional<KeyEvent> translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode,
                                           Uint16 modifiers) {
  if (key_down_is_text(scancode, keycode, modifiers)) return std::nullopt;
  const Held h = held(modifiers);
  if (h.ctrl && !h.alt) {
    if (const auto letter = control_letter(scancode, keycode)) {
      return KeyEvent::character(static_cast<std::uint8_t>(*letter + 1));
    }
  }
  const Row* row = find_row(scancode);
  if (row == nullptr) return std::nullopt;
  // Alt before Ctrl before Shift, as the PC keyboard ranks them.
  return h.alt ? row->alt : h.ctrl ? row->ctrl : h.shift ? row->shift : row->plain;
}

std::vector<KeyEvent> translate_text_input(std::string_view utf8) {
  std::vector<KeyEvent> keys;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto code_point = next_code_point(utf8, at);
    if (!code_point || *code_point < ' ' || *code_point == 0x7F) continue;
    if (const auto code = machine::cp437_from_code_point(*code_point)) {
      keys.push_back(KeyEvent::character(*code));
    }
  }
  return keys;
}

bool is_fullscreen_toggle(SDL_Scancode scancode, Uint16 modifiers) {
  return held(modifiers).alt &&
         (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER);
}

}  // namespace zarn::machine::sdl
