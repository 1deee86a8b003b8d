#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "machine/key_event.h"
#include "machine/pc_keys.h"

namespace zarn::testing {

// A key sequence written compactly: text for character keys, extended codes and control codes
// in between.
class Keys {
 public:
  Keys() = default;
  Keys(std::string_view text) { add(text); }  // NOLINT(google-explicit-constructor)

  Keys& add(std::string_view text) {
    for (const char c : text)
      events_.push_back(machine::KeyEvent::character(static_cast<std::uint8_t>(c)));
    return *this;
  }
  Keys& ext(std::uint8_t code) {
    events_.push_back(machine::KeyEvent::extended(code));
    return *this;
  }
  Keys& ctrl(char letter) {
    events_.push_back(machine::KeyEvent::character(static_cast<std::uint8_t>(letter - 'A' + 1)));
    return *this;
  }
  Keys& code(std::uint8_t character_code) {
    events_.push_back(machine::KeyEvent::character(character_code));
    return *this;
  }
  Keys& brk() {
    events_.push_back(machine::KeyEvent::break_key());
    return *this;
  }

  const std::vector<machine::KeyEvent>& events() const { return events_; }

 private:
  std::vector<machine::KeyEvent> events_;
};

namespace key {
namespace pc = machine::pc_key;
inline constexpr std::uint8_t kHome = pc::kHome, kUp = pc::kUp, kLeft = pc::kLeft,
                              kRight = pc::kRight, kEnd = pc::kEnd, kIns = pc::kIns,
                              kDel = pc::kDel, kF1 = pc::kF1, kF5 = pc::kF5,
                              kCtrlLeft = pc::kCtrlLeft, kCtrlRight = pc::kCtrlRight,
                              kCtrlEnd = pc::kCtrlEnd;
inline constexpr std::uint8_t kEnter = 13, kBackspace = 8, kTab = 9, kEsc = 27;
}  // namespace key

}  // namespace zarn::testing
