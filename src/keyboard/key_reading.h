#pragma once

#include <cstdint>
#include <string>

#include "pc/machine.h"

namespace zarn::keyboard {

// The single-key reads of the type-ahead buffer, or of standard input when it is redirected.
class KeyReader {
 public:
  KeyReader(pc::Keyboard& keyboard, pc::Console& console)
      : keyboard_(keyboard), console_(console) {}

  // The empty text, one character, or NUL and an extended key code; never waits.
  std::string poll_key();
  // Spends up to `count` units of the work while no key is there for poll_key; the units
  // spent. Redirected input always has its next byte, or its end, to read.
  std::uint32_t spend_until_key(pc::Clock& clock, pc::Work work, std::uint32_t count);
  // Exactly one character (NUL for an extended key or the break key); waits for it.
  std::string wait_key();

 private:
  // The next byte of redirected standard input; its end ends the program.
  std::string next_input_byte();

  pc::Keyboard& keyboard_;
  pc::Console& console_;
};

}  // namespace zarn::keyboard
