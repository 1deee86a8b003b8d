#include "machines/web/web_key_translation.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "base/utf8.h"
#include "pc/control_codes.h"

namespace zarn::machines::web {
namespace {

using K = keys::PhysicalKey;

struct Name {
  std::string_view code;
  keys::PhysicalKey key;
};

// The KeyboardEvent codes of the keys beyond the letters, digits, function keys and keypad
// digits.
constexpr Name kNames[] = {
    {"Enter", K::enter},
    {"NumpadEnter", K::keypad_enter},
    {"Backspace", K::backspace},
    {"Tab", K::tab},
    {"Escape", K::escape},
    {"Space", K::space},
    {"BracketLeft", K::left_bracket},
    {"Backslash", K::backslash},
    {"BracketRight", K::right_bracket},
    {"Minus", K::minus},
    {"Equal", K::equals},
    {"Home", K::home},
    {"ArrowUp", K::up},
    {"PageUp", K::page_up},
    {"ArrowLeft", K::left},
    {"ArrowRight", K::right},
    {"End", K::end},
    {"ArrowDown", K::down},
    {"PageDown", K::page_down},
    {"Insert", K::insert},
    {"Delete", K::delete_key},
    {"NumpadDecimal", K::keypad_period},
    {"NumpadDivide", K::keypad_divide},
    {"NumpadMultiply", K::keypad_multiply},
    {"NumpadSubtract", K::keypad_minus},
    {"NumpadAdd", K::keypad_plus},
    {"PrintScreen", K::print_screen},
    {"Pause", K::pause},
    {"ScrollLock", K::scroll_lock},
};

// The letter of "KeyA" to "KeyZ", from 0.
std::optional<int> lettered(std::string_view code) {
  if (code.size() != 4 || !code.starts_with("Key") || code[3] < 'A' || code[3] > 'Z') {
    return std::nullopt;
  }
  return code[3] - 'A';
}

// The number of "Digit0" to "Digit9", "F1" to "F12", "Numpad0" to "Numpad9".
std::optional<int> numbered(std::string_view code, std::string_view prefix) {
  if (!code.starts_with(prefix) || code.size() == prefix.size()) return std::nullopt;
  int value = 0;
  for (const char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9' || value > 99) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

keys::PhysicalKey shifted(K first, int by) {
  return static_cast<K>(static_cast<int>(first) + by);
}

keys::PhysicalKey physical_key(std::string_view code) {
  if (const auto n = lettered(code)) return shifted(K::letter_a, *n);
  if (const auto n = numbered(code, "Digit"); n && *n <= 9) {
    return *n == 0 ? K::digit_0 : shifted(K::digit_1, *n - 1);
  }
  if (const auto n = numbered(code, "F"); n && *n >= 1 && *n <= 12) return shifted(K::f1, *n - 1);
  if (const auto n = numbered(code, "Numpad"); n && *n <= 9) return shifted(K::keypad_0, *n);
  const auto* name = std::find_if(std::begin(kNames), std::end(kNames),
                                  [&](const auto& entry) { return entry.code == code; });
  return name == std::end(kNames) ? K::other : name->key;
}

// The one character a printable `key` holds; named keys ("Enter", "Dead") hold none.
std::optional<char32_t> printable(std::string_view key) {
  if (key.empty()) return std::nullopt;
  std::size_t at = 0;
  const auto code_point = base::next_code_point(key, at);
  if (!code_point || at != key.size() || *code_point < ' ' || *code_point == pc::control::kDelete) {
    return std::nullopt;
  }
  return code_point;
}

}  // namespace

keys::KeyPress web_key_press(const WebKeyDown& down) {
  const auto has = [&down](std::uint32_t bit) { return (down.modifiers & bit) != 0; };
  const bool alt_graph = has(web_modifier::kAltGraph);
  const auto typed = printable(down.key);
  // `key` already has Shift applied; the table wants the layout's unshifted letter.
  char32_t layout = typed.value_or(0);
  if (layout >= 'A' && layout <= 'Z') layout += 'a' - 'A';
  const keys::PhysicalKey key = physical_key(down.code);
  const bool shift = has(web_modifier::kShift);
  // The browser has already turned a keypad key to its NumLock side or the other (some systems
  // let go of Shift for it): what its `key` shows decides, given as the NumLock that gives it.
  const bool keypad_digit = (key >= K::keypad_0 && key <= K::keypad_9) || key == K::keypad_period;
  const bool num_lock = keypad_digit ? typed.has_value() != shift : has(web_modifier::kNumLock);
  // AltGr types (some systems report it as Ctrl with Alt): it is neither.
  return {.key = key,
          .layout_character = layout,
          .typed = typed.value_or(0),
          .held = {.shift = shift,
                   .ctrl = has(web_modifier::kCtrl) && !alt_graph,
                   .alt = has(web_modifier::kAlt) && !alt_graph,
                   .num_lock = num_lock}};
}

}  // namespace zarn::machines::web
