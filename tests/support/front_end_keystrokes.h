/*
 * Holds a table of single keystrokes, each written once in SDL's terms and once in a browser's,
 * with the one result that both must give. A test can walk kKeystrokeCases, feed either half of a
 * row to its own front end's translation and compare what comes out with the shared expectation,
 * so the two front ends cannot drift apart unnoticed. The rows are compile-time constants, and a
 * failure names its row through PrintTo. The short names the rows are written with stay in
 * keystroke_table; only the table itself is brought out.
 */
#pragma once

// Keystrokes as SDL and as a browser report them, and the PC key event each gives through the
// one key table: for the test of both front ends and for the desktop's own.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "machines/web/web_key_translation.h"
#include "pc/key_event.h"
#include "support/keys.h"

namespace zarn::testing {

// A keystroke as SDL reports it: a key-down, and the text it typed, if any.
struct SdlKeystroke {
  // The key's position, whatever the layout. It decides where the keycode is of no use: Ctrl with
  // a Cyrillic letter has keycode 0x444, yet the A position makes it code 1.
  SDL_Scancode scancode;
  // The key as the layout labels it, without modifiers: Shift-a still has 'a' here. On the German
  // layout the Y position carries 'z', and Ctrl with it must give 26, not the 25 that the position
  // alone would suggest.
  SDL_Keycode keycode;
  // KMOD_ bits, held as an int because two of them joined with | make an int in C++, which does
  // not convert back to SDL's enum by itself.
  int modifiers;
  // Holds what the layout made of the key, which can differ from the keycode: AltGr with 2 has
  // keycode 0xE9 but types "~", and '~' is expected. The views point at string literals, so they
  // outlive any test.
  std::string_view text;
};

// The same keystroke as a KeyboardEvent.
struct WebKeystroke {
  // Names the position and stays the same whatever NumLock does: "Numpad7" in all three keypad 7
  // rows.
  std::string_view code;
  // Either the character typed or the name of a key, where SDL has two fields. For keypad 7 it is
  // "7" with NumLock and "Home" without, which separates ch('7') from ext(71).
  std::string_view key;
  // web_modifier bits, a different set from SDL's KMOD_ values; the two must not be mixed within a
  // row.
  std::uint32_t modifiers;
};

// One row of the table. The initializers are positional, so the order of the fields here is the
// order in which every row is written.
struct KeystrokeCase {
  const char* what;
  SdlKeystroke sdl;
  WebKeystroke web;
  // Empty when the keystroke must give no key event, as for a modifier pressed alone.
  std::optional<pc::KeyEvent> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeystrokeCase; without it a failure would show the row's raw bytes.
inline void PrintTo(const KeystrokeCase& c, std::ostream* out) {
  *out << c.what;
}

// The table's short names, kept from the files that include it.
namespace keystroke_table {
namespace wm = machines::web::web_modifier;
using namespace key_event;

// SDL's keycode for a key that types no character is its scancode with a marker bit set.
constexpr SDL_Keycode key_of(SDL_Scancode scancode) {
  return SDL_SCANCODE_TO_KEYCODE(scancode);
}

// AltGr held while typing, with Ctrl and Alt reported along with it. A translation that looked at
// those two first would lose the "~" and "€" the key typed.
inline constexpr std::uint32_t kAltGrWeb = wm::kAltGraph | wm::kCtrl | wm::kAlt;

// ch and ext keep equal numbers apart: Ctrl-C is ch(3), Ctrl-2 is ext(3). Character codes are the
// PC code page's, so é is 0x82 although its keycode is 0xE9, and €, which the page lacks, gives
// none. Some rows share their SDL half and differ only in the browser's, such as the two for Pause
// with Ctrl, whose key is "Pause" or "Cancel".
inline constexpr KeystrokeCase kKeystrokeCases[] = {
    {"a", {SDL_SCANCODE_A, 'a', KMOD_NONE, "a"}, {"KeyA", "a", 0}, ch('a')},
    {"Shift-a", {SDL_SCANCODE_A, 'a', KMOD_LSHIFT, "A"}, {"KeyA", "A", wm::kShift}, ch('A')},
    {"é on a French layout", {SDL_SCANCODE_2, 0xE9, KMOD_NONE, "é"}, {"Digit2", "é", 0}, ch(0x82)},
    {"AltGr with 2 on a French layout",
     {SDL_SCANCODE_2, 0xE9, KMOD_RALT, "~"},
     {"Digit2", "~", kAltGrWeb},
     ch('~')},
    {"a character outside the code page",
     {SDL_SCANCODE_E, 'e', KMOD_RALT, "€"},
     {"KeyE", "€", kAltGrWeb},
     none},
    {"space", {SDL_SCANCODE_SPACE, ' ', KMOD_NONE, " "}, {"Space", " ", 0}, ch(' ')},
    {"0", {SDL_SCANCODE_0, '0', KMOD_NONE, "0"}, {"Digit0", "0", 0}, ch('0')},
    {"Ctrl-C", {SDL_SCANCODE_C, 'c', KMOD_LCTRL, ""}, {"KeyC", "c", wm::kCtrl}, ch(3)},
    {"Ctrl-Shift-A",
     {SDL_SCANCODE_A, 'a', KMOD_LCTRL | KMOD_LSHIFT, ""},
     {"KeyA", "A", wm::kCtrl | wm::kShift},
     ch(1)},
    {"Ctrl with a Cyrillic letter",
     {SDL_SCANCODE_A, 0x444, KMOD_LCTRL, ""},
     {"KeyA", "ф", wm::kCtrl},
     ch(1)},
    {"Ctrl-Z on a German layout",
     {SDL_SCANCODE_Y, 'z', KMOD_LCTRL, ""},
     {"KeyY", "z", wm::kCtrl},
     ch(26)},
    {"Alt-A", {SDL_SCANCODE_A, 'a', KMOD_LALT, ""}, {"KeyA", "a", wm::kAlt}, ext(30)},
    {"Alt-M", {SDL_SCANCODE_M, 'm', KMOD_LALT, ""}, {"KeyM", "m", wm::kAlt}, ext(50)},
    {"Alt-1", {SDL_SCANCODE_1, '1', KMOD_LALT, ""}, {"Digit1", "1", wm::kAlt}, ext(120)},
    {"Alt-=", {SDL_SCANCODE_EQUALS, '=', KMOD_LALT, ""}, {"Equal", "=", wm::kAlt}, ext(131)},
    {"Ctrl-2", {SDL_SCANCODE_2, '2', KMOD_LCTRL, ""}, {"Digit2", "2", wm::kCtrl}, ext(3)},
    {"Ctrl-6", {SDL_SCANCODE_6, '6', KMOD_LCTRL, ""}, {"Digit6", "6", wm::kCtrl}, ch(30)},
    {"Ctrl-[",
     {SDL_SCANCODE_LEFTBRACKET, '[', KMOD_LCTRL, ""},
     {"BracketLeft", "[", wm::kCtrl},
     ch(27)},
    {"Enter", {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, ""}, {"Enter", "Enter", 0}, ch(13)},
    {"Ctrl-Enter",
     {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, ""},
     {"Enter", "Enter", wm::kCtrl},
     ch(10)},
    {"keypad Enter",
     {SDL_SCANCODE_KP_ENTER, key_of(SDL_SCANCODE_KP_ENTER), KMOD_NONE, ""},
     {"NumpadEnter", "Enter", 0},
     ch(13)},
    {"Backspace",
     {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, ""},
     {"Backspace", "Backspace", 0},
     ch(8)},
    {"Ctrl-Backspace",
     {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, ""},
     {"Backspace", "Backspace", wm::kCtrl},
     ch(127)},
    {"Alt-Backspace",
     {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LALT, ""},
     {"Backspace", "Backspace", wm::kAlt},
     none},
    {"Tab", {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, ""}, {"Tab", "Tab", 0}, ch(9)},
    {"Shift-Tab",
     {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, ""},
     {"Tab", "Tab", wm::kShift},
     ext(15)},
    {"Esc", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, ""}, {"Escape", "Escape", 0}, ch(27)},
    {"F1", {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ""}, {"F1", "F1", 0}, ext(59)},
    {"Shift-F1", {SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, ""}, {"F1", "F1", wm::kShift}, ext(84)},
    {"Ctrl-F5", {SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL, ""}, {"F5", "F5", wm::kCtrl}, ext(98)},
    {"Alt-F10", {SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, ""}, {"F10", "F10", wm::kAlt}, ext(113)},
    {"F12", {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, ""}, {"F12", "F12", 0}, ext(134)},
    {"Alt-F12", {SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, ""}, {"F12", "F12", wm::kAlt}, ext(140)},
    {"Left", {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ""}, {"ArrowLeft", "ArrowLeft", 0}, ext(75)},
    {"Ctrl-Left",
     {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, ""},
     {"ArrowLeft", "ArrowLeft", wm::kCtrl},
     ext(115)},
    {"Ctrl-Up",
     {SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, ""},
     {"ArrowUp", "ArrowUp", wm::kCtrl},
     none},
    {"Home", {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ""}, {"Home", "Home", 0}, ext(71)},
    {"Ctrl-Home",
     {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, ""},
     {"Home", "Home", wm::kCtrl},
     ext(119)},
    {"End", {SDL_SCANCODE_END, SDLK_END, KMOD_NONE, ""}, {"End", "End", 0}, ext(79)},
    {"Ctrl-PgUp",
     {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LCTRL, ""},
     {"PageUp", "PageUp", wm::kCtrl},
     ext(132)},
    {"Del", {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ""}, {"Delete", "Delete", 0}, ext(83)},
    {"Ins", {SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, ""}, {"Insert", "Insert", 0}, ext(82)},
    {"keypad 7 with NumLock",
     {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, "7"},
     {"Numpad7", "7", wm::kNumLock},
     ch('7')},
    {"keypad 7 without NumLock",
     {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, ""},
     {"Numpad7", "Home", 0},
     ext(71)},
    {"Shift with keypad 7 and NumLock",
     {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM | KMOD_LSHIFT, ""},
     {"Numpad7", "Home", wm::kNumLock | wm::kShift},
     ext(71)},
    {"keypad point without NumLock",
     {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, ""},
     {"NumpadDecimal", "Delete", 0},
     ext(83)},
    {"keypad 5 without NumLock",
     {SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, ""},
     {"Numpad5", "Clear", 0},
     none},
    {"keypad +",
     {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, "+"},
     {"NumpadAdd", "+", 0},
     ch('+')},
    {"Ctrl-Pause",
     {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, ""},
     {"Pause", "Pause", wm::kCtrl},
     brk},
    {"Ctrl-Break as a browser names it",
     {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, ""},
     {"Pause", "Cancel", wm::kCtrl},
     brk},
    {"Ctrl-ScrollLock",
     {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_LCTRL, ""},
     {"ScrollLock", "ScrollLock", wm::kCtrl},
     brk},
    {"Ctrl-PrtSc",
     {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_LCTRL, ""},
     {"PrintScreen", "PrintScreen", wm::kCtrl},
     ext(114)},
    {"Shift alone",
     {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, ""},
     {"ShiftLeft", "Shift", wm::kShift},
     none},
    {"Ctrl alone",
     {SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, ""},
     {"ControlLeft", "Control", wm::kCtrl},
     none},
    {"AltGr alone",
     {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, ""},
     {"AltRight", "AltGraph", wm::kAltGraph},
     none},
    {"Caps Lock",
     {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS, ""},
     {"CapsLock", "CapsLock", 0},
     none},
    {"Scroll Lock without Ctrl",
     {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_NONE, ""},
     {"ScrollLock", "ScrollLock", 0},
     none},
    {"a key the PC lacks",
     {SDL_SCANCODE_MENU, SDLK_MENU, KMOD_NONE, ""},
     {"ContextMenu", "ContextMenu", 0},
     none},
};

}  // namespace keystroke_table

using keystroke_table::kKeystrokeCases;

}  // namespace zarn::testing
