#include "keyboard/key_reading.h"

#include "errors/program_end.h"
#include "pc/pc_key_codes.h"

namespace zarn::keyboard {

namespace {

using pc::KeyEvent;

}  // namespace

bool is_recognised_extended(std::uint8_t code) {
  namespace k = pc::pc_key;
  // Alt with a letter: the three letter rows of the PC keyboard.
  if ((code >= k::kAltQ && code <= k::kAltP) || (code >= k::kAltA && code <= k::kAltL) ||
      (code >= k::kAltZ && code <= k::kAltM)) {
    return true;
  }
  switch (code) {
    case k::kCtrl2:
    case k::kShiftTab:
    case k::kHome:
    case k::kUp:
    case k::kPgUp:
    case k::kLeft:
    case k::kRight:
    case k::kEnd:
    case k::kDown:
    case k::kPgDn:
    case k::kIns:
    case k::kDel:
      return true;
    default:
      // F1 to F10, then their Shift, Ctrl and Alt forms, Ctrl with PrtSc and the cursor keys,
      // Alt with the digit row, Ctrl-PgUp, and F11, F12 in all four forms.
      return (code >= k::kF1 && code <= k::kF10) || (code >= k::kShiftF1 && code <= k::kAltF12);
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
        if (is_recognised_extended(event.code)) return std::string(1, '\0');
        break;
      case KeyEvent::Kind::break_key:
        return std::string(1, '\0');
    }
  }
}

}  // namespace zarn::keyboard
