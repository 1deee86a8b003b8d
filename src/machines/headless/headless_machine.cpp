/*
 * Keys come from scripted queues and work only adds to a counter of virtual time, so a run needs
 * no real waiting; a key that never comes or a limit that would be passed ends it with an
 * exception.
 */
#include "machines/headless/headless_machine.h"

#include "pc/work_costs.h"

namespace zarn::machines::headless {

std::optional<pc::KeyEvent> ScriptedKeyboard::poll() {
  if (typed_.empty()) return std::nullopt;
  const pc::KeyEvent event = typed_.front();
  typed_.pop_front();
  return event;
}

pc::KeyEvent ScriptedKeyboard::wait() {
  if (wait_observer_) wait_observer_();
  if (typed_.empty()) {
    // A later key is released one per wait, and only once the typed ones have run out.
    if (later_.empty()) throw WaitingForKey{};
    typed_.push_back(later_.front());
    later_.pop_front();
  }
  return *poll();
}

void VirtualClock::spend(pc::Work work, std::uint32_t count) {
  const auto cost = pc::cost_of(work, count);
  if (now_ + cost > limit_) throw TimeLimitReached{};
  advance(cost);
}

std::uint32_t VirtualClock::spend_until_key(pc::Work work, std::uint32_t count) {
  if (keys_ != nullptr && keys_->waiting() > 0) return 0;
  // As many units as one at a time would spend before the limit stops them.
  const auto room = (limit_ - now_) / pc::cost_of(work, 1);
  // With room for 3 units, a count of 5 spends 3 and then throws, while a count of 3 is spent in
  // full and returns.
  if (room < static_cast<std::int64_t>(count)) {
    advance(pc::cost_of(work, static_cast<std::uint32_t>(room)));
    throw TimeLimitReached{};
  }
  advance(pc::cost_of(work, count));
  return count;
}

std::optional<std::uint8_t> CapturedConsole::read_stdin() {
  if (!stdin_bytes_ || stdin_read_ >= stdin_bytes_->size()) return std::nullopt;
  return static_cast<std::uint8_t>((*stdin_bytes_)[stdin_read_++]);
}

void HeadlessMachine::type_text(std::string_view text) {
  for (const char c : text) keyboard_.type(pc::KeyEvent::character(static_cast<std::uint8_t>(c)));
}

}  // namespace zarn::machines::headless
