// Random key sequences through the line editor, from the keyboard or from redirected standard
// input: nothing may crash or read out of bounds, a line never passes 255 characters and the
// text cursor never leaves the grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "errors/program_end.h"
#include "machines/headless/headless_machine.h"
#include "program/program.h"

namespace {

using zarn::pc::KeyEvent;

void require(bool condition) {
  if (!condition) std::abort();
}

// Two bytes a key: what kind of key, then its code.
KeyEvent key_from(std::uint8_t kind, std::uint8_t code) {
  switch (kind % 8) {
    case 5:
      return KeyEvent::extended(code);
    case 6:
      return kind < 16 ? KeyEvent::break_key() : KeyEvent::character(13);
    case 7:
      return KeyEvent::character(static_cast<std::uint8_t>(code % 32 == 0 ? 1 : code % 32));
    default:
      return KeyEvent::character(code == 0 ? ' ' : code);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  zarn::machines::headless::HeadlessMachine machine;
  const bool redirected = (data[0] & 1) != 0;
  const auto start_row = static_cast<std::int16_t>(1 + data[1] % 25);
  if (redirected) {
    machine.console().redirect_stdin(
        std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  } else {
    for (std::size_t i = 2; i + 1 < size; i += 2)
      machine.keyboard().type(key_from(data[i], data[i + 1]));
  }
  zarn::program::Program program(machine);
  program.screen.set_display_mode();
  program.screen.move_cursor(start_row, 1);
  try {
    for (;;) {
      const std::string line = program.line_entry.read_line("");
      require(line.size() <= 255);
      const zarn::screen::TextCursor cursor = program.screen.cursor();
      require(cursor.row >= 1 && cursor.row <= 25 && cursor.column >= 1 && cursor.column <= 41);
    }
  } catch (const zarn::machines::headless::WaitingForKey&) {
  } catch (const zarn::errors::ProgramEnd& end) {
    // Ctrl-C or the break key, or the end of redirected input.
    require(end.cause == zarn::errors::EndCause::break_key ||
            (redirected && end.error == zarn::errors::kInputPastEndOfFile));
  }
  return 0;
}
