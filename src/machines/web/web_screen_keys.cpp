/*
 * Turns the keys a screen accepts into what the page's script takes: a name for the kind of screen
 * and an array of code points.
 */
#include "machines/web/web_screen_keys.h"

#include <array>
#include <cstdint>

#include "machines/web/browser.h"
#include "pc/cp437.h"

namespace zarn::machines::web {

const char* entry_name(pc::ScreenKeys::Entry entry) {
  using Entry = pc::ScreenKeys::Entry;
  switch (entry) {
    case Entry::none:
      return "none";
    case Entry::keys:
      return "keys";
    case Entry::any_key:
      return "any_key";
    case Entry::line:
      return "line";
    case Entry::number:
      return "number";
    case Entry::match:
      return "match";
  }
  // Reached only by a value that is none of the enumerators.
  return "none";
}

void hand_screen_keys_to_page(const pc::ScreenKeys& keys) {
  std::array<std::uint32_t, pc::ScreenKeys::kMostKeys> code_points{};
  std::size_t count = 0;
  for (const char c : keys.keys()) {
    // The cast keeps codes from 0x80 up from turning negative where char is signed.
    code_points[count++] = pc::cp437_code_point(static_cast<std::uint8_t>(c));
  }
  zarn_web_screen_keys(entry_name(keys.entry()), code_points.data(), static_cast<int>(count));
}

}  // namespace zarn::machines::web
