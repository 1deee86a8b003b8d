#pragma once

#include <ostream>

#include "pc/screen_keys.h"

namespace zarn::pc {

// Readable failures: "keys \"12\"", "line", "match \" 0\"".
inline void PrintTo(const ScreenKeys& keys, std::ostream* out) {
  switch (keys.entry()) {
    case ScreenKeys::Entry::none:
      *out << "none";
      break;
    case ScreenKeys::Entry::keys:
      *out << "keys";
      break;
    case ScreenKeys::Entry::any_key:
      *out << "any key";
      break;
    case ScreenKeys::Entry::line:
      *out << "line";
      break;
    case ScreenKeys::Entry::number:
      *out << "number";
      break;
    case ScreenKeys::Entry::match:
      *out << "match";
      break;
  }
  if (keys.keys().empty()) return;
  *out << " \"";
  for (const char c : keys.keys()) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F) {
      *out << c;
    } else {
      *out << "\\x" << std::hex << std::uppercase << static_cast<int>(code) << std::dec;
    }
  }
  *out << '"';
}

}  // namespace zarn::pc
