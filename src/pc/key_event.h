#pragma once

#include <cstdint>

namespace zarn::pc {

// One keystroke as the keyboard delivers it into the type-ahead buffer.
struct KeyEvent {
  enum class Kind : std::uint8_t {
    character,  // code page 437 code 1 to 255
    extended,   // PC extended key code
    break_key,  // Ctrl-Break
  };
  Kind kind = Kind::character;
  std::uint8_t code = 0;

  static constexpr KeyEvent character(std::uint8_t code) { return {Kind::character, code}; }
  static constexpr KeyEvent extended(std::uint8_t code) { return {Kind::extended, code}; }
  static constexpr KeyEvent break_key() { return {Kind::break_key, 0}; }
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace zarn::pc
