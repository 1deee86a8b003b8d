#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/control_codes.h"
#include "pc/key_event.h"
#include "support/key_event_print.h"

namespace zarn::testing {

// A key sequence written compactly: text for character keys, extended codes and control codes
// in between.
class Keys {
 public:
  Keys() = default;
  Keys(std::string_view text) { add(text); }  // NOLINT(google-explicit-constructor)

  Keys& add(std::string_view text) {
    for (const char c : text)
      events_.push_back(pc::KeyEvent::character(static_cast<std::uint8_t>(c)));
    return *this;
  }
  Keys& ext(std::uint8_t code) {
    events_.push_back(pc::KeyEvent::extended(code));
    return *this;
  }
  Keys& ctrl(char letter) {
    events_.push_back(pc::KeyEvent::character(pc::control::ctrl(letter)));
    return *this;
  }
  Keys& code(std::uint8_t character_code) {
    events_.push_back(pc::KeyEvent::character(character_code));
    return *this;
  }
  Keys& brk() {
    events_.push_back(pc::KeyEvent::break_key());
    return *this;
  }

  const std::vector<pc::KeyEvent>& events() const { return events_; }

 private:
  std::vector<pc::KeyEvent> events_;
};

// The control codes that keys of their own type; the extended codes are pc::pc_key's.
namespace key {
inline constexpr std::uint8_t kEnter = pc::control::kCarriageReturn;
inline constexpr std::uint8_t kBackspace = pc::control::kBackspace;
inline constexpr std::uint8_t kTab = pc::control::kTab;
inline constexpr std::uint8_t kEsc = pc::control::kEscape;
}  // namespace key

// What a keystroke translates to, written short in tables of cases: nothing, a character code,
// an extended code or the break.
namespace key_event {
inline constexpr std::optional<pc::KeyEvent> none = std::nullopt;
constexpr std::optional<pc::KeyEvent> ch(std::uint8_t code) {
  return pc::KeyEvent::character(code);
}
constexpr std::optional<pc::KeyEvent> ext(std::uint8_t code) {
  return pc::KeyEvent::extended(code);
}
inline constexpr std::optional<pc::KeyEvent> brk = pc::KeyEvent::break_key();
}  // namespace key_event

}  // namespace zarn::testing
