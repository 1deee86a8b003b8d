#pragma once

#include <cstdint>
#include <string_view>

namespace zarn::pc::control {

// The code a control key types: Ctrl with '@', a letter or one of "[\]^_" gives 0 to 31.
constexpr std::uint8_t ctrl(char key) {
  return static_cast<std::uint8_t>(key & 0x1F);
}

// The control codes the text screen acts on when one is written, and the line editor when one
// is typed.
inline constexpr std::uint8_t kBell = ctrl('G');
inline constexpr std::uint8_t kBackspace = ctrl('H');
inline constexpr std::uint8_t kTab = ctrl('I');
inline constexpr std::uint8_t kLineFeed = ctrl('J');
inline constexpr std::uint8_t kHome = ctrl('K');
inline constexpr std::uint8_t kClearWindow = ctrl('L');
inline constexpr std::uint8_t kCarriageReturn = ctrl('M');
inline constexpr std::uint8_t kEscape = ctrl('[');
inline constexpr std::uint8_t kCursorRight = ctrl('\\');
inline constexpr std::uint8_t kCursorLeft = ctrl(']');
inline constexpr std::uint8_t kCursorUp = ctrl('^');
inline constexpr std::uint8_t kCursorDown = ctrl('_');
// Ctrl-Backspace; no printable character has this code.
inline constexpr std::uint8_t kDelete = 0x7F;

// The end of a line of console text and of redirected standard output.
inline constexpr std::string_view kNewLine = "\r\n";

}  // namespace zarn::pc::control
