#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zarn::base {

// The code point of the UTF-8 sequence that starts at `at`, which moves past it; a malformed
// sequence (a stray continuation byte, a truncated or overlong sequence, beyond U+10FFFF) gives
// none and moves past its first byte alone. Usable at compile time.
constexpr std::optional<char32_t> next_code_point(std::string_view utf8, std::size_t& at) {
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
  if (code_point < kShortest[extra] || code_point > 0x10FFFF) return std::nullopt;
  at += extra;
  return code_point;
}

}  // namespace zarn::base
