/*
 * Turns SDL key-downs and typed text into PC key events and checks the results, mostly by tables
 * whose rows name the keystroke. A row's scancode, keycode and modifiers become an SDL key press,
 * and its meaning has a kind and perhaps an event. The tables run by expect_key_downs compare the
 * event alone, while the text and fullscreen tables compare the kind. The last test goes through
 * SdlKeystrokes, which carries state: a key_down decides what becomes of the text_input after it.
 */
#include "machines/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "support/front_end_keystrokes.h"
#include "support/keys.h"

namespace zarn::machines::sdl {
namespace {

// Joins SDL modifier flags into the 16-bit mask a key event carries. The leading 0 keeps the fold
// valid for an empty list, and the outer cast is needed because the OR is done in int. For
// example, KMOD_LCTRL 0x0040 and KMOD_LSHIFT 0x0001 give 0x0041.
template <typename... Mods>
constexpr Uint16 mods(Mods... held) {
  return static_cast<Uint16>((0 | ... | static_cast<int>(held)));
}

constexpr Uint16 kNone = 0;
// These stand for the left-hand keys only. Rows that test the right-hand key spell it out, as in
// mods(KMOD_RCTRL).
constexpr Uint16 kShift = mods(KMOD_LSHIFT);
constexpr Uint16 kCtrl = mods(KMOD_LCTRL);
constexpr Uint16 kAlt = mods(KMOD_LALT);
// Right Alt has a name of its own because the tables expect it to act differently from kAlt:
// AltGr-F1 gives plain F1's 59, Alt-F1 gives 104.
constexpr Uint16 kAltGr = mods(KMOD_RALT);
constexpr Uint16 kNum = mods(KMOD_NUM);

using namespace zarn::testing::key_event;

// Goes through a whole SDL event instead of passing loose values, so a row also tests how the
// event's fields are read.
keys::KeyMeaning meaning_of_key_down(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers) {
  return keys::meaning_of(sdl_key_press(scancode, keycode, modifiers));
}

struct KeyDownCase {
  const char* what;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  Uint16 modifiers;
  // An expected none covers two outcomes, a key left to the text input and a key that is dropped.
  // KeyDownIsText tells them apart by the kind.
  std::optional<pc::KeyEvent> expected;
};

// Checks with EXPECT, so a wrong row does not hide the rows after it. All failures report the same
// source line, and only the row's name tells which keystroke failed.
void expect_key_downs(std::initializer_list<KeyDownCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(meaning_of_key_down(c.scancode, c.keycode, c.modifiers).event, c.expected) << c.what;
  }
}

// The keystrokes both front ends are tested with: a key-down gives the PC key of one that types no
// text, and leaves one that types some to the text input. The tables below add what only the
// desktop's key-downs show: other layouts' key codes, either side's modifiers, the locks.
TEST(KeyTranslationTest, AKeyDownGivesItsKeyOrLeavesItToTheText) {
  for (const auto& c : zarn::testing::kKeystrokeCases) {
    const keys::KeyMeaning meaning =
        meaning_of_key_down(c.sdl.scancode, c.sdl.keycode, static_cast<Uint16>(c.sdl.modifiers));
    if (c.sdl.text.empty()) {
      // The event alone would not do here: a dropped key and a text key both have none, so the
      // kind has to be checked too.
      EXPECT_NE(meaning.kind, keys::KeyMeaning::Kind::text) << c.what;
      EXPECT_EQ(meaning.event, c.expected) << c.what;
    } else {
      EXPECT_EQ(meaning.kind, keys::KeyMeaning::Kind::text) << c.what;
      // An event here would enter the character twice, once from the key-down and once from the
      // text that follows.
      EXPECT_EQ(meaning.event, none) << c.what;
    }
  }
}

// Ctrl with a punctuation key gives the low five bits of its ASCII code: [ is 0x5B, which leaves
// 27, and minus goes by its shifted character _, 0x5F, which leaves 31 with or without Shift.
// Ctrl-2 has no such byte and comes as extended code 3. Enter is 13, but 10 with Ctrl, on the
// keypad as well.
TEST(KeyTranslationTest, ControlCharacterKeys) {
  expect_key_downs({
      {"Shift-Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kShift, ch(13)},
      {"Enter with NumLock", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum, ch(13)},
      {"Ctrl-keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kCtrl, ch(10)},
      {"Ctrl-[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kCtrl, ch(27)},
      {"Ctrl-\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, kCtrl, ch(28)},
      {"Ctrl-]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, kCtrl, ch(29)},
      {"Ctrl-minus", SDL_SCANCODE_MINUS, SDLK_MINUS, kCtrl, ch(31)},
      {"Ctrl-Shift-minus", SDL_SCANCODE_MINUS, SDLK_MINUS, mods(KMOD_LCTRL, KMOD_LSHIFT), ch(31)},
      {"Ctrl-Shift-2", SDL_SCANCODE_2, SDLK_2, mods(KMOD_RCTRL, KMOD_RSHIFT), ext(3)},
      {"Ctrl-space", SDL_SCANCODE_SPACE, SDLK_SPACE, kCtrl, ch(32)},
  });
}

// The keycode names the letter, so AZERTY's A at the place of Q gives 1, and a to z run from 1 to
// 26. Shift, Caps Lock and AltGr change nothing. A keycode outside ASCII falls back to the place
// of the key: Cyrillic 0x0441 at C gives 3, and é at 2 gives Ctrl-2's code. The comma at M shows
// the limit of that: it is ASCII but no letter, and gives none instead of Ctrl-M's 13.
TEST(KeyTranslationTest, CtrlWithALetterFollowsTheLayout) {
  expect_key_downs({
      {"Ctrl-A", SDL_SCANCODE_A, SDLK_a, kCtrl, ch(1)},
      {"right Ctrl-M", SDL_SCANCODE_M, SDLK_m, mods(KMOD_RCTRL), ch(13)},
      {"Ctrl-Z", SDL_SCANCODE_Z, SDLK_z, kCtrl, ch(26)},
      {"Ctrl-Shift-C", SDL_SCANCODE_C, SDLK_c, mods(KMOD_LCTRL, KMOD_LSHIFT), ch(3)},
      {"Ctrl-C with Caps Lock", SDL_SCANCODE_C, SDLK_c, mods(KMOD_LCTRL, KMOD_CAPS), ch(3)},
      {"Ctrl-AltGr-C", SDL_SCANCODE_C, SDLK_c, mods(KMOD_LCTRL, KMOD_RALT), ch(3)},
      {"AZERTY Ctrl-A at Q", SDL_SCANCODE_Q, SDLK_a, kCtrl, ch(1)},
      {"AZERTY Ctrl-M beside L", SDL_SCANCODE_SEMICOLON, SDLK_m, kCtrl, ch(13)},
      {"AZERTY Ctrl-comma at M", SDL_SCANCODE_M, SDLK_COMMA, kCtrl, none},
      {"Cyrillic Ctrl at C", SDL_SCANCODE_C, 0x0441, kCtrl, ch(3)},
      {"AZERTY Ctrl-é at 2", SDL_SCANCODE_2, 0xE9, kCtrl, ext(3)},
  });
}

// Here the scancode decides, unlike with Ctrl: AZERTY's A at the place of Q gives Q's 16. The
// letter codes are the PC's keyboard scan codes, while the digit row counts on from 120 at 1
// through 128 at 9 to 131 at the equals sign. Alt wins over Shift and Ctrl held with it, and space
// stays the plain character 32.
TEST(KeyTranslationTest, AltGoesByPosition) {
  expect_key_downs({
      {"Alt-Q", SDL_SCANCODE_Q, SDLK_q, kAlt, ext(16)},
      {"Alt-P", SDL_SCANCODE_P, SDLK_p, kAlt, ext(25)},
      {"Alt-L", SDL_SCANCODE_L, SDLK_l, kAlt, ext(38)},
      {"Alt-Z", SDL_SCANCODE_Z, SDLK_z, kAlt, ext(44)},
      {"Alt-Shift-Q", SDL_SCANCODE_Q, SDLK_q, mods(KMOD_LALT, KMOD_LSHIFT), ext(16)},
      {"Ctrl-Alt-Q", SDL_SCANCODE_Q, SDLK_q, mods(KMOD_LALT, KMOD_LCTRL), ext(16)},
      {"AZERTY Alt-A at Q", SDL_SCANCODE_Q, SDLK_a, kAlt, ext(16)},
      {"Alt-9", SDL_SCANCODE_9, SDLK_9, kAlt, ext(128)},
      {"Alt-0", SDL_SCANCODE_0, SDLK_0, kAlt, ext(129)},
      {"Alt-minus", SDL_SCANCODE_MINUS, SDLK_MINUS, kAlt, ext(130)},
      {"Alt-=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kAlt, ext(131)},
      {"AZERTY Alt-& at 1", SDL_SCANCODE_1, SDLK_AMPERSAND, kAlt, ext(120)},
      {"Alt-space", SDL_SCANCODE_SPACE, SDLK_SPACE, kAlt, ch(32)},
  });
}

// F1 to F10 are runs of ten, starting at 59 alone, 84 with Shift, 94 with Ctrl and 104 with Alt,
// so Shift-F10 is 84 + 9 = 93. F11 and F12 lie outside those runs, in pairs from 133, 135, 137 and
// 139 in the same order of modifiers. The lock keys must not shift a key into another run.
TEST(KeyTranslationTest, FunctionKeys) {
  expect_key_downs({
      {"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, ext(68)},
      {"F1 with Caps Lock and NumLock", SDL_SCANCODE_F1, SDLK_F1, mods(KMOD_CAPS, KMOD_NUM),
       ext(59)},
      {"Shift-F10", SDL_SCANCODE_F10, SDLK_F10, mods(KMOD_RSHIFT), ext(93)},
      {"Ctrl-F1", SDL_SCANCODE_F1, SDLK_F1, kCtrl, ext(94)},
      {"Ctrl-F10", SDL_SCANCODE_F10, SDLK_F10, kCtrl, ext(103)},
      {"Alt-F1", SDL_SCANCODE_F1, SDLK_F1, kAlt, ext(104)},
      {"AltGr-F1", SDL_SCANCODE_F1, SDLK_F1, kAltGr, ext(59)},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, kNone, ext(133)},
      {"Shift-F11", SDL_SCANCODE_F11, SDLK_F11, kShift, ext(135)},
      {"Shift-F12", SDL_SCANCODE_F12, SDLK_F12, kShift, ext(136)},
      {"Ctrl-F11", SDL_SCANCODE_F11, SDLK_F11, kCtrl, ext(137)},
      {"Ctrl-F12", SDL_SCANCODE_F12, SDLK_F12, kCtrl, ext(138)},
      {"Alt-F11", SDL_SCANCODE_F11, SDLK_F11, kAlt, ext(139)},
  });
}

// On the keypad NumLock and Shift cancel each other: exactly one of them makes the key type text,
// both or neither make it the editing key. The grey twin ignores both. Ctrl overrides NumLock on
// the keypad, and Alt gives no event on either twin.
TEST(KeyTranslationTest, EditingKeysAndTheirKeypadTwins) {
  const struct {
    const char* what;
    SDL_Scancode grey, keypad;
    SDL_Keycode grey_keycode, keypad_keycode;
    // The event with no modifier, and the one with Ctrl. Up, Down, Ins and Del have none for Ctrl,
    // so a Ctrl code must not be worked out from the plain one.
    std::optional<pc::KeyEvent> alone, with_ctrl;
  } keys[] = {
      {"Home", SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, SDLK_HOME, SDLK_KP_7, ext(71), ext(119)},
      {"Up", SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, SDLK_UP, SDLK_KP_8, ext(72), none},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, SDLK_PAGEUP, SDLK_KP_9, ext(73), ext(132)},
      {"Left", SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, SDLK_LEFT, SDLK_KP_4, ext(75), ext(115)},
      {"Right", SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, SDLK_RIGHT, SDLK_KP_6, ext(77), ext(116)},
      {"End", SDL_SCANCODE_END, SDL_SCANCODE_KP_1, SDLK_END, SDLK_KP_1, ext(79), ext(117)},
      {"Down", SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, SDLK_DOWN, SDLK_KP_2, ext(80), none},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, SDLK_PAGEDOWN, SDLK_KP_3, ext(81),
       ext(118)},
      {"Ins", SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, SDLK_INSERT, SDLK_KP_0, ext(82), none},
      {"Del", SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, SDLK_DELETE, SDLK_KP_PERIOD, ext(83),
       none},
  };
  for (const auto& k : keys) {
    // The row names below repeat for each key, so a failure needs this trace to say which key it
    // was.
    SCOPED_TRACE(k.what);
    expect_key_downs({
        {"grey", k.grey, k.grey_keycode, kNone, k.alone},
        {"grey with NumLock", k.grey, k.grey_keycode, kNum, k.alone},
        {"Shift-grey", k.grey, k.grey_keycode, kShift, k.alone},
        {"Ctrl-grey", k.grey, k.grey_keycode, kCtrl, k.with_ctrl},
        {"Alt-grey", k.grey, k.grey_keycode, kAlt, none},
        {"keypad", k.keypad, k.keypad_keycode, kNone, k.alone},
        {"keypad with NumLock: text", k.keypad, k.keypad_keycode, kNum, none},
        {"Shift-keypad with NumLock", k.keypad, k.keypad_keycode, mods(KMOD_NUM, KMOD_LSHIFT),
         k.alone},
        {"Shift-keypad: text", k.keypad, k.keypad_keycode, kShift, none},
        {"Ctrl-keypad", k.keypad, k.keypad_keycode, kCtrl, k.with_ctrl},
        {"Ctrl-keypad with NumLock", k.keypad, k.keypad_keycode, mods(KMOD_NUM, KMOD_RCTRL),
         k.with_ctrl},
        {"Alt-keypad", k.keypad, k.keypad_keycode, kAlt, none},
    });
  }
}

// Break needs Ctrl, and the right-hand one counts; Pause alone gives no event.
TEST(KeyTranslationTest, PrintScreenAndBreak) {
  expect_key_downs({
      {"PrtSc", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, kNone, none},
      {"right Ctrl-Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, mods(KMOD_RCTRL), brk},
      {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kNone, none},
  });
}

// Several rows sit beside keys that do give something: Ctrl-1 is dropped though Ctrl-2 is 3, and
// Alt-[ though Alt-P is 25. Alt-Enter has no event, but its kind is the fullscreen toggle. The
// rows for modifier keys carry their own flag, as held by that same press.
TEST(KeyTranslationTest, KeysThePcDoesNotDeliverAreDropped) {
  expect_key_downs({
      {"Alt-Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kAlt, none},
      {"Alt-Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kAlt, none},
      {"Alt-Tab", SDL_SCANCODE_TAB, SDLK_TAB, kAlt, none},
      {"Ctrl-Tab", SDL_SCANCODE_TAB, SDLK_TAB, kCtrl, none},
      {"Ctrl-keypad centre", SDL_SCANCODE_KP_5, SDLK_KP_5, kCtrl, none},
      {"Ctrl-1", SDL_SCANCODE_1, SDLK_1, kCtrl, none},
      {"Ctrl-=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kCtrl, none},
      {"Alt-[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kAlt, none},
      {"Alt-comma", SDL_SCANCODE_COMMA, SDLK_COMMA, kAlt, none},
      {"Ctrl-keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, kCtrl, none},
      {"right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, mods(KMOD_RCTRL), none},
      {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, kAlt, none},
      {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, kNum, none},
      {"Windows key", SDL_SCANCODE_LGUI, SDLK_LGUI, mods(KMOD_LGUI), none},
      {"Menu", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, kNone, none},
      {"F13", SDL_SCANCODE_F13, SDLK_F13, kNone, none},
  });
}

// 0xE0 is à, the unshifted character of that key. With left Alt the same place would give 129, so
// this row fails if AltGr is taken for Alt.
TEST(KeyTranslationTest, PrintableKeysAreLeftToTheTextInput) {
  expect_key_downs({
      {"AltGr-0 on AZERTY", SDL_SCANCODE_0, 0xE0, kAltGr, none},
  });
}

// Ctrl or left Alt takes a key away from the text input, and AltGr alone does not, since layouts
// type characters with it. Ctrl together with AltGr counts as Ctrl. Keypad Enter is never text
// here, even with NumLock, because its key-down gives the character.
TEST(KeyTranslationTest, KeyDownIsText) {
  const struct {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 modifiers;
    bool text;
  } cases[] = {
      {"a with Caps Lock", SDL_SCANCODE_A, SDLK_a, mods(KMOD_CAPS), true},
      {"Ctrl-a", SDL_SCANCODE_A, SDLK_a, kCtrl, false},
      {"right Ctrl-a", SDL_SCANCODE_A, SDLK_a, mods(KMOD_RCTRL), false},
      {"AltGr-Shift-e", SDL_SCANCODE_E, SDLK_e, mods(KMOD_RALT, KMOD_LSHIFT), true},
      {"Ctrl-AltGr-e", SDL_SCANCODE_E, SDLK_e, mods(KMOD_RALT, KMOD_LCTRL), false},
      {"1", SDL_SCANCODE_1, SDLK_1, kNone, true},
      {"Ctrl-1", SDL_SCANCODE_1, SDLK_1, kCtrl, false},
      {"AltGr-0 on AZERTY", SDL_SCANCODE_0, 0xE0, kAltGr, true},
      {"Ctrl-space", SDL_SCANCODE_SPACE, SDLK_SPACE, kCtrl, false},
      {"Alt-space", SDL_SCANCODE_SPACE, SDLK_SPACE, kAlt, false},
      {"AltGr-space", SDL_SCANCODE_SPACE, SDLK_SPACE, kAltGr, true},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum, false},
      {"Shift-keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, kShift, true},
      {"keypad point with NumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNum, true},
      {"keypad 5 with NumLock", SDL_SCANCODE_KP_5, SDLK_KP_5, kNum, true},
      {"keypad divide with NumLock", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, kNum, true},
      {"Ctrl-keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kCtrl, false},
      {"Ctrl-keypad 7 with NumLock", SDL_SCANCODE_KP_7, SDLK_KP_7, mods(KMOD_NUM, KMOD_LCTRL),
       false},
  };
  for (const auto& c : cases) {
    // Comparing two booleans lets one table test both ways; false accepts any kind other than
    // text.
    EXPECT_EQ(meaning_of_key_down(c.scancode, c.keycode, c.modifiers).kind ==
                  keys::KeyMeaning::Kind::text,
              c.text)
        << c.what;
  }
}

// A character with no place in code page 437 is left out and its neighbours are kept, so "aé€b"
// gives three events. Control characters are left out as well: Enter's 13 comes from its key-down
// and would otherwise arrive twice.
TEST(KeyTranslationTest, TextInputInCodePage437) {
  const struct {
    const char* what;
    // Broken UTF-8 loses only its bad bytes: after a lone 0xC3 the "(" is read afresh. 0xC1 0x81
    // would decode to 0x41, an A in two bytes, and must give nothing. In these literals a hex
    // digit right after an escape would become part of it.
    std::string_view utf8;
    std::vector<pc::KeyEvent> expected;
  } cases[] = {
      {"letter", "a", {pc::KeyEvent::character('a')}},
      {"capital", "O", {pc::KeyEvent::character('O')}},
      {"space", " ", {pc::KeyEvent::character(' ')}},
      {"e acute", "é", {pc::KeyEvent::character(0x82)}},
      {"e circumflex", "ê", {pc::KeyEvent::character(0x88)}},
      {"sharp s", "ß", {pc::KeyEvent::character(0xE1)}},
      {"no-break space", "\u00A0", {pc::KeyEvent::character(0xFF)}},
      {"outside the code page", "€", {}},
      {"four bytes, outside", "\U0001F600", {}},
      {"several at once",
       "aé€b",
       {pc::KeyEvent::character('a'), pc::KeyEvent::character(0x82), pc::KeyEvent::character('b')}},
      {"nothing", "", {}},
      {"control characters", "\t\x7F\r", {}},
      {"cut short", "\xC3", {}},
      {"stray continuation", "\xA9x", {pc::KeyEvent::character('x')}},
      {"broken sequence", "\xC3(", {pc::KeyEvent::character('(')}},
      {"overlong", "\xC1\x81", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(translate_text_input(c.utf8), c.expected) << c.what;
  }
}

// Left Alt with either Enter toggles, and Shift does not prevent it. AltGr must not count as Alt
// here.
TEST(KeyTranslationTest, FullscreenToggle) {
  const struct {
    const char* what;
    SDL_Scancode scancode;
    Uint16 modifiers;
    bool toggle;
  } cases[] = {
      {"Alt-Enter", SDL_SCANCODE_RETURN, kAlt, true},
      {"Alt-keypad Enter", SDL_SCANCODE_KP_ENTER, kAlt, true},
      {"Alt-Shift-Enter", SDL_SCANCODE_RETURN, mods(KMOD_LALT, KMOD_LSHIFT), true},
      {"Enter", SDL_SCANCODE_RETURN, kNone, false},
      {"Ctrl-Enter", SDL_SCANCODE_RETURN, kCtrl, false},
      {"AltGr-Enter", SDL_SCANCODE_RETURN, kAltGr, false},
      {"Alt-space", SDL_SCANCODE_SPACE, kAlt, false},
  };
  for (const auto& c : cases) {
    // The keycode is left unknown, which shows that the scancode and modifiers are enough to
    // recognise the toggle.
    EXPECT_EQ(meaning_of_key_down(c.scancode, SDLK_UNKNOWN, c.modifiers).kind ==
                  keys::KeyMeaning::Kind::fullscreen_toggle,
              c.toggle)
        << c.what;
  }
}

// SDL sends the text a keystroke typed after its key-down; the key-down's answer decides whether
// that text is the keystroke's character or a second copy of the key it gave.
TEST(KeyTranslationTest, TextInputIsTakenUnlessItsKeyDownGaveTheKey) {
  // Whether the key-down had an event does not settle it: Ctrl-1 has none and its text is still
  // refused, while Enter gives 13 and the text after it is taken.
  const struct {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    Uint16 modifiers;
    std::string_view text;
    std::vector<pc::KeyEvent> expected;
  } cases[] = {
      {"a letter", SDL_SCANCODE_A, 'a', kNone, "a", {pc::KeyEvent::character('a')}},
      {"AltGr types", SDL_SCANCODE_2, 0xE9, kAltGr, "~", {pc::KeyEvent::character('~')}},
      {"Ctrl-a gave the key", SDL_SCANCODE_A, 'a', kCtrl, "a", {}},
      {"Alt-a gave the key", SDL_SCANCODE_A, 'a', kAlt, "a", {}},
      {"Ctrl-1 gives nothing, nor does its text", SDL_SCANCODE_1, '1', kCtrl, "1", {}},
      // A text that an input method sends late, after the next key-down, is still taken.
      {"after Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, "e", {pc::KeyEvent::character('e')}},
      {"after a dead key",
       SDL_SCANCODE_LEFTBRACKET,
       SDLK_UNKNOWN,
       kNone,
       "ê",
       {pc::KeyEvent::character(0x88)}},
  };
  for (const auto& c : cases) {
    // A new object for each row, so that one row's refusal cannot reach the next.
    SdlKeystrokes keystrokes;
    keystrokes.key_down(c.scancode, c.keycode, c.modifiers);
    EXPECT_EQ(keystrokes.text_input(c.text), c.expected) << c.what;
  }
  // One object is kept through these last checks, since they are about state: with no key-down
  // yet, text is taken.
  SdlKeystrokes keystrokes;
  EXPECT_EQ(keystrokes.text_input("x"), std::vector{pc::KeyEvent::character('x')})
      << "before any key-down";
  // No text arrives between the two key-downs. The refusal set by Alt-a must end at the next
  // key-down, or the b would be lost.
  keystrokes.key_down(SDL_SCANCODE_A, 'a', kAlt);
  keystrokes.key_down(SDL_SCANCODE_B, 'b', kNone);
  EXPECT_EQ(keystrokes.text_input("b"), std::vector{pc::KeyEvent::character('b')})
      << "a key-down after Alt-a";
}

}  // namespace
}  // namespace zarn::machines::sdl
