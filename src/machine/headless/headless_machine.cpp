/*
 * Answers a program's key, clock and input requests from queues and a counter, so no real time
 * passes. Work adds to virtual time until a limit throws, and a wait with no key left to give
 * throws too.
 */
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
  // Runs before the queues are looked at, so a key the observer types is found by this same wait.
  if (wait_observer_) wait_observer_();
  if (typed_.empty()) {
    if (later_.empty()) throw WaitingForKey{};
    typed_.push_back(later_.front());
    later_.pop_front();
  }
  return *poll();
}

void VirtualClock::spend(Work work, std::uint32_t count) {
  const auto cost = cost_of(work, count);
  // Landing exactly on the limit is allowed.
  if (now_ + cost > limit_) throw TimeLimitReached{};
  advance(cost);
}

std::uint32_t VirtualClock::spend_until_key(Work work, std::uint32_t count) {
  if (keys_ != nullptr && keys_->waiting() > 0) return 0;
  // As many units as one at a time would spend before the limit stops them.
  const auto room = (limit_ - now_) / cost_of(work, 1);
  if (room < static_cast<std::int64_t>(count)) {
    // With room for 3 of 5 units, time moves by 3 before the throw, whereas spend() throws without
    // moving it.
    advance(cost_of(work, static_cast<std::uint32_t>(room)));
    throw TimeLimitReached{};
  }
  advance(cost_of(work, count));
  return count;
}

std::optional<std::uint8_t> CapturedConsole::read_stdin() {
  if (!stdin_bytes_ || stdin_read_ >= stdin_bytes_->size()) return std::nullopt;
  return static_cast<std::uint8_t>((*stdin_bytes_)[stdin_read_++]);
}

void HeadlessMachine::type_text(std::string_view text) {
  for (const char c : text) keyboard_.type(KeyEvent::character(static_cast<std::uint8_t>(c)));
}

}  // namespace zarn::machine::headless
