#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/utf8.h"
#include "pc/cp437.h"

namespace zarn::screen {

// A UTF-8 source literal turned into code page 437 bytes at compile time. A character that the
// code page lacks, or malformed UTF-8, makes the constant evaluation fail.
template <std::size_t N>
struct Cp437Literal {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  consteval Cp437Literal(const char (&utf8)[N]) {  // NOLINT(google-explicit-constructor)
    const std::string_view text(utf8, N - 1);
    for (std::size_t in = 0; in < text.size();) {
      const auto code_point = base::next_code_point(text, in);
      if (!code_point) throw "malformed UTF-8";
      const auto code = pc::cp437_from_code_point(*code_point);
      if (!code) throw "character outside code page 437";
      bytes[size++] = static_cast<char>(*code);
    }
  }
};

template <Cp437Literal Literal>
inline constexpr Cp437Literal<sizeof(Literal.bytes)> kEncoded = Literal;

namespace literals {

// "Béta"_cp437 is the code page 437 text B, 0x82, t, a.
template <Cp437Literal Literal>
constexpr std::string_view operator""_cp437() {
  return {kEncoded<Literal>.bytes.data(), kEncoded<Literal>.size};
}

}  // namespace literals
}  // namespace zarn::screen
