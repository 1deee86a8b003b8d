/*
 * Lets GoogleTest show key events in words; PrintTo is found by argument-dependent lookup, so it
 * must share KeyEvent's namespace.
 */
#pragma once

#include <ostream>

#include "pc/key_event.h"

namespace zarn::pc {

// Readable failures and test names: "character 13", "extended 72" or "break".
inline void PrintTo(const KeyEvent& key, std::ostream* out) {
  // Has no default: a kind outside these three drops to the last statement, which prints both raw
  // numbers.
  switch (key.kind) {
    case KeyEvent::Kind::character:
      *out << "character " << static_cast<int>(key.code);
      return;
    case KeyEvent::Kind::extended:
      *out << "extended " << static_cast<int>(key.code);
      return;
    case KeyEvent::Kind::break_key:
      *out << "break";
      return;
  }
  *out << "kind " << static_cast<int>(key.kind) << " code " << static_cast<int>(key.code);
}

}  // namespace zarn::pc
