// One PC key table, two front ends: the same keystrokes, as SDL and as a browser report them,
// give the same PC key events.
#include <gtest/gtest.h>

#include <vector>

#include "machines/keys/key_table.h"
#include "machines/sdl/key_translation.h"
#include "machines/web/web_key_translation.h"
#include "support/front_end_keystrokes.h"
#include "support/test_names.h"

namespace zarn::machines::keys {
namespace {

namespace wm = web::web_modifier;
using zarn::testing::KeystrokeCase;
using zarn::testing::kKeystrokeCases;
using zarn::testing::SdlKeystroke;
using zarn::testing::WebKeystroke;

// What the desktop delivers: the key-down's key, and the text SDL sends after it if it takes it.
std::vector<pc::KeyEvent> desktop_events(const SdlKeystroke& stroke) {
  sdl::SdlKeystrokes keystrokes;
  const KeyMeaning meaning =
      keystrokes.key_down(stroke.scancode, stroke.keycode, static_cast<Uint16>(stroke.modifiers));
  std::vector<pc::KeyEvent> events;
  if (meaning.kind == KeyMeaning::Kind::pc_key) events.push_back(*meaning.event);
  for (const pc::KeyEvent event : keystrokes.text_input(stroke.text)) events.push_back(event);
  return events;
}

std::vector<pc::KeyEvent> web_events(const WebKeystroke& stroke) {
  const auto event =
      meaning_of(web::web_key_press({stroke.code, stroke.key, stroke.modifiers})).event;
  return event ? std::vector<pc::KeyEvent>{*event} : std::vector<pc::KeyEvent>{};
}

bool sdl_toggles_fullscreen(SDL_Scancode scancode, int modifiers) {
  return meaning_of(sdl::sdl_key_press(scancode, SDLK_UNKNOWN, static_cast<Uint16>(modifiers)))
             .kind == KeyMeaning::Kind::fullscreen_toggle;
}

bool web_toggles_fullscreen(const web::WebKeyDown& down) {
  return meaning_of(web::web_key_press(down)).kind == KeyMeaning::Kind::fullscreen_toggle;
}

class FrontEndKeysTest : public ::testing::TestWithParam<KeystrokeCase> {};

TEST_P(FrontEndKeysTest, DesktopAndWebGiveTheSameEvent) {
  const KeystrokeCase& c = GetParam();
  const std::vector<pc::KeyEvent> expected =
      c.expected ? std::vector<pc::KeyEvent>{*c.expected} : std::vector<pc::KeyEvent>{};
  EXPECT_EQ(desktop_events(c.sdl), expected) << "desktop: " << c.what;
  EXPECT_EQ(web_events(c.web), expected) << "web: " << c.what;
}

INSTANTIATE_TEST_SUITE_P(Keystrokes, FrontEndKeysTest, ::testing::ValuesIn(kKeystrokeCases),
                         zarn::testing::PrintedName());

TEST(FrontEndKeysTest, BothFrontEndsTakeAltEnterForFullScreen) {
  EXPECT_TRUE(sdl_toggles_fullscreen(SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_TRUE(web_toggles_fullscreen({"NumpadEnter", "Enter", wm::kAlt}));
  EXPECT_FALSE(web_toggles_fullscreen({"Enter", "Enter", 0}));
  // AltGr is no Alt on either: a browser may report it as Ctrl and Alt held.
  EXPECT_FALSE(sdl_toggles_fullscreen(SDL_SCANCODE_RETURN, KMOD_RALT));
  EXPECT_FALSE(web_toggles_fullscreen({"Enter", "Enter", wm::kCtrl | wm::kAlt | wm::kAltGraph}));
}

}  // namespace
}  // namespace zarn::machines::keys
