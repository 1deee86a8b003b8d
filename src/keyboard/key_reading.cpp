#include "keyboard/key_reading.h"

#include "errors/program_end.h"

namespace zarn::keyboard {

namespace {

using machine::KeyEvent;

}  // namespace

bool is_recognised_extended(std::uint8_t code) {
  // Alt with a letter: the three letter rows of the PC keyboard.
  if ((code >= 16 && code <= 25) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50)) {
    return true;
  }
  switch (code) {
    case 3:   // Ctrl-2
    case 15:  // Shift-Tab
    case 71:  // Home
    case 72:  // Up
    case 73:  // PgUp
    case 75:  // Left
    case 77:  // Right
    case 79:  // End
    case 80:  // Down
    case 81:  // PgDn
    case 82:  // Ins
    case 83:  // Del
      return true;
    default:
      // F1 to F10 and their Shift, Ctrl and Alt forms (59 to 68, 84 to 113), Ctrl with PrtSc,
      // the cursor keys and PgUp (114 to 119, 132), Alt with the digit row (120 to 131), and
      // F11, F12 in all four forms (133 to 140).
      return (code >= 59 && code <= 68) || (code >= 84 && code <= 140);
  }
}

std::string KeyReader::next_input_byte() {
  const auto byte = console_.read_stdin();
  if (!byte) throw errors::ProgramEnd{errors::EndCause::input_ended};
  return std::string(1, static_cast<char>(*byte));
}

std::string KeyReader::poll_key() {
  if (!console_.stdin_is_console()) return next_input_byte();
  while (const auto event = keyboard_.poll()) {
    switch (event->kind) {
      case KeyEvent::Kind::character:
        return std::string(1, static_cast<char>(event->code));
      case KeyEvent::Kind::extended:
        if (is_recognised_extended(event->code)) {
          return std::string{'\0', static_cast<char>(event->code)};
        }
        break;
      case KeyEvent::Kind::break_key:
        break;
    }
  }
  return {};
}

std::uint32_t KeyReader::spend_until_key(machine::Clock& clock, machine::Work work,
                                         std::uint32_t count) {
  if (!console_.stdin_is_console()) return 0;
  return clock.spend_until_key(work, count);
}

std::string KeyReader::wait_key() {
  if (!console_.stdin_is_console()) return next_input_byte();
  for (;;) {
    const KeyEvent event = keyboard_.wait();
    switch (event.kind) {
      case KeyEvent::Kind::character:
        return std::string(1, static_cast<char>(event.code));
      case KeyEvent::Kind::extended:
        if (is_recognised_extended(event.code)) return std::string(1, '\0');
        break;
      case KeyEvent::Kind::break_key:
        return std::string(1, '\0');
    }
  }
}

}  // namespace zarn::keyboard
