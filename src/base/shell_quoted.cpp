#include "base/shell_quoted.h"

#include <array>
#include <cstddef>
#include <optional>

#include "base/utf8.h"

namespace zarn::base {

namespace {

// Code points that move or rewrite what a terminal shows rather than show themselves: the C0
// and C1 controls and DEL, the line and paragraph separators, the marks that reorder text.
bool acts_on_the_terminal(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
         c == 0x200F || (c >= 0xD800 && c <= 0xDFFF);
}

// The length of the printable character at `at`, or 0 where the byte there has to be escaped.
std::size_t printable_length(std::string_view text, std::size_t at) {
  std::size_t end = at;
  const std::optional<char32_t> c = next_code_point(text, end);
  if (!c || acts_on_the_terminal(*c)) return 0;
  return end - at;
}

// One byte as $'...' writes it: the C escapes it has, three octal digits for the rest.
std::string escaped(unsigned char byte) {
  constexpr std::array<std::pair<unsigned char, char>, 7> kLetters{
      {{'\a', 'a'}, {'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\v', 'v'}, {'\f', 'f'}, {'\r', 'r'}}};
  for (const auto& [code, letter] : kLetters) {
    if (byte == code) return {'\\', letter};
  }
  return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
          static_cast<char>('0' + (byte & 7))};
}

bool needs_escapes(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = printable_length(text, at);
    if (length == 0) return true;
    at += length;
  }
  return false;
}

// What a shell takes literally between double quotes, the single quote among it.
bool fits_double_quotes(std::string_view text) {
  return text.find_first_of("\"$`\\!") == std::string_view::npos;
}

// `text` between two `mark`s. Built in place: GCC 12 takes the inlined `"'" + std::string(text)`
// for an overlapping copy at -O3 and warns.
std::string between(char mark, std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += mark;
  out += text;
  out += mark;
  return out;
}

}  // namespace

std::string shell_quoted(std::string_view text) {
  const bool escapes = needs_escapes(text);
  if (!escapes && text.find('\'') == std::string_view::npos) {
    return between('\'', text);
  }
  if (!escapes && fits_double_quotes(text)) return between('"', text);
  // Runs of printable characters in single quotes, each single quote as \', each run of bytes
  // to escape in one $'...'.
  enum class Part { none, quoted, escaped };
  Part part = Part::none;
  std::string quoted;
  const auto enter = [&](Part next, std::string_view opening) {
    if (part == next) return;
    if (part != Part::none) quoted += '\'';
    quoted += opening;
    part = next;
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = printable_length(text, at);
    if (length == 0) {
      enter(Part::escaped, "$'");
      quoted += escaped(static_cast<unsigned char>(text[at]));
      ++at;
    } else if (text[at] == '\'') {
      if (part != Part::none) quoted += '\'';
      quoted += "\\'";
      part = Part::none;
      ++at;
    } else {
      enter(Part::quoted, "'");
      quoted.append(text.substr(at, length));
      at += length;
    }
  }
  if (part != Part::none) quoted += '\'';
  return quoted;
}

}  // namespace zarn::base
