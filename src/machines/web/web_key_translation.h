#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machines/keys/key_table.h"
#include "pc/key_event.h"

namespace zarn::machines::web {

// The modifiers held with a key, as bits.
namespace web_modifier {
inline constexpr std::uint32_t kShift = 1, kCtrl = 2, kAlt = 4, kNumLock = 8, kAltGraph = 16;
}

// A KeyboardEvent as the page receives it: `code` names the physical key ("KeyA", "Numpad7"),
// `key` what the layout made of it with Shift and Caps Lock applied ("a", "A", "é", "Home").
struct WebKeyDown {
  std::string_view code;
  std::string_view key;
  std::uint32_t modifiers = 0;
};

// The key-down as the PC key table takes it: the place from `code`, what it typed from `key`.
keys::KeyPress web_key_press(const WebKeyDown& down);

}  // namespace zarn::machines::web
