// The key table gives exactly the extended codes the key reader takes: none it would pass over,
// and every one of them from some keystroke.
#include "machines/keys/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pc/pc_key_codes.h"

namespace zarn::machines::keys {
namespace {

// The character a key types on a US layout without Shift, as a front end would report it.
char32_t us_layout_character(PhysicalKey key) {
  const auto at = static_cast<int>(key);
  if (key >= PhysicalKey::letter_a && key <= PhysicalKey::letter_z) {
    return U'a' + static_cast<char32_t>(at - static_cast<int>(PhysicalKey::letter_a));
  }
  if (key >= PhysicalKey::digit_1 && key <= PhysicalKey::digit_9) {
    return U'1' + static_cast<char32_t>(at - static_cast<int>(PhysicalKey::digit_1));
  }
  switch (key) {
    case PhysicalKey::digit_0:
      return U'0';
    case PhysicalKey::space:
      return U' ';
    case PhysicalKey::minus:
      return U'-';
    case PhysicalKey::equals:
      return U'=';
    case PhysicalKey::left_bracket:
      return U'[';
    case PhysicalKey::backslash:
      return U'\\';
    case PhysicalKey::right_bracket:
      return U']';
    default:
      return 0;
  }
}

TEST(KeyTableTest, GivesExactlyTheRecognisedExtendedCodes) {
  std::set<int> given;
  for (int key = 0; key <= static_cast<int>(PhysicalKey::scroll_lock); ++key) {
    for (int held = 0; held < 16; ++held) {
      const KeyPress press{.key = static_cast<PhysicalKey>(key),
                           .layout_character = us_layout_character(static_cast<PhysicalKey>(key)),
                           .typed = 0,
                           .held = {.shift = (held & 1) != 0,
                                    .ctrl = (held & 2) != 0,
                                    .alt = (held & 4) != 0,
                                    .num_lock = (held & 8) != 0}};
      const KeyMeaning meaning = meaning_of(press);
      if (!meaning.event || meaning.event->kind != pc::KeyEvent::Kind::extended) continue;
      const int code = meaning.event->code;
      EXPECT_TRUE(pc::is_recognised_extended(meaning.event->code))
          << "key " << key << " with modifiers " << held << " gives " << code;
      given.insert(code);
    }
  }
  for (int code = 0; code < 256; ++code) {
    if (pc::is_recognised_extended(static_cast<std::uint8_t>(code))) {
      EXPECT_TRUE(given.contains(code)) << "no keystroke gives extended code " << code;
    }
  }
}

}  // namespace
}  // namespace zarn::machines::keys
