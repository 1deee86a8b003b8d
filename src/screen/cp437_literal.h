#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "machine/cp437.h"

namespace zarn::screen {

// A UTF-8 source literal turned into code page 437 bytes at compile time. A character that the
// code page lacks, or malformed UTF-8, makes the constant evaluation fail.
template <std::size_t N>
struct Cp437Literal {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  consteval Cp437Literal(const char (&utf8)[N]) {  // NOLINT(google-explicit-constructor)
    std::size_t in = 0;
    while (in + 1 < N) {
      const auto lead = static_cast<unsigned char>(utf8[in]);
      char32_t code_point = 0;
      std::size_t extra = 0;
      if (lead < 0x80) {
        code_point = lead;
      } else if ((lead & 0xE0) == 0xC0) {
        code_point = lead & 0x1F;
        extra = 1;
      } else if ((lead & 0xF0) == 0xE0) {
        code_point = lead & 0x0F;
        extra = 2;
      } else {
        throw "not a UTF-8 character of code page 437";
      }
      for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(utf8[in + k]);
        if ((next & 0xC0) != 0x80) throw "malformed UTF-8";
        code_point = (code_point << 6) | (next & 0x3F);
      }
      in += extra + 1;
      const auto code = machine::cp437_from_code_point(code_point);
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
