/*
 * Turns free text into a name of letters, digits and underscores. test_name goes through the text
 * byte by byte: a byte joins the name, is spelled out, or parts two words. A '_' is added only
 * behind another character, so none leads or doubles, and the last loop strips one left at the
 * end. printed_case_name turns away byte dumps before it hands the text on.
 */
#include "support/test_names.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zarn::testing {

namespace {

// Plain comparisons hold for negative chars too, such as UTF-8 bytes where char is signed;
// std::isdigit is undefined for those.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_alnum(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Symbol {
  char c;
  std::string_view name;
};
constexpr Symbol kSymbols[] = {
    {'+', "plus"},       {'=', "equals"},    {'[', "left_bracket"}, {']', "right_bracket"},
    {'\\', "backslash"}, {'&', "ampersand"}, {'*', "star"},         {'/', "slash"},
    {'~', "tilde"},      {'|', "bar"},       {'<', "less"},         {'>', "greater"},
};

}  // namespace

std::string test_name(std::string_view text) {
  std::string name;
  const auto separate = [&] {
    if (!name.empty() && name.back() != '_') name += '_';
  };
  const auto word = [&](std::string_view w) {
    separate();
    name += w;
    separate();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both ends of the text count as blanks, so the '-' of "-1" follows no word and is a minus.
    const char before = i > 0 ? text[i - 1] : ' ';
    const char after = i + 1 < text.size() ? text[i + 1] : ' ';
    const auto byte = static_cast<unsigned char>(c);
    if (is_alnum(c)) {
      name += c;
    } else if (c == '-' && is_digit(after) && !is_alnum(before)) {
      separate();
      name += "minus";
    } else if (c == '.' && is_digit(before) && is_digit(after)) {
      name += "point";
    } else if (byte >= 0xC0) {
      // A UTF-8 sequence: the lead byte's bits, then six from each continuation byte.
      std::uint32_t code = byte & (byte >= 0xF0 ? 0x07u : byte >= 0xE0 ? 0x0Fu : 0x1Fu);
      // Moves i past the continuation bytes (10xxxxxx) and stops at the end of a text cut short.
      // "é" is C3 A9: 0x03, then (0x03 << 6) | 0x29 = 0xE9, spelled "U00E9".
      while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
        code = (code << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
      }
      char spelled[16];
      std::snprintf(spelled, sizeof spelled, "U%04X", static_cast<unsigned>(code));
      word(spelled);
    } else {
      std::string_view spelled;
      for (const Symbol& symbol : kSymbols) {
        if (symbol.c == c) spelled = symbol.name;
      }
      if (spelled.empty()) {
        separate();
      } else {
        word(spelled);
      }
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

std::string printed_case_name(std::string_view printed) {
  if (printed.find("-byte object <") != std::string_view::npos) {
    std::fprintf(stderr, "a parameterised case printed as its bytes has no stable name: %.*s\n",
                 static_cast<int>(printed.size()), printed.data());
    std::abort();
  }
  return test_name(printed);
}

}  // namespace zarn::testing
