#include "machine/headless/headless_machine.h"

#include "machine/work_costs.h"

namespace zarn::machine::headless {

std::optional<KeyEvent> ScriptedKeyboard::poll() {
  if (typed_.empty()) return std::nullopt;
  const KeyEvent event = typed_.front();
  typed_.pop_front();
  return event;
}

KeyEvent ScriptedKeyboard::wait() {
  if (typed_.empty()) throw WaitingForKey{};
  return *poll();
}

void VirtualClock::spend(Work work, std::uint32_t count) { now_ += cost_of(work, count); }

std::optional<std::uint8_t> CapturedConsole::read_stdin() {
  if (!stdin_bytes_ || stdin_read_ >= stdin_bytes_->size()) return std::nullopt;
  return static_cast<std::uint8_t>((*stdin_bytes_)[stdin_read_++]);
}

void HeadlessMachine::type_text(std::string_view text) {
  for (const char c : text) keyboard_.type(KeyEvent::character(static_cast<std::uint8_t>(c)));
}

}  // namespace zarn::machine::headless
