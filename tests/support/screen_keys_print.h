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
  if (!keys.keys().empty()) *out << " \"" << keys.keys() << '"';
}

}  // namespace zarn::pc
