/*
 * Turns key events, or the bytes of redirected standard input, into short strings. Each read first
 * asks whether standard input is the console and, if not, takes one byte from it without touching
 * the keyboard.
 */
#include "keyboard/key_reading.h"

#include "errors/program_end.h"
#include "pc/pc_key_codes.h"

namespace zarn::keyboard {

namespace {

using pc::KeyEvent;

}  // namespace

std::string KeyReader::next_input_byte() {
  const auto byte = console_.read_stdin();
  if (!byte) throw errors::ProgramEnd{errors::EndCause::input_ended};
  return std::string(1, static_cast<char>(*byte));
}

std::string KeyReader::poll_key() {
  if (!console_.stdin_is_console()) return next_input_byte();
  // Unrecognised extended keys and the break key are taken and dropped, so the empty text means
  // that no event is left.
  while (const auto event = keyboard_.poll()) {
    switch (event->kind) {
      case KeyEvent::Kind::character:
        return std::string(1, static_cast<char>(event->code));
      case KeyEvent::Kind::extended:
        if (pc::is_recognised_extended(event->code)) {
          // The braces make a two-character string: a NUL, then the code.
          return std::string{'\0', static_cast<char>(event->code)};
        }
        break;
      case KeyEvent::Kind::break_key:
        break;
    }
  }
  return {};
}

std::uint32_t KeyReader::spend_until_key(pc::Clock& clock, pc::Work work, std::uint32_t count) {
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
        // A lone NUL, without the code that poll_key would add, so the caller cannot tell this key
        // from the break key.
        if (pc::is_recognised_extended(event.code)) return std::string(1, '\0');
        break;
      case KeyEvent::Kind::break_key:
        return std::string(1, '\0');
    }
  }
}

}  // namespace zarn::keyboard
