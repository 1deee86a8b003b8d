/*
 * Writes a ScreenKeys value into a test's output as one phrase: the kind of entry, then the keys
 * in quotes when there are some, then whose turn it is unless it is player 1's. It sits in the
 * namespace of ScreenKeys because GoogleTest finds PrintTo by argument-dependent lookup.
 */
#pragma once

#include <ostream>

#include "pc/screen_keys.h"

namespace zarn::pc {

// Readable failures: "keys \"12\"", "line of player 2", "match \" 0\" of both".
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
  if (!keys.keys().empty()) {
    *out << " \"";
    for (const char c : keys.keys()) {
      // Without the cast a signed char above 0x7F would be widened to a negative int and print as
      // FFFFFFC3, not C3.
      const auto code = static_cast<unsigned char>(c);
      if (code >= 0x20 && code < 0x7F) {
        *out << c;
      } else {
        *out << "\\x" << std::hex << std::uppercase << static_cast<int>(code) << std::dec;
      }
    }
    *out << '"';
  }
  // Player 1's turn, the most screens', goes unsaid.
  switch (keys.turn()) {
    case ScreenKeys::Turn::player1:
      break;
    case ScreenKeys::Turn::player2:
      *out << " of player 2";
      break;
    case ScreenKeys::Turn::both:
      *out << " of both";
      break;
  }
}

}  // namespace zarn::pc
