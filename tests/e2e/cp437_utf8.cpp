/*
 * Turns screen text into UTF-8 one byte at a time: each code is mapped to a code point, which is
 * then encoded in one to three bytes.
 */
#include "cp437_utf8.h"

#include <array>
#include <cstdint>

#include "pc/cp437.h"

namespace zarn::e2e {

namespace {

// Entry 0 is a space, so a code 0 cell prints as a blank and not as a NUL byte.
constexpr std::array<char32_t, 32> kCp437LowCodePoints = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};

constexpr char32_t kUnreadableCell = 0xFFFD;

// There is no four-byte form, so code points must stay below 0x10000. For example, U+00E9 gives C3
// A9.
void append_utf8(std::string& out, char32_t code_point) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code_point < 0x80) {
    out += byte(code_point);
  } else if (code_point < 0x800) {
    out += byte(0xC0 | code_point >> 6);
    out += byte(0x80 | (code_point & 0x3F));
  } else {
    out += byte(0xE0 | code_point >> 12);
    out += byte(0x80 | (code_point >> 6 & 0x3F));
    out += byte(0x80 | (code_point & 0x3F));
  }
}

char32_t code_point_of(std::uint8_t code) {
  if (code < 0x20) return kCp437LowCodePoints[code];
  if (code == 0x7F) return kUnreadableCell;
  return pc::cp437_code_point(code);
}

}  // namespace

std::string utf8_of_cp437(std::string_view text) {
  std::string out;
  for (const char c : text) append_utf8(out, code_point_of(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace zarn::e2e
